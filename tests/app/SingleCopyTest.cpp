#include "app/SingleCopy.h"

#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

using namespace orvane;
using namespace orvane::app;

namespace {

// A later start hands its parameters over from a process of its own; here, from a thread of its own, as the
// running copy answers only from its event loop.
std::future<bool> handOver(const QString& name, const QStringList& arguments)
{
    return std::async(std::launch::async,
                      [name, arguments] { return SingleCopy(name).handToRunningCopy(arguments); });
}

TEST(SingleCopyTest, ALaterStartHandsItsParametersToTheRunningCopyOfItsFolder)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("copy"));
    EXPECT_FALSE(SingleCopy(name).handToRunningCopy({"News.url"})) << "nobody runs: this start runs itself";

    ASSERT_TRUE(test::writeFile(name, "left by a copy that ended without closing"));
    SingleCopy running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy arrived(&running, &SingleCopy::argumentsArrived);
    std::future<bool> handed = handOver(name, {"--option", "Sport news.url"});
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(arrived.first().first().toStringList(), (QStringList{"--option", "Sport news.url"}));
    EXPECT_TRUE(handed.get());

    handed = handOver(name, {});
    ASSERT_TRUE(arrived.wait(5000)) << "a start without parameters brings the running copy to the front";
    EXPECT_TRUE(arrived.last().first().toStringList().isEmpty());
    EXPECT_TRUE(handed.get());
}

TEST(SingleCopyTest, EachWorkingFolderHasANameOfItsOwnInTheUsersRuntimeFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    const QString a = SingleCopy::socketName(dir.filePath("a"));
    EXPECT_EQ(a, SingleCopy::socketName(dir.filePath("a/b/..")));
    EXPECT_NE(a, SingleCopy::socketName(dir.filePath("a/b")));
    EXPECT_TRUE(a.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/orvane-"));
}

} // namespace
