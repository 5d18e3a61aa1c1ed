// How soon two copies list each other: the first runs, the second starts, and the time is taken until each
// lists the other as a device. The copies speak on two addresses (127.0.0.1 and 127.0.0.2) and find each
// other by address, with the program's own discovery time.
#include "exchange/Tethering.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::exchange;

namespace {

class WallClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

constexpr quint16 kFirstPort = 47691;
constexpr quint16 kSecondPort = 47692;

// A copy that knows the other by its address, as a user names machines on a network without multicast.
std::unique_ptr<Tethering> copyOnLoopback(const Clock& clock, quint16 port, const QString& other,
                                          quint16 otherPort)
{
    ExchangeSettings settings;
    settings.pairingPassword = QStringLiteral("bench word");
    settings.discoveryPort = port;
    settings.interfaces = QStringList{QStringLiteral("lo")};
    settings.peerAddresses = QStringList{other + u':' + QString::number(otherPort)};
    return std::make_unique<Tethering>(std::make_unique<TetheringManager>(settings, clock));
}

bool runUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

void BM_TwoCopiesListEachOther(benchmark::State& state)
{
    WallClock clock;
    for (auto _ : state) {
        auto first = copyOnLoopback(clock, kFirstPort, QStringLiteral("127.0.0.2"), kSecondPort);
        first->start(QStringLiteral("First"));
        auto second = copyOnLoopback(clock, kSecondPort, QStringLiteral("127.0.0.1"), kFirstPort);
        QElapsedTimer taken;
        taken.start();
        second->start(QStringLiteral("Second"));
        const bool listed =
            runUntil([&] { return !first->devices().isEmpty() && !second->devices().isEmpty(); }, 10'000);
        state.SetIterationTime(double(taken.nsecsElapsed()) / 1e9);
        if (!listed)
            state.SkipWithError("the copies did not list each other within 10 s");
    }
}
BENCHMARK(BM_TwoCopiesListEachOther)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_USE_TLS_1_3_PSK", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
