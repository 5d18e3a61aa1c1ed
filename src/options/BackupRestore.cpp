/*
 * Copies a fixed list of eight tables between their working files and a backup folder, in either
 * direction, and records each table's outcome in a RunReport. `eachTable` walks `backupTables()`
 * in order and pairs each entry with the HeldTable at the same index. After the first failure it
 * runs no more steps and lists the remaining tables as not done. A table the program holds open is
 * written through its live object, or closed and reopened around a restore. Otherwise its file is
 * read and written whole. After a restore, stored passwords that this computer's cipher cannot
 * decrypt are counted into a note.
 */
#include "options/BackupRestore.h"

#include "base/Log.h"
#include "mail/MailAccounts.h"
#include "store/TableFile.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"
#include "vault/Passwords.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::options {

namespace {

// The pointers borrow from `content` and are valid only while it lives.
std::vector<const store::Record*> recordsOf(const store::TableContent& content)
{
    std::vector<const store::Record*> records;
    records.reserve(content.records.size());
    for (const auto& r : content.records)
        records.push_back(r.get());
    return records;
}

Result<void> writeContent(const QString& path, const store::TableLayout& layout,
                          const store::TableContent& content)
{
    return store::tablefile::writeWhole(path, layout, recordsOf(content), content.nextKey);
}

// Gives null when no table function was given or the table is not active, so callers fall back to
// the file.
store::Table* heldOpen(const HeldTable& held)
{
    store::Table* table = held.table ? held.table() : nullptr;
    return table && table->isActive() ? table : nullptr;
}

// Whether the working table has something a restore would replace: its file, or rows a table object holds.
bool holdsData(const QString& workingPath, const HeldTable& held)
{
    const store::Table* open = heldOpen(held);
    // An existing but empty file still counts, so the user is asked before it is replaced.
    return QFileInfo::exists(workingPath) || (open && open->recordCount() > 0);
}

QString listLine(const char* label, const QStringList& names)
{
    // No names gives an empty line, which `details()` then removes.
    return names.isEmpty() ? QString() : QString::fromLatin1(label) + names.join(QStringLiteral(", "));
}

} // namespace

const std::array<BackupTable, kBackupTableCount>& backupTables()
{
    using namespace store::layouts;
    // Each entry holds the layout, the name used in the backup question, the name used in the
    // restore question, whether the table lives in the bookmark folder, and the password fields to
    // check after a restore.
    static const std::array<BackupTable, kBackupTableCount> tables{{
        {&listDefs(), "ListDefs.CDS", "ListDefs.cds", false, {}},
        {&listDtl(), "ListDtl.CDS", "ListDtl.CDS", false, {}},
        {&favFolders(), "FavFolders.CDS", "FavFolders.cds", true, {}},
        {&favDetl(), "FavDetl.CDS", "FavDetl.CDS", true, {}},
        {&passwords(), "Passwords.CDS", "Passwords.CDS", false, {vault::PasswordStored}},
        {&thumbs(), "Thumbs.CDS", "Thumbs.CDS", false, {}},
        {&store::layouts::options(), "Options.CDS", "Options.CDS", false, {}},
        {&emailCfg(),
         "EMailCfg.CDS",
         "EMailCfg.CDS",
         false,
         {mail::PopPasswordField, mail::SmtpPasswordField}},
    }};
    return tables;
}

QString fileInFolder(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // An exact name wins. Otherwise the first case-insensitive match in name order is used, so
    // asking for `Options.CDS` finds `options.cds`. The result is empty when nothing matches.
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

void RunReport::record(const QString& name, const Result<void>& outcome)
{
    // `failure` is overwritten on each call, and `completed()` then decides which list the name
    // joins.
    failure = outcome.error();
    if (!outcome)
        qCWarning(logOptions).noquote() << (direction == Direction::Backup ? "backup" : "restore")
                                        << "stopped at" << name << "-" << failure;
    (completed() ? done : notDone) << name;
}

QString RunReport::resultText() const
{
    const bool backup = direction == Direction::Backup;
    // The name shown is `notDone`'s first. `record` put the failed table there before `eachTable`
    // added the ones after it.
    if (!completed())
        return (backup ? QStringLiteral(" Backup stopped at ") : QStringLiteral(" Restore stopped at ")) +
               notDone.value(0) + u'.';
    // For example: one table gives "1 File Copied.", none gives "No Files Copied.", three give "3
    // Files Copied.".
    QString text = done.size() == 1
                       ? (backup ? QStringLiteral("1 File Copied.") : QStringLiteral("1 File Restored."))
                       : (done.isEmpty() ? QStringLiteral("No") : QString::number(done.size())) +
                             (backup ? QStringLiteral(" Files Copied.") : QStringLiteral(" Files Restored."));
    if (!skipped.isEmpty())
        text += QStringLiteral(" %1 without a backup file.").arg(skipped.size());
    if (!declined.isEmpty())
        text += QStringLiteral(" %1 kept (answered No).").arg(declined.size());
    return text;
}

QString RunReport::details() const
{
    // A complete run with no notes has no details.
    if (completed() && notes.isEmpty())
        return {};
    const bool backup = direction == Direction::Backup;
    QStringList lines;
    if (!completed()) {
        lines << failure;
        lines << listLine(backup ? "Copied: " : "Restored: ", done);
        lines << listLine(backup ? "Old backups kept (answered No): " : "Working files kept (answered No): ",
                          declined);
        lines << listLine("Skipped (no backup file): ", skipped);
        lines << listLine(backup ? "Not copied: " : "Not restored: ", notDone);
    }
    lines << notes;
    // This drops the empty lines from `listLine` along with an empty failure text.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

BackupRestore::BackupRestore(const SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                             std::array<HeldTable, kBackupTableCount> held)
    : state_(state), prompter_(prompter), cipher_(cipher), held_(std::move(held))
{
}

QString BackupRestore::workingPath(const BackupTable& table) const
{
    // Bookmark tables live in their own folder; every other table lives in the working folder.
    const QString& folder =
        table.inBookmarkFolder ? state_.folders.bookmarkTablesFolder : state_.folders.workingFolder;
    return store::tablePath(folder, state_.separator, *table.layout);
}

QString BackupRestore::question(const QString& folder, const char* name) const
{
    return QStringLiteral("File: ") + folder + state_.separator + QString::fromLatin1(name) +
           QStringLiteral(" AlreadyExists. Do you want to Replace the File ?");
}

// Runs `step` on each table in order until one fails; the tables after that one are not done.
RunReport BackupRestore::eachTable(RunReport::Direction direction, const TableStep& step)
{
    RunReport report;
    report.direction = direction;
    // The index pairs each table with `held_[i]`, so the two arrays must list tables in the same
    // order.
    for (size_t i = 0; i < backupTables().size(); ++i) {
        const BackupTable& table = backupTables()[i];
        if (report.completed())
            step(table, held_[i], report);
        else
            report.notDone << table.layout->fileName;
    }
    return report;
}

RunReport BackupRestore::backupFiles(const QString& folder)
{
    return eachTable(RunReport::Direction::Backup,
                     [&](const BackupTable& table, const HeldTable& held, RunReport& report) {
                         const QString name = table.layout->fileName;
                         // A backup in another letter case is the one replaced: the folder never holds two.
                         QString target = fileInFolder(folder, name);
                         // Answering No counts as declined, not as a failure, so the run goes on
                         // to the next table.
                         if (!target.isEmpty() && !prompter_.askYesNo(question(folder, table.backupName))) {
                             report.declined << name;
                             return;
                         }
                         // A new backup file takes the layout's file name in its own letter case.
                         if (target.isEmpty())
                             target = folder + state_.separator + name;
                         report.record(name, backupOne(table, held, target));
                     });
}

// The table's present content; when nothing holds it open, what its file holds (nothing when there is
// no file yet).
Result<void> BackupRestore::backupOne(const BackupTable& table, const HeldTable& held, const QString& target)
{
    // An open table is written through its own object rather than from its file.
    if (store::Table* open = heldOpen(held))
        return open->writeToFile(target);
    // With no working file, the backup is written with no records.
    store::TableContent content;
    const QString working = workingPath(table);
    if (QFileInfo::exists(working)) {
        Result<store::TableContent> read = store::tablefile::read(working, *table.layout);
        if (!read)
            return Failure{QStringLiteral("%1 could not be read: %2").arg(working, read.error())};
        content = std::move(read).value();
    }
    return writeContent(target, *table.layout, content);
}

RunReport BackupRestore::restoreFiles(const QString& folder)
{
    return eachTable(RunReport::Direction::Restore,
                     [&](const BackupTable& table, const HeldTable& held, RunReport& report) {
                         const QString name = table.layout->fileName;
                         const QString source = fileInFolder(folder, name);
                         if (source.isEmpty()) {
                             report.skipped << name;
                             return;
                         }
                         // Where nothing would be replaced (a new computer, a table never used), nothing is
                         // asked.
                         const QString working = workingPath(table);
                         // Answering No keeps the working table and moves on without failing the
                         // run.
                         if (holdsData(working, held) &&
                             !prompter_.askYesNo(question(QFileInfo(working).path(), table.restoreName))) {
                             report.declined << name;
                             return;
                         }
                         report.record(name, restoreOne(table, held, source, report));
                     });
}

// The backup is read whole before anything is touched, so a file that is not a sound copy of this table
// leaves the working table as it was. The working file is replaced through a new file renamed over it,
// and the table is opened again whether that worked or not.
Result<void> BackupRestore::restoreOne(const BackupTable& table, const HeldTable& held, const QString& source,
                                       RunReport& report)
{
    const QString working = workingPath(table);
    const Result<store::TableContent> read = store::tablefile::read(source, *table.layout);
    if (!read)
        return Failure{QStringLiteral("%1 is not a sound copy of %2 (%3); %2 was left as it was.")
                           .arg(source, table.layout->fileName, read.error())};
    if (store::Table* open = heldOpen(held)) {
        // The table is cancelled and closed before its file is replaced. A close failure returns
        // before anything is written.
        open->cancel();
        if (Result<void> closed = open->close(); !closed)
            return closed;
    }
    // When the backup folder is the working folder, the source is the working file itself: nothing
    // is written, and this counts as restored.
    const Result<void> written = QFileInfo(source) == QFileInfo(working)
                                     ? Result<void>()
                                     : writeContent(working, *table.layout, *read);
    // Reopening runs even after a failed write, so the table object comes back on the file as it
    // now stands.
    if (held.reopen) {
        const QString problem = store::openProblemText(held.reopen(), working);
        if (!problem.isEmpty())
            report.notes << problem;
    }
    if (!written)
        return Failure{written.error() +
                       QStringLiteral("; %1 keeps its content.").arg(table.layout->fileName)};
    // The password check runs only after a successful write.
    const QString note = unreadablePasswordsNote(table, *read);
    if (!note.isEmpty())
        report.notes << note;
    return {};
}

// Passwords are restored as they were stored: encrypted with the key of the computer that saved them.
QString BackupRestore::unreadablePasswordsNote(const BackupTable& table, const store::TableContent& content)
{
    int unreadable = 0;
    for (const auto& record : content.records) {
        for (int field : table.secretFields) {
            const QString stored = record->values.value(field).toString();
            // Empty values are not counted. Each field counts on its own, so one record with both
            // mail passwords unreadable adds 2.
            if (!stored.isEmpty() && !cipher_.decryptPassword(stored))
                ++unreadable;
        }
    }
    if (unreadable == 0)
        return {};
    const QString name = table.layout->fileName;
    // If the cipher cannot encrypt at all, the failures cannot be put down to another key, so the
    // note says the passwords could not be checked.
    if (const Result<QString> sealed = cipher_.encryptPassword(QStringLiteral("?")); !sealed)
        return QStringLiteral("The passwords restored into %1 could not be checked: %2")
            .arg(name, sealed.error());
    return QStringLiteral(
               "%1 was restored, but %2 of its passwords cannot be read on this computer: they were "
               "saved with another key. Please enter those passwords again.")
        .arg(name)
        .arg(unreadable);
}

} // namespace orvane::options
