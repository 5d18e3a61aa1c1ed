/*
 * Starts the real program as a separate process with home, config and runtime folders of the
 * test's own, and opens three pages from a local HTTP server in it: the first page through the
 * first start, the other two by handing addresses from later starts to the running copy. The
 * session file in the working folder is read back after each step. After a kill, the test writes
 * the restore choice into the settings file and starts the program again. That run must fetch all
 * three pages again, rewrite the session file with the same order and active tab, and still mark
 * it as not ended cleanly after a terminate.
 */
#include "browse/Session.h"

#include "HttpTestServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;

namespace {

// The program itself in a working folder, a home and a config folder of the test's own.
class RunningProgram
{
public:
    explicit RunningProgram(const QString& root) : root_(root) {}
    // Stops the process started by start(arguments) when the object goes out of scope, with 5000
    // ms as the patience, so a failed assertion does not leave the program running.
    ~RunningProgram() { test::stopProcess(process_, 5000); }

    QProcessEnvironment environment() const
    {
        // Keeps the rest of the system environment and points only the home, config and runtime
        // folders under root_, so the program's settings and its runtime files stay inside the
        // test's temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root_ + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_ + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_ + QStringLiteral("/run"));
        return env;
    }

    void start(QProcess& process, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment());
        // sessionPath() looks under root_/work, so the working directory must be that folder.
        process.setWorkingDirectory(root_ + QStringLiteral("/work"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(ORVANE_PROGRAM), arguments);
        // ASSERT_TRUE in a void function only returns from start itself; the caller carries on.
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    void start(const QStringList& arguments) { start(process_, arguments); }

    // A later start with an address: it hands the address to the running copy and ends.
    void handOver(const QString& address) const
    {
        QProcess second;
        start(second, {address});
        // A timeout is recorded as a failure but the test goes on to its own waits.
        EXPECT_TRUE(second.waitForFinished(30000));
    }

    QProcess& process() { return process_; }
    QString sessionPath() const
    {
        return root_ + QStringLiteral("/work/") + QLatin1String(browse::SessionFile::kFileName);
    }

    browse::Session session() const
    {
        browse::Session session;
        // The result of sessionFromBytes is not checked, so a missing or unreadable file gives
        // whatever it left in session; the polls below only pass once the content matches.
        browse::sessionFromBytes(test::readFile(sessionPath()), session);
        return session;
    }

private:
    QString root_;
    QProcess process_;
};

QStringList addresses(const browse::Session& session)
{
    QStringList out;
    for (const browse::SessionTab& tab : session.tabs)
        out << tab.address;
    return out;
}

TEST(SessionAfterKillTest, TheTabsOfAKilledProgramComeBackInOrderWithTheActiveOne)
{
    test::HttpTestServer server({{u"/one"_s, "<title>One</title>1"},
                                 {u"/two"_s, "<title>Two</title>2"},
                                 {u"/three"_s, "<title>Three</title>3"}});
    QTemporaryDir root;
    for (const char* folder : {"home", "config/Orvane", "run", "work"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
    const QStringList pages{server.url(u"/one"_s), server.url(u"/two"_s), server.url(u"/three"_s)};
    RunningProgram program(root.path());
    program.start({pages[0]});
    // One tab in the session file shows the first copy is running and saving, before later starts
    // try to hand over to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.session().tabs.size() == 1; }, 60000));
    program.handOver(pages[1]);
    program.handOver(pages[2]);
    // The comparison includes order: pages[0], pages[1], pages[2] must be the tabs in that
    // sequence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return addresses(program.session()) == pages; }, 60000));
    // The third tab must have recorded history before the kill, so the killed run's file holds a
    // full session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.session().tabs[2].history.isEmpty(); }, 30000));

    // On Unix kill() sends SIGKILL, so the program cannot mark the session as ended cleanly; the
    // active tab is 2, the last one opened.
    program.process().kill();
    ASSERT_TRUE(program.process().waitForFinished(10000));
    const browse::Session killed = program.session();
    EXPECT_FALSE(killed.endedCleanly);
    EXPECT_EQ(killed.active, 2);

    // The user chose in the options to have the last session back without a question.
    browse::writeRestoreChoice(root.filePath(u"config/Orvane/Orvane.ini"_s), true);
    // Requests are counted only from this index, so the pages fetched in the first run cannot
    // satisfy requested().
    const qsizetype requestsBefore = server.requests().size();
    // One second is taken off below to allow for file times of coarse resolution.
    const QDateTime restarted = QDateTime::currentDateTime();
    program.start({});
    // Matches request lines such as "GET /one HTTP/1.1"; the space after the path keeps "/one"
    // from matching "/one2".
    const auto requested = [&](const char* path) {
        for (qsizetype i = requestsBefore; i < server.requests().size(); ++i)
            if (server.requests()[i].startsWith(QByteArray("GET ") + path + ' '))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return requested("/one") && requested("/two") && requested("/three"); },
                                60000));
    // Waits until the new run has rewritten the session file, so the reads below see its session
    // and not the file the killed run left.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo(program.sessionPath()).lastModified() >= restarted.addSecs(-1); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return addresses(program.session()) == pages; }, 30000));
    EXPECT_EQ(program.session().active, 2);
    // On Unix terminate() sends SIGTERM.
    program.process().terminate();
    ASSERT_TRUE(program.process().waitForFinished(30000));
    EXPECT_FALSE(program.session().endedCleanly); // a signal to end is a logout: the question comes again
}

} // namespace
