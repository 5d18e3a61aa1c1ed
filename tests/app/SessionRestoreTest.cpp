/*
 * Runs the main window in-process through ProgramUnderTest, whose scripted prompter hands out
 * queued answers and records the questions and warnings shown. The first test writes a session
 * file into the program's folder for four kinds of start. It checks the question asked, the tab
 * count, the active tab and any warning, and it reads what the file says just after show() and
 * again after close(). The second test writes the restore choice into a settings file and expects
 * the three tabs back with no question.
 */
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "browse/Session.h"

#include "ProgramUnderTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;

namespace {

// Three tabs with empty histories, active index 1, and not ended cleanly.
const browse::Session kCrashed{{{u"http://127.0.0.1:9/one"_s, {}},
                                {u"http://127.0.0.1:9/two"_s, {}},
                                {u"http://127.0.0.1:9/three"_s, {}}},
                               1,
                               false};

// One start's input and what it must give; tabs 0 with active -1 is an empty tab widget, as
// QTabWidget reports -1 when it holds no tab.
struct Start
{
    const char* what;
    QByteArray sessionFile;
    // Answers given in turn to the questions asked; an empty queue goes with no question expected.
    std::deque<bool> answers;
    QStringList questions;
    int tabs;
    int active;
    bool warned;
};

// The program starting in a working folder that holds the last session's file.
TEST(SessionRestoreTest, TheLastSessionComesBackWhenTheUserSaysSoAndADamagedFileIsKeptAside)
{
    const QString question = u"Restore the tabs of the last session?"_s;
    browse::Session clean = kCrashed;
    clean.endedCleanly = true;
    // A crash followed by Restore gives three tabs with tab 1 active, and a crash followed by
    // Start new gives none. A clean end asks nothing. A file cut off inside its tab list is warned
    // about and kept aside.
    const std::vector<Start> starts{
        {"after a crash, Restore", browse::sessionBytes(kCrashed), {true}, {question}, 3, 1, false},
        {"after a crash, Start new", browse::sessionBytes(kCrashed), {false}, {question}, 0, -1, false},
        {"after a clean end", browse::sessionBytes(clean), {}, {}, 0, -1, false},
        {"a damaged file", "{\"version\":1,\"tabs\":[", {}, {}, 0, -1, true},
    };
    for (const Start& start : starts) {
        // Each start gets a fresh ProgramUnderTest, so no start sees another's files.
        test::ProgramUnderTest program;
        const QString path = program.dir.filePath(QLatin1String(browse::SessionFile::kFileName));
        ASSERT_TRUE(test::writeFile(path, start.sessionFile));
        program.prompter.answers = start.answers;
        // The session file is read and the question asked during show(), so the answers must be
        // queued before it.
        program.main->show();
        EXPECT_EQ(program.prompter.questions, start.questions) << start.what;
        EXPECT_EQ(program.main->browserTabWidget().count(), start.tabs) << start.what;
        EXPECT_EQ(program.main->browserTabWidget().currentIndex(), start.active) << start.what;
        EXPECT_EQ(program.prompter.warnings.size(), start.warned ? 1 : 0) << start.what;
        if (start.warned) {
            EXPECT_TRUE(program.prompter.warnings.value(0).contains(u"could not be read"_s)) << start.what;
            // Two names match Session.json*: the new file and the damaged one kept aside.
            EXPECT_EQ(QDir(program.dir.path()).entryList({u"Session.json*"_s}).size(), 2) << start.what;
        }
        browse::Session now;
        ASSERT_TRUE(browse::sessionFromBytes(test::readFile(path), now)) << start.what;
        // At start the file is rewritten with the tabs now open and endedCleanly false, and
        // close() turns it to true.
        EXPECT_EQ(int(now.tabs.size()), start.tabs) << start.what; // the run is noted at once
        EXPECT_FALSE(now.endedCleanly) << start.what;
        program.main->close();
        ASSERT_TRUE(browse::sessionFromBytes(test::readFile(path), now)) << start.what;
        EXPECT_TRUE(now.endedCleanly) << start.what;
    }
}

TEST(SessionRestoreTest, TheOptionRestoresWithoutAQuestion)
{
    test::ProgramUnderTest program;
    // Set before writeRestoreChoice and show() so the window reads the choice from this file.
    program.main->state().settingsFile = program.dir.filePath(u"Orvane.ini"_s);
    browse::writeRestoreChoice(program.main->state().settingsFile, true);
    browse::Session clean = kCrashed;
    clean.endedCleanly = true;
    ASSERT_TRUE(test::writeFile(program.dir.filePath(QLatin1String(browse::SessionFile::kFileName)),
                                browse::sessionBytes(clean)));
    program.main->show();
    EXPECT_TRUE(program.prompter.questions.isEmpty());
    // Even after a clean end the option brings the tabs back, with tab 1 active as in kCrashed.
    EXPECT_EQ(program.main->browserTabWidget().count(), 3);
    EXPECT_EQ(program.main->browserTabWidget().currentIndex(), 1);
    program.main->close();
}

} // namespace
