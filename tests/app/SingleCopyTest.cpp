#include "app/SingleCopy.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app;

namespace {

// A later start claims the folder from a process of its own; here, from a thread of its own, as the running
// copy answers only from its event loop. Its answer: whether it runs.
std::future<bool> laterStart(const QString& name, const QString& lock, const QStringList& arguments,
                             int patienceMs = 30'000)
{
    return std::async(std::launch::async, [name, lock, arguments, patienceMs] {
        return SingleCopy(name, lock).claim(arguments, patienceMs);
    });
}

// The socket name and the lock file of a working folder of the test's own.
struct WorkingFolder
{
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("copy"));
    QString lock = SingleCopy::lockFileName(dir.path());
};

TEST(SingleCopyTest, ALaterStartHandsItsParametersToTheRunningCopyOfItsFolder)
{
    const WorkingFolder folder;
    const QString& name = folder.name;
    const QString& lock = folder.lock;
    ASSERT_TRUE(test::writeFile(name, "left by a copy that ended without closing"));
    SingleCopy running(name, lock);
    ASSERT_TRUE(running.claim({u"News.url"_s})) << "nobody runs: this start runs itself";
    ASSERT_TRUE(running.listen());
    auto handOver = [&](const QStringList& arguments) { return laterStart(name, lock, arguments); };
    QSignalSpy arrived(&running, &SingleCopy::argumentsArrived);
    std::future<bool> handed = handOver({u"--option"_s, u"Sport news.url"_s});
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(arrived.first().first().toStringList(), (QStringList{u"--option"_s, u"Sport news.url"_s}));
    EXPECT_FALSE(handed.get()) << "the later start ends";

    handed = handOver({});
    ASSERT_TRUE(arrived.wait(5000)) << "a start without parameters brings the running copy to the front";
    EXPECT_TRUE(arrived.last().first().toStringList().isEmpty());
    EXPECT_FALSE(handed.get());
}

// The running copy's event loop is busy far longer than a hand-over used to wait: the later start keeps
// waiting, never runs beside it and never removes its socket.
TEST(SingleCopyTest, ACopyBusyForSecondsKeepsItsFolderAndItsSocket)
{
    const WorkingFolder folder;
    const QString& name = folder.name;
    const QString& lock = folder.lock;
    SingleCopy running(name, lock);
    ASSERT_TRUE(running.claim({}));
    ASSERT_TRUE(running.listen());
    QSignalSpy arrived(&running, &SingleCopy::argumentsArrived);

    std::future<bool> later = laterStart(name, lock, {u"News.url"_s});
    // No event is handled here meanwhile, as in a copy busy with a long step.
    EXPECT_EQ(later.wait_for(std::chrono::seconds(4)), std::future_status::timeout);
    EXPECT_TRUE(QFileInfo::exists(name));
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(arrived.first().first().toStringList(), QStringList{u"News.url"_s});
    EXPECT_FALSE(later.get());

    // A socket that answers is never taken over; once the copy has ended, the folder is free again.
    SingleCopy second(name, lock);
    EXPECT_FALSE(second.listen());
    QLocalSocket client;
    client.connectToServer(name);
    EXPECT_TRUE(client.waitForConnected(1000));
}

TEST(SingleCopyTest, TheFolderIsFreeOnceItsCopyHasEnded)
{
    const WorkingFolder folder;
    {
        SingleCopy first(folder.name, folder.lock);
        ASSERT_TRUE(first.claim({}));
        EXPECT_FALSE(laterStart(folder.name, folder.lock, {}, 1000).get())
            << "held, though nobody answers on its socket";
    }
    EXPECT_TRUE(SingleCopy(folder.name, folder.lock).claim({}));
}

TEST(SingleCopyTest, EachWorkingFolderHasANameOfItsOwnInTheUsersRuntimeFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"a/b"_s));
    const QString a = SingleCopy::socketName(dir.filePath(u"a"_s));
    EXPECT_EQ(a, SingleCopy::socketName(dir.filePath(u"a/b/.."_s)));
    EXPECT_NE(a, SingleCopy::socketName(dir.filePath(u"a/b"_s)));
    EXPECT_TRUE(
        a.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/orvane-"_s));
}

} // namespace
