#include "browse/Session.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::browse;

namespace {

TEST(SessionTest, TheTabsComeBackAsWrittenAndAMissingFileIsNoSession)
{
    QTemporaryDir dir;
    const SessionFile file(dir.filePath(QLatin1String(SessionFile::kFileName)));
    Session read;
    EXPECT_EQ(file.read(read)->outcome, store::Opening::Outcome::Created);

    const Session written{{{u"http://one.example/"_s, QByteArray("\0\1binary\xff", 10)},
                           {u"File:/home/ann/page.html"_s, {}},
                           {u"https://three.example/?q=a&b=\"c\""_s, "h"}},
                          1,
                          false};
    ASSERT_EQ(file.write(written).error(), u""_s);
    ASSERT_EQ(file.read(read)->outcome, store::Opening::Outcome::Opened);
    EXPECT_EQ(read, written);
    ASSERT_EQ(file.write({{}, -1, true}).error(), u""_s);
    ASSERT_EQ(file.read(read)->outcome, store::Opening::Outcome::Opened);
    EXPECT_EQ(read, (Session{{}, -1, true}));
}

TEST(SessionTest, ADamagedFileIsKeptAsideAndReported)
{
    const std::vector<std::pair<const char*, QByteArray>> damaged{
        {"half written", R"({"version":1,"tabs":[{"address":"http://a/")"},
        {"not text", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"another version", R"({"version":7,"tabs":[],"active":-1})"},
        {"active tab beyond the tabs", R"({"version":1,"tabs":[{"address":"http://a/"}],"active":1})"},
        {"a tab without an address", R"({"version":1,"tabs":[{"history":""}],"active":0})"},
    };
    for (const auto& [what, bytes] : damaged) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(SessionFile::kFileName));
        ASSERT_TRUE(test::writeFile(path, bytes));
        Session read{{{u"http://kept.example/"_s, {}}}, 0, false};
        const store::OpenReport report = SessionFile(path).read(read);
        ASSERT_TRUE(report) << what;
        EXPECT_EQ(report->outcome, store::Opening::Outcome::KeptAside) << what;
        EXPECT_FALSE(QFile::exists(path)) << what;
        EXPECT_EQ(test::readFile(report->keptAsidePath), bytes) << what;
        EXPECT_EQ(read.tabs.size(), 1u) << what; // nothing half read
        EXPECT_TRUE(
            sessionProblemText(report, path).startsWith(u"The file of the last session's tabs "_s + path))
            << what;
    }
}

} // namespace
