#include "app/StartUp.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::app;

namespace {

TEST(StartUp, CreatesTheSubFoldersAndTheMainTableFiles)
{
    QTemporaryDir dir;
    SharedState state;
    prepareState(state, dir.path(), PathStyle::linuxStyle());
    EXPECT_EQ(state.separator, "/");
    EXPECT_EQ(state.fileFilters[0], "*.URL");
    EXPECT_EQ(state.maxScannedFolders, 10000);
    EXPECT_EQ(state.options.downloadFolder, dir.path() + "/Downloads");

    EXPECT_TRUE(createSubFolders(state).isEmpty());
    for (const char* sub : {"Styles", "EMailAttm", "Downloads", "BookMarks", "Help"})
        EXPECT_TRUE(QDir(dir.filePath(sub)).exists()) << sub;

    orvane::test::ScriptedPrompter prompter;
    MainTables tables;
    tables.openAll(state, prompter);
    EXPECT_TRUE(prompter.warnings.isEmpty());
    EXPECT_TRUE(tables.closeAll().isEmpty());
    for (const char* file : {"Options.cds", "Thumbs.cds", "History.cds", "Toolbar.cds"})
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file;
}

TEST(StartUp, AnUnreadableTableIsReportedAndKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(orvane::test::writeFile(dir.filePath("History.cds"),
                                        "years of browsing, in a file that cannot be read"));

    SharedState state;
    prepareState(state, dir.path(), PathStyle::linuxStyle());
    orvane::test::ScriptedPrompter prompter;
    MainTables tables;
    tables.openAll(state, prompter);
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains("History.cds"));
    EXPECT_EQ(QDir(dir.path()).entryList({"History.cds.unreadable-*"}).size(), 1);
}

TEST(StartUp, AFolderThatCannotBeCreatedIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(orvane::test::writeFile(dir.filePath("Help"), "a file where a folder should be"));
    SharedState state;
    prepareState(state, dir.path(), PathStyle::linuxStyle());
    EXPECT_EQ(createSubFolders(state), QStringList{dir.filePath("Help")});
}

} // namespace
