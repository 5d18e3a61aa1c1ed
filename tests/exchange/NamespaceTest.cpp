#include "ExchangeTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orvane;

namespace {

// Runs `ip` with `arguments`; answers its error output, empty on success.
QString ip(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("ip %1: %2")
            .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()));
    return {};
}

// Two network namespaces joined by a veth pair. Each end has a /32 address and a route to the other,
// and no broadcast address: discovery can only find the other side by multicast. Removed again (with
// the veth pair) when the object goes.
class LinkedNamespaces
{
public:
    LinkedNamespaces()
    {
        for (const QString& command : {
                 QStringLiteral("netns add %1").arg(first),
                 QStringLiteral("netns add %1").arg(second),
                 QStringLiteral("link add %1 type veth peer name %2").arg(firstEnd, secondEnd),
                 QStringLiteral("link set %1 netns %2").arg(firstEnd, first),
                 QStringLiteral("link set %1 netns %2").arg(secondEnd, second),
                 QStringLiteral("-n %1 addr add 10.213.0.1/32 dev %2").arg(first, firstEnd),
                 QStringLiteral("-n %1 addr add 10.213.0.2/32 dev %2").arg(second, secondEnd),
                 QStringLiteral("-n %1 link set %2 up").arg(first, firstEnd),
                 QStringLiteral("-n %1 link set %2 up").arg(second, secondEnd),
                 QStringLiteral("-n %1 route add 10.213.0.2/32 dev %2").arg(first, firstEnd),
                 QStringLiteral("-n %1 route add 10.213.0.1/32 dev %2").arg(second, secondEnd),
             }) {
            problem = ip(command.split(u' '));
            if (!problem.isEmpty())
                return;
        }
    }
    ~LinkedNamespaces()
    {
        ip({QStringLiteral("netns"), QStringLiteral("del"), first});
        ip({QStringLiteral("netns"), QStringLiteral("del"), second});
    }
    LinkedNamespaces(const LinkedNamespaces&) = delete;
    LinkedNamespaces& operator=(const LinkedNamespaces&) = delete;

    const QString suffix = QString::number(::getpid());
    const QString first = QStringLiteral("orvane-a-") + suffix;
    const QString second = QStringLiteral("orvane-b-") + suffix;
    const QString firstEnd = QStringLiteral("ova") + suffix;
    const QString secondEnd = QStringLiteral("ovb") + suffix;
    QString problem;
};

// Starts this test program as a peer named `name` inside `space`.
std::unique_ptr<QProcess> startPeer(const QString& space, const QString& name)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral("ip"),
                   {QStringLiteral("netns"), QStringLiteral("exec"), space,
                    QCoreApplication::applicationFilePath(), QStringLiteral("--namespace-peer"), name});
    return process;
}

TEST(NamespaceTest, TwoCopiesFindEachOtherByMulticastOnAVethPair)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Skipped: creating network namespaces needs root.";
    if (const QString problem = ip({QStringLiteral("netns"), QStringLiteral("list")}); !problem.isEmpty())
        GTEST_SKIP() << "Skipped: ip netns is unavailable: " << problem.toStdString();
    const LinkedNamespaces spaces;
    if (!spaces.problem.isEmpty())
        GTEST_SKIP() << "Skipped: the namespaces cannot be made here: " << spaces.problem.toStdString();

    const std::unique_ptr<QProcess> ann = startPeer(spaces.first, QStringLiteral("Ann"));
    const std::unique_ptr<QProcess> bob = startPeer(spaces.second, QStringLiteral("Bob"));
    for (QProcess* peer : {ann.get(), bob.get()})
        if (!peer->waitForFinished(60'000))
            peer->kill();
    const QString annSaw = QString::fromLocal8Bit(ann->readAll());
    const QString bobSaw = QString::fromLocal8Bit(bob->readAll());
    EXPECT_EQ(ann->exitCode(), 0) << annSaw.toStdString();
    EXPECT_EQ(bob->exitCode(), 0) << bobSaw.toStdString();
    EXPECT_TRUE(annSaw.contains(QStringLiteral("LISTED OrvaneApp1:Bob "))) << annSaw.toStdString();
    EXPECT_TRUE(annSaw.contains(QStringLiteral(" ON ") + spaces.firstEnd)) << annSaw.toStdString();
    EXPECT_TRUE(bobSaw.contains(QStringLiteral("LISTED OrvaneApp1:Ann "))) << bobSaw.toStdString();
    EXPECT_TRUE(bobSaw.contains(QStringLiteral(" ON ") + spaces.secondEnd)) << bobSaw.toStdString();
}

} // namespace

namespace orvane::test {

// A copy with the program's own settings (every interface, the usual port, no peer addresses) and a
// pairing password set by its user, that starts as the main window does and reports the first device it lists and where its manager was heard.
// It stays a few seconds more, so the other side lists it too.
int runNamespacePeer(const QStringList& arguments)
{
    exchange::ExchangeSettings settings;
    settings.pairingPassword = QStringLiteral("our own word");
    settings.discoveryTime = exchange::Millis(1000);
    ShiftedClock clock;
    exchange::Tethering tethering(std::make_unique<exchange::TetheringManager>(settings, clock));
    QTextStream out(stdout);
    tethering.start(arguments.value(0));
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &tethering, [&] {
        if (tethering.devices().isEmpty())
            tethering.findList();
    });
    retry.start(4000);
    if (!waitFor([&] { return !tethering.devices().isEmpty(); }, 30'000)) {
        out << "NOTHING LISTED: " << tethering.problem() << Qt::endl;
        return 1;
    }
    retry.stop();
    const QList<exchange::ManagerInfo> paired = tethering.manager().pairedManagers();
    out << "LISTED " << tethering.deviceTexts().first() << " ON "
        << (paired.isEmpty() ? QString() : paired.first().adapter) << Qt::endl;
    waitFor([] { return false; }, 3000);
    return 0;
}

} // namespace orvane::test
