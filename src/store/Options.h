#pragma once

#include "store/Table.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace orvane::store {

// The running copy of the options record; the initialisers are the defaults.
struct RunningOptions
{
    QString styleName = QStringLiteral("Air.Style");
    QString downloadFolder;            // start-up sets it from the working folder
    std::array<QString, 5> startPages; // STRTURL1 to STRTURL5
    QString fromAddress;
    std::array<QString, 10> toAddresses; // TOEMAIL1 to TOEMAIL10
    bool showStartPages = false;
    // "On start:": the last session's tabs instead of the start pages. Options.cds has no field for it, so
    // it is kept in the settings file.
    bool restoreLastSession = false;
    bool autoFillTo = false;
    bool showLinkStrip = false;
    QString userName;
    int windowLeft = 10;
    int windowTop = 10;
    int windowWidth = 1175;
    int windowHeight = 646;
    QString backgroundPicture;
};

// Puts the defaults into the running values, all but downloadFolder.
void setDefaultOptions(RunningOptions& options);

// Opens or creates Options.cds at `path` and, when it holds a record, loads the first by ID.
OpenReport openOptions(Table& table, const QString& path, RunningOptions& options);

// Copies the record the cursor stands on into the running values; empty fields keep the defaults.
void loadOptions(const Table& table, RunningOptions& options);

// Stores the running values (not the window place) and writes the table at once.
Result<void> saveOptions(Table& table, const RunningOptions& options, const QDateTime& now);

// Stores the window place and the link-strip flag; the file follows when the table closes.
void saveWindowOptions(Table& table, const RunningOptions& options);

} // namespace orvane::store
