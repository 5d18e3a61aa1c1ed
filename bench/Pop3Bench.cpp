// Listing a mailbox of 1 000 messages on a local dovecot: the mail window's receive (Pop3Worker: STAT, then
// TOP n 0 for each message, decoded and handed to the window) against the bare protocol over one session
// (STAT, then TOP n 0 for each, nothing decoded). A change that slows the listing shows as a wider gap.
#include "mail/Pop3Session.h"
#include "mail/Pop3Worker.h"

#include "mail/DovecotServer.h"
#include "mail/TestCertificates.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace orvane;
using namespace orvane::mail;

namespace {

// Used both for how many messages are delivered and for what each listing must find.
constexpr int kMessages = 1000;

// One server and mailbox for the whole run.
struct Mailbox
{
    // Declared first, so it exists before the certificates and server built from its paths:
    // members are built in declaration order.
    QTemporaryDir folder;
    test::TestCertificates certificates =
        test::makeTestCertificates(folder.filePath(QStringLiteral("certs")));
    test::DovecotServer server{folder.filePath(QStringLiteral("dovecot"))};
    QString error;

    Mailbox()
    {
        if (!certificates.error.isEmpty() ||
            !server.start(certificates.serverCert, certificates.serverKey, error))
            return;
        // Stops at the first failed delivery, since the error then ends the loop.
        for (int i = 1; i <= kMessages && error.isEmpty(); ++i) {
            const QByteArray message =
                "From: Sender " + QByteArray::number(i) + " <s" + QByteArray::number(i) +
                "@example.org>\r\nTo: ann@example.org\r\nSubject: Message " + QByteArray::number(i) +
                "\r\nDate: Fri, 06 Mar 2026 14:07:09 +0000\r\n\r\nBody of the message.\r\n";
            if (!server.deliver(message))
                error = QStringLiteral("a message could not be delivered");
        }
    }
    ActiveMailAccount account() const
    {
        ActiveMailAccount account;
        account.popServer = QStringLiteral("localhost");
        account.popPort = 995;
        account.popAccount = QLatin1String(test::DovecotServer::kUser);
        account.popPassword = QLatin1String(test::DovecotServer::kPassword);
        account.popSecurity = TransportSecurity::ImplicitTls;
        return account;
    }
    TlsTrust trust() const { return {certificates.caFile}; }
    ConnectRoute route() const { return {QStringLiteral("127.0.0.1"), server.tlsPort()}; }
};

// The mailbox when it could be set up; otherwise the benchmark is skipped with the reason.
Mailbox* readyMailbox(benchmark::State& state)
{
    // Built on the first call, outside any timed loop, and shared by both benchmarks, so the
    // server starts and fills once.
    static Mailbox shared;
    if (shared.error.isEmpty())
        return &shared;
    // After SkipWithError the benchmark's loop runs no iteration, so the null returned here is
    // never used.
    state.SkipWithError(shared.error.toStdString().c_str());
    return nullptr;
}

void workerListing(benchmark::State& state)
{
    const Mailbox* box = readyMailbox(state);
    for (auto _ : state) {
        Pop3Worker worker;
        QEventLoop loop;
        int listed = 0;
        // The loop is each connection's context, so all three are dropped with it at the end of
        // the iteration.
        QObject::connect(&worker, &Pop3Worker::headerListed, &loop, [&] { ++listed; });
        QObject::connect(&worker, &Pop3Worker::received, &loop, &QEventLoop::quit);
        // Quitting here too keeps exec() from waiting forever when receiving fails.
        QObject::connect(&worker, &Pop3Worker::receiveFailed, &loop, [&](const QString& error) {
            state.SkipWithError(error.toStdString().c_str());
            loop.quit();
        });
        worker.receive(box->account(), box->trust(), box->route());
        loop.exec();
        // Counts headerListed signals: a run that ends early or lists some messages twice shows as
        // a skip.
        if (listed != kMessages)
            state.SkipWithError("not every message was listed");
    }
}

void bareListing(benchmark::State& state)
{
    const Mailbox* box = readyMailbox(state);
    for (auto _ : state) {
        Pop3Session session;
        const Result<void> connected = session.connect(box->account(), box->trust(), box->route());
        // Asks for the count only once connected; otherwise the result carries the connection's
        // error.
        const Result<int> count = connected ? session.stat() : Result<int>(Failure{connected.error()});
        if (!count || *count != kMessages) {
            state.SkipWithError(count ? "the mailbox does not hold the messages" : count.error().toStdString().c_str());
            // Ends the whole benchmark, not just this iteration, since every later figure would be
            // meaningless.
            return;
        }
        for (int number = 1; number <= kMessages; ++number)
            benchmark::DoNotOptimize(session.top(number, 0));
        session.quit();
    }
}

// Real time, since most of the listing is spent waiting on the server and the socket, which this
// process's CPU time would miss.
BENCHMARK(workerListing)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(bareListing)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
