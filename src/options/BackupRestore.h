#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "store/Table.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::options {

// One of the tables that backup and restore copy, with the names its questions show.
struct BackupTable
{
    const store::TableLayout* layout;
    const char* backupName;        // as the backup question names it
    const char* restoreName;       // as the restore question names it
    bool inBookmarkFolder;         // its working file lies where the bookmark tables are kept
    std::vector<int> secretFields; // fields holding encrypted passwords
};

inline constexpr int kBackupTableCount = 8;

// The eight tables, in the order both directions handle them.
const std::array<BackupTable, kBackupTableCount>& backupTables();

// How the program holds one of those tables while it runs.
struct HeldTable
{
    // The table object bound to the working file; null (or closed) when nothing holds the file open.
    std::function<store::Table*()> table;
    // The table's own open operation, which also shows the table again where it is shown; empty when
    // nothing holds the file open.
    std::function<store::OpenReport()> reopen;
};

// What became of each table in one backup or restore run. Tables are named by their working files.
struct RunReport
{
    enum class Direction
    {
        Backup,
        Restore
    };
    Direction direction = Direction::Backup;
    QStringList done;
    QStringList declined; // answered No
    QStringList skipped;  // restore: no backup file
    QStringList notDone;  // the table the run stopped at and those after it
    QString failure;      // why the run stopped; empty when it went through
    QStringList notes;    // what the user must know although the run went through

    bool completed() const { return failure.isEmpty(); }
    // The outcome of one table: done, or the run stops there.
    void record(const QString& name, const Result<void>& outcome);
    // When the run went through, how many tables were done (" Files Copied.", " Files Restored.", "No"
    // when none), skipped and kept; otherwise where it stopped.
    QString resultText() const;
    // The whole account for a message box: why it stopped, what was done and what was not, and the
    // notes; empty when the run went through without notes.
    QString details() const;
};

// Copies the eight tables into a folder the user chose and back from such a folder, asking before
// any file is replaced. Backups are table files like the working ones: passwords stay encrypted.
class BackupRestore
{
public:
    BackupRestore(const SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                  std::array<HeldTable, kBackupTableCount> held);

    // Writes each table's present content into `folder`; working tables stay as they are.
    RunReport backupFiles(const QString& folder);
    // Replaces each working file that has a backup in `folder`, once the backup proves to be a sound
    // table file of that table, and opens the table again; a table whose restore fails keeps its content.
    RunReport restoreFiles(const QString& folder);

private:
    using TableStep = std::function<void(const BackupTable&, const HeldTable&, RunReport&)>;
    RunReport eachTable(RunReport::Direction direction, const TableStep& step);
    QString workingPath(const BackupTable& table) const;
    Result<void> backupOne(const BackupTable& table, const HeldTable& held, const QString& target);
    Result<void> restoreOne(const BackupTable& table, const HeldTable& held, const QString& source,
                            RunReport& report);
    QString unreadablePasswordsNote(const BackupTable& table, const store::TableContent& content);
    QString question(const QString& folder, const char* name) const;

    const SharedState& state_;
    Prompter& prompter_;
    vault::PasswordCipher& cipher_;
    std::array<HeldTable, kBackupTableCount> held_;
};

// The file in `folder` whose name is `fileName` in any letter case (the exact name first); empty when
// there is none.
QString fileInFolder(const QString& folder, const QString& fileName);

} // namespace orvane::options
