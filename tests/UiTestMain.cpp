#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Window tests run without a screen unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Paired copies of the program speak TLS 1.3 under the pair's key (see the program's main).
    qputenv("QT_USE_TLS_1_3_PSK", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
