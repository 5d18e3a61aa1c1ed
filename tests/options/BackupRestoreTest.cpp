/*
 * Tests BackupRestore, which copies the eight working tables into a backup folder and restores
 * them. The fixture seeds every working file with one record whose field 1 reads "working <table
 * name>" and opens the tables. BackupRestore gets HeldTable pairs: one callback returns the live
 * table, the other reopens it from its file and counts the call. A ScriptedPrompter answers and
 * records the replace questions, and a PasswordCipher over an in-memory key store seals passwords.
 * Each test checks the RunReport texts and lists, the files on disk and what the live tables hold.
 */
#include "options/BackupRestore.h"

#include "app/StartUp.h"
#include "mail/MailAccounts.h"
#include "store/TableFile.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"
#include "vault/Passwords.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::options;

namespace {

// Positions in backupTables() order, used to index tables, held, reopened and workingNames().
constexpr int kPasswords = 4;
constexpr int kThumbs = 5;
constexpr int kMailAccounts = 7;
// The quotes and blanks make the password awkward to store; "quokka" alone is searched for in the
// backups too, in case the whole string was written with its quotes escaped.
const QString kPassword = QStringLiteral("zebra \"quokka\" 7");

// Sorting both sides the same way keeps folder comparisons independent of the directory's own
// listing order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList filesIn(const QString& folder)
{
    return sorted(QDir(folder).entryList(QDir::Files));
}

// In backupTables() order, which a report's done and notDone lists follow.
QStringList workingNames()
{
    QStringList names;
    for (const BackupTable& table : backupTables())
        names << table.layout->fileName;
    return names;
}

// What field 1 of a table file's first record holds; empty when the file cannot be read as `layout`.
QString firstText(const QString& path, const store::TableLayout& layout)
{
    const Result<store::TableContent> read = store::tablefile::read(path, layout);
    // Field 1 is the one seed() fills; a failed read or a file without records gives an empty
    // string.
    return read && !read->records.empty() ? read->records.front()->values.value(1).toString() : QString();
}

// A working folder holding the eight tables, seven of them kept open as the program keeps them (the
// mail accounts file is read by the mail windows only while they are shown).
class BackupRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, work.path(), PathStyle::linuxStyle(), work.path());
        // Mail accounts gets a file but no open table, so tables[kMailAccounts] stays null and its
        // held entry default; BackupRestore must handle that table by its file alone.
        for (int i = 0; i < kBackupTableCount; ++i) {
            const store::TableLayout& layout = *backupTables()[size_t(i)].layout;
            seed(workingPath(i), layout, QStringLiteral("working ") + layout.tableName());
            if (i == kMailAccounts)
                continue;
            tables[size_t(i)] = std::make_unique<store::Table>(layout);
            EXPECT_TRUE(open(i));
            // The second callback reopens the table from its working file after a restore;
            // reopened[i] lets tests tell which tables were reloaded.
            held[size_t(i)] = {[this, i] { return tables[size_t(i)].get(); },
                               [this, i] {
                                   ++reopened[size_t(i)];
                                   return open(i);
                               }};
        }
    }

    store::OpenReport open(int i)
    {
        // Shared by SetUp and the reopen callback, so a reopen binds the table to the same working
        // file.
        return store::openTable(*tables[size_t(i)], workingPath(i), QString(), store::IndexWhen::Always);
    }

    QString workingPath(int i) const { return work.filePath(backupTables()[size_t(i)].layout->fileName); }

    static void seed(const QString& path, const store::TableLayout& layout, const QString& text,
                     int secretField = -1, const QString& secret = {})
    {
        // Record 1 with every field null except field 1 and, when secretField is given, that
        // field; the written file holds exactly this one record.
        store::Record record{1, QVariantList(qsizetype(layout.fields.size()))};
        record.values.set(1, text);
        if (secretField >= 0)
            record.values.set(secretField, secret);
        ASSERT_TRUE(store::tablefile::writeWhole(path, layout, {&record}, 2).ok()) << path.toStdString();
    }

    // Field 1 of the held table's current record.
    QString heldText(int i) const { return tables[size_t(i)]->field(1).toString(); }

    // A new BackupRestore per call, all sharing the fixture's state, prompter, cipher and held
    // tables.
    BackupRestore make() { return BackupRestore(state, prompter, cipher, held); }

    QString backupQuestion(const QString& name) const
    {
        // The exact question text, spacing included, that the prompter should record for a file
        // already in the backup folder.
        return u"File: "_s + backup.path() + u"/"_s + name +
               u" AlreadyExists. Do you want to Replace the File ?"_s;
    }

    QTemporaryDir work;
    QTemporaryDir backup;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    std::array<std::unique_ptr<store::Table>, kBackupTableCount> tables;
    std::array<HeldTable, kBackupTableCount> held;
    std::array<int, kBackupTableCount> reopened{};
};

TEST_F(BackupRestoreTest, BackupIntoAnEmptyFolderWritesTheEightTablesAsTheyAreNow)
{
    // A change posted in memory and not yet written belongs to the table's present content.
    tables[kThumbs]->edit();
    tables[kThumbs]->setField(1, QStringLiteral("changed in memory"));
    tables[kThumbs]->post();

    // The Thumbs edit was posted but never written, so the backup must take the table's memory
    // content, not the file on disk.
    const RunReport report = make().backupFiles(backup.path());

    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_TRUE(report.completed());
    EXPECT_EQ(report.resultText(), u"8 Files Copied."_s);
    EXPECT_TRUE(report.details().isEmpty());
    // Every table copied, in backupTables() order.
    EXPECT_EQ(report.done, workingNames());
    EXPECT_EQ(filesIn(backup.path()), sorted(workingNames()));
    for (int i = 0; i < kBackupTableCount; ++i) {
        const store::TableLayout& layout = *backupTables()[size_t(i)].layout;
        const QString expected = i == kThumbs ? u"changed in memory"_s : u"working "_s + layout.tableName();
        EXPECT_EQ(firstText(backup.filePath(layout.fileName), layout), expected) << i;
    }
    // The working tables stay bound to their files: a later save goes there, not into the backup.
    EXPECT_EQ(reopened, (std::array<int, kBackupTableCount>{}));
    tables[kPasswords]->edit();
    tables[kPasswords]->setField(1, QStringLiteral("changed after the backup"));
    tables[kPasswords]->post();
    ASSERT_TRUE(tables[kPasswords]->writeToFile());
    EXPECT_EQ(firstText(workingPath(kPasswords), store::layouts::passwords()), u"changed after the backup"_s);
    EXPECT_EQ(firstText(backup.filePath(u"Passwords.cds"_s), store::layouts::passwords()),
              u"working Passwords"_s);
}

TEST_F(BackupRestoreTest, BackupIntoAFolderHoldingABackupAsksForEachFileAndNoKeepsTheOldOne)
{
    // Passwords is held open while mail accounts is not, so a No answer is tested for both kinds
    // of table.
    for (const int kept : {kPasswords, kMailAccounts}) {
        // A fresh folder per round, every file already holding an "old backup" record, so each
        // table raises a question.
        QTemporaryDir full;
        for (const BackupTable& table : backupTables())
            seed(full.filePath(table.layout->fileName), *table.layout, QStringLiteral("old backup"));
        prompter.questions.clear();
        prompter.answers.assign(kBackupTableCount, true);
        // Answers are used in question order, which is backupTables() order, so only the kept
        // table gets No.
        prompter.answers[size_t(kept)] = false;

        const RunReport report = make().backupFiles(full.path());

        // Questions name each file by backupName, whose letter case may differ from the working
        // fileName.
        QStringList expected;
        for (const BackupTable& table : backupTables())
            expected << u"File: "_s + full.path() + u"/"_s + QLatin1String(table.backupName) +
                            u" AlreadyExists. Do you want to Replace the File ?"_s;
        EXPECT_EQ(prompter.questions, expected);
        EXPECT_EQ(report.resultText(), u"7 Files Copied. 1 kept (answered No)."_s);
        // The declined list uses the working file name, not the backup name.
        EXPECT_EQ(report.declined, QStringList{workingNames()[kept]});
        for (int i = 0; i < kBackupTableCount; ++i) {
            const store::TableLayout& layout = *backupTables()[size_t(i)].layout;
            EXPECT_EQ(firstText(full.filePath(layout.fileName), layout),
                      i == kept ? u"old backup"_s : u"working "_s + layout.tableName())
                << kept << " " << i;
        }
    }
}

TEST_F(BackupRestoreTest, ABackupInAnotherLetterCaseIsTheOneAskedAboutAndReplaced)
{
    // An upper-case backup already there is matched without regard to case, asked about as
    // Thumbs.CDS and overwritten in place, so no second file is made.
    seed(backup.filePath(u"THUMBS.CDS"_s), store::layouts::thumbs(), QStringLiteral("old backup"));

    make().backupFiles(backup.path());

    EXPECT_EQ(prompter.questions, QStringList{backupQuestion(u"Thumbs.CDS"_s)});
    EXPECT_FALSE(QFileInfo::exists(backup.filePath(u"Thumbs.cds"_s)));
    EXPECT_EQ(firstText(backup.filePath(u"THUMBS.CDS"_s), store::layouts::thumbs()), u"working Thumbs"_s);
}

TEST_F(BackupRestoreTest, ABackupThatCannotBeWrittenStopsTheRunAndSaysWhatWasCopied)
{
    // A folder under the name the new backup file is first written to makes that write fail for
    // ListDtl.cds, the second table.
    ASSERT_TRUE(QDir(backup.path()).mkdir(u"ListDtl.cds.writing"_s)); // where the new file would be made

    const RunReport report = make().backupFiles(backup.path());

    EXPECT_FALSE(report.completed());
    // The expected text starts with a blank.
    EXPECT_EQ(report.resultText(), u" Backup stopped at ListDtl.cds."_s);
    EXPECT_EQ(report.done, QStringList{u"ListDefs.cds"_s});
    // Everything from the failed table on counts as not done, the failed one included.
    EXPECT_EQ(report.notDone, workingNames().mid(1));
    const QStringList details = report.details().split(u'\n');
    EXPECT_TRUE(details.contains(u"Copied: ListDefs.cds"_s)) << report.details().toStdString();
    EXPECT_TRUE(details.contains(u"Not copied: "_s + workingNames().mid(1).join(u", "_s)))
        << report.details().toStdString();
    // filesIn lists files only, so the blocking folder does not appear.
    EXPECT_EQ(filesIn(backup.path()), QStringList{u"ListDefs.cds"_s});
}

TEST_F(BackupRestoreTest, RestoringFromAFolderHoldingOnlyThumbsAsksOnceAndRestoresTheThumbnails)
{
    // Only the thumbnails have a backup, stored as Thumbs.CDS.
    seed(backup.filePath(u"Thumbs.CDS"_s), store::layouts::thumbs(), QStringLiteral("backed up thumbnail"));

    const RunReport report = make().restoreFiles(backup.path());

    // One question only, because just the working Thumbs file is replaced; the question names the
    // working folder.
    EXPECT_EQ(prompter.questions,
              QStringList{u"File: "_s + work.path() +
                          u"/Thumbs.CDS AlreadyExists. Do you want to Replace the File ?"_s});
    EXPECT_EQ(report.resultText(), u"1 File Restored. 7 without a backup file."_s);
    EXPECT_TRUE(report.details().isEmpty());
    EXPECT_EQ(report.done, QStringList{u"Thumbs.cds"_s});
    EXPECT_EQ(firstText(workingPath(kThumbs), store::layouts::thumbs()), u"backed up thumbnail"_s);
    // The live table shows the restored record through the reopen callback, counted below.
    EXPECT_EQ(heldText(kThumbs), u"backed up thumbnail"_s);
    std::array<int, kBackupTableCount> once{};
    once[kThumbs] = 1;
    EXPECT_EQ(reopened, once);
    // Tables without a backup keep their content and are not reopened.
    EXPECT_EQ(heldText(kPasswords), u"working Passwords"_s);
}

// A new computer has no working files yet: the backup is restored without a question, since nothing is
// replaced; a folder without backups restores nothing and says so.
TEST_F(BackupRestoreTest, TablesWithoutWorkingFilesAreRestoredWithoutAQuestion)
{
    // Every table gets a backup; then the working tables are closed and their files removed, so
    // nothing would be replaced.
    for (const BackupTable& table : backupTables())
        seed(backup.filePath(table.layout->fileName), *table.layout, QStringLiteral("backed up"));
    for (const auto& table : tables) {
        if (table) {
            EXPECT_TRUE(table->close());
        }
    }
    for (const QString& name : QDir(work.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(work.filePath(name)));

    const RunReport report = make().restoreFiles(backup.path());

    EXPECT_TRUE(prompter.questions.isEmpty()) << prompter.questions.join(u'\n').toStdString();
    EXPECT_EQ(report.resultText(), u"8 Files Restored."_s);
    for (int i = 0; i < kBackupTableCount; ++i)
        EXPECT_EQ(firstText(workingPath(i), *backupTables()[size_t(i)].layout), u"backed up"_s) << i;

    // An empty folder: every table counts as having no backup file.
    QTemporaryDir empty;
    const RunReport none = make().restoreFiles(empty.path());
    EXPECT_EQ(none.resultText(), u"No Files Restored. 8 without a backup file."_s);
}

TEST_F(BackupRestoreTest, ADamagedBackupIsRefusedAndTheWorkingTableKeepsItsContent)
{
    // The bytes of a good working file, used to make the cut-short copy and to check the working
    // file stays byte for byte.
    const QByteArray sound = test::readFile(workingPath(kPasswords));
    struct Case
    {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // Three kinds of damage: text that is not a table file, a sound file of the thumbs layout, and
    // the first half of a sound file.
    const std::vector<Case> cases{
        {"not a table file", [](const QString& path) { test::writeFile(path, "name,password\nann,x\n"); }},
        {"another table",
         [](const QString& path) { seed(path, store::layouts::thumbs(), QStringLiteral("a thumbnail")); }},
        {"cut short", [&sound](const QString& path) { test::writeFile(path, sound.left(sound.size() / 2)); }},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        // ListDefs comes first in order and is good, so it is restored before Passwords fails;
        // Thumbs comes after Passwords and must stay untouched.
        seed(folder.filePath(u"ListDefs.cds"_s), store::layouts::listDefs(),
             QStringLiteral("backed up list"));
        c.make(folder.filePath(u"Passwords.cds"_s));
        seed(folder.filePath(u"Thumbs.cds"_s), store::layouts::thumbs(),
             QStringLiteral("backed up thumbnail"));
        // Reset each round, because every round restores against the same live tables.
        reopened = {};

        const RunReport report = make().restoreFiles(folder.path());

        EXPECT_EQ(report.resultText(), u" Restore stopped at Passwords.cds."_s) << c.what;
        EXPECT_EQ(report.done, QStringList{u"ListDefs.cds"_s}) << c.what;
        // mid(kPasswords) starts at Passwords itself, the table that failed.
        EXPECT_EQ(report.notDone, workingNames().mid(kPasswords)) << c.what;
        EXPECT_TRUE(report.failure.contains(u"is not a sound copy of Passwords.cds"_s)) << c.what;
        EXPECT_TRUE(tables[kPasswords]->isActive()) << c.what;
        EXPECT_EQ(heldText(kPasswords), u"working Passwords"_s) << c.what;
        EXPECT_EQ(test::readFile(workingPath(kPasswords)), sound) << c.what;
        // A refused backup reaches neither the working file nor the live table, so nothing is
        // reopened.
        EXPECT_EQ(reopened[kPasswords], 0) << c.what;
        EXPECT_EQ(heldText(kThumbs), u"working Thumbs"_s) << c.what;
    }
}

TEST_F(BackupRestoreTest, ARestoreThatCannotWriteTheWorkingFileLeavesTheTableInUseWithItsContent)
{
    seed(backup.filePath(u"Thumbs.cds"_s), store::layouts::thumbs(), QStringLiteral("backed up thumbnail"));
    // Blocks the write of the working Thumbs file the same way the backup test blocks a backup
    // file.
    ASSERT_TRUE(QDir(work.path()).mkdir(u"Thumbs.cds.writing"_s));

    const RunReport report = make().restoreFiles(backup.path());

    EXPECT_FALSE(report.completed());
    EXPECT_TRUE(report.failure.endsWith(u"; Thumbs.cds keeps its content."_s))
        << report.failure.toStdString();
    EXPECT_TRUE(tables[kThumbs]->isActive());
    EXPECT_EQ(heldText(kThumbs), u"working Thumbs"_s);
    EXPECT_EQ(firstText(workingPath(kThumbs), store::layouts::thumbs()), u"working Thumbs"_s);
    // Thumbs and the two tables after it in order are listed as not restored.
    EXPECT_TRUE(report.details().contains(u"Not restored: Thumbs.cds, Options.cds, EMailCfg.cds"_s))
        << report.details().toStdString();
}

TEST_F(BackupRestoreTest, PasswordsStayEncryptedAndAnotherKeyAsksForThemAgain)
{
    // Each encryptPassword call seals on its own, so the two tables get separate sealed values of
    // the same password.
    const QString sealed = cipher.encryptPassword(kPassword).value();
    tables[kPasswords]->edit();
    tables[kPasswords]->setField(vault::PasswordStored, sealed);
    tables[kPasswords]->post();
    // Mail accounts is not held, so its sealed password is written straight into its working file.
    seed(workingPath(kMailAccounts), store::layouts::emailCfg(), QStringLiteral("pop.example.com"),
         mail::PopPasswordField, cipher.encryptPassword(kPassword).value());

    ASSERT_TRUE(make().backupFiles(backup.path()).completed());
    for (const QString& name : {u"Passwords.cds"_s, u"EMailCfg.cds"_s}) {
        // Neither the whole password nor its middle word may appear in a backup, so only sealed
        // values were copied.
        EXPECT_FALSE(test::readFile(backup.filePath(name)).contains(kPassword.toUtf8()))
            << name.toStdString();
        EXPECT_FALSE(test::readFile(backup.filePath(name)).contains("quokka")) << name.toStdString();
    }

    // The same computer reads them back without a word.
    const RunReport same = make().restoreFiles(backup.path());
    // Same key: no notes, and the restored sealed value opens to the original password.
    EXPECT_TRUE(same.notes.isEmpty()) << same.details().toStdString();
    EXPECT_EQ(cipher.decryptPassword(tables[kPasswords]->field(vault::PasswordStored).toString()).value(),
              kPassword);

    // Another computer has another key.
    test::MemoryKeyStore otherKeys;
    // A second key store means another key, so the backup still restores but its sealed values
    // cannot be opened.
    vault::PasswordCipher otherCipher(otherKeys);
    const RunReport other = BackupRestore(state, prompter, otherCipher, held).restoreFiles(backup.path());
    EXPECT_EQ(other.resultText(), u"8 Files Restored."_s);
    // Two notes, for Passwords.cds and EMailCfg.cds, and details() is exactly those notes joined.
    ASSERT_EQ(other.notes.size(), 2);
    EXPECT_EQ(other.notes[0],
              u"Passwords.cds was restored, but 1 of its passwords cannot be read on this "
              "computer: they were saved with another key. Please enter those passwords again."_s);
    EXPECT_TRUE(other.notes[1].startsWith(u"EMailCfg.cds was restored, but 1 of its passwords"_s));
    EXPECT_EQ(other.details(), other.notes.join(u'\n'));
}

} // namespace
