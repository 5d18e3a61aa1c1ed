/*
 * Drives prepareState, createSubFolders and Profile on temporary folders with the Linux path
 * style. The first test checks that a start creates its subfolders and main table files. Another
 * gives each table file content that cannot be read and checks that its warning comes only when
 * its collection is first asked for, comes once, and that the file is renamed aside. Two more
 * check that Favorites is made in the home folder and that folders which cannot be made are
 * returned by name.
 */
#include "app/StartUp.h"
#include "app/Profile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app;

namespace {

TEST(StartUp, CreatesTheSubFoldersAndTheMainTableFiles)
{
    QTemporaryDir dir;
    SharedState state;
    // The arguments are the working folder, the path style and the home folder; here both folders
    // are dir.
    prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
    EXPECT_EQ(state.separator, u"/"_s);
    EXPECT_EQ(state.options.downloadFolder, dir.path() + u"/Downloads"_s);

    // createSubFolders returns the paths it failed to make, so an empty list means every folder
    // exists.
    EXPECT_TRUE(createSubFolders(state).isEmpty());
    for (const QString& sub : {u"Styles"_s, u"EMailAttm"_s, u"Downloads"_s, u"BookMarks"_s, u"Help"_s})
        EXPECT_TRUE(QDir(dir.filePath(sub)).exists()) << sub.toStdString();

    orvane::test::ScriptedPrompter prompter;
    orvane::test::FakeClock clock;
    Profile profile(state, prompter, clock);
    profile.openStartTables();
    // history() is asked as well, so its collection is read in this run too.
    profile.history();
    EXPECT_TRUE(prompter.warnings.isEmpty());
    EXPECT_TRUE(profile.closeAll().isEmpty());
    for (const QString& file : {u"Options.cds"_s, u"Thumbs.cds"_s, u"History.cds"_s, u"Toolbar.cds"_s})
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file.toStdString();
}

// Each collection is read when first asked for, and a file it cannot read is reported then and kept aside.
TEST(StartUp, AnUnreadableTableIsReportedWhenItsCollectionIsFirstAskedFor)
{
    // Each case pairs a table file with the Profile call that first reads its collection.
    const struct
    {
        QString file;
        std::function<void(Profile&)> ask;
    } cases[] = {
        {u"History.cds"_s, [](Profile& p) { p.history(); }},
        {u"ListDefs.cds"_s, [](Profile& p) { p.lists(); }},
        {u"FavFolders.cds"_s, [](Profile& p) { p.bookmarks(); }},
        {u"Passwords.cds"_s, [](Profile& p) { p.passwords(); }},
        {u"EMailAddr.cds"_s, [](Profile& p) { p.contacts(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(
            orvane::test::writeFile(dir.filePath(c.file), "years of work, in a file that cannot be read"));
        SharedState state;
        prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        orvane::test::ScriptedPrompter prompter;
        orvane::test::FakeClock clock;
        Profile profile(state, prompter, clock);
        profile.openStartTables();
        // openStartTables must not read these files: no warning before the collection is asked
        // for.
        EXPECT_TRUE(prompter.warnings.isEmpty());
        c.ask(profile);
        // A second ask must not warn again.
        c.ask(profile); // reported once
        ASSERT_EQ(prompter.warnings.size(), 1);
        // The file is renamed with ".unreadable-" and a suffix after its name, so exactly one such
        // name must exist.
        EXPECT_EQ(QDir(dir.path()).entryList({c.file + u".unreadable-*"_s}).size(), 1);
        profile.closeAll();
    }
}

TEST(StartUp, TheHomeFoldersFavoritesIsMadeWhereverTheProgramRuns)
{
    // A fresh machine: the home folder holds no Favorites, and the working folder lies outside it.
    QTemporaryDir home;
    QTemporaryDir work;
    SharedState state;
    // home and work are separate temporary folders, so the working folder lies outside the home.
    prepareState(state, work.path(), PathStyle::linuxStyle(), home.path());
    EXPECT_EQ(state.folders.favoritesFolder, home.filePath(u"Favorites"_s));
    EXPECT_EQ(state.folders.shownFavoritesFolder, home.filePath(u"Favorites"_s));

    EXPECT_TRUE(createSubFolders(state).isEmpty());
    EXPECT_TRUE(QDir(home.filePath(u"Favorites"_s)).exists());
    // A second call on the folder already made still reports nothing.
    EXPECT_TRUE(createSubFolders(state).isEmpty()); // it is kept once made
}

TEST(StartUp, AFolderThatCannotBeCreatedIsNamed)
{
    QTemporaryDir dir;
    // A file named Help blocks the Help folder, and the home points to a folder that does not
    // exist.
    ASSERT_TRUE(orvane::test::writeFile(dir.filePath(u"Help"_s), "a file where a folder should be"));
    SharedState state;
    prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.filePath(u"gone"_s));
    // Both failures are listed, Help first and then gone/Favorites.
    EXPECT_EQ(createSubFolders(state),
              (QStringList{dir.filePath(u"Help"_s), dir.filePath(u"gone/Favorites"_s)}));
}

} // namespace
