#include "ExchangeTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The exchange runs on an event loop, over TLS 1.3 with pre-shared keys (which Qt passes on only when
// asked to). With "--namespace-peer" the program is one of the two peers of the namespace test.
int main(int argc, char* argv[])
{
    qputenv("QT_USE_TLS_1_3_PSK", "1");
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QStringLiteral("--namespace-peer"))
        return orvane::test::runNamespacePeer(app.arguments().mid(2));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
