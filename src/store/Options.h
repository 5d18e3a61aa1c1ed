#pragma once

#include "store/Table.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace orvane::store {

// The running copy of the options record; the initialisers are the defaults.
struct RunningOptions
{
    QString STYLE_NAME = QStringLiteral("Air.Style");
    QString DOWNLOAD_FOLDER;        // start-up sets it from the working folder
    std::array<QString, 5> STRTURL; // STRTURL1 to STRTURL5
    QString FROM_EMAIL;
    std::array<QString, 10> TOEMAIL; // TOEMAIL1 to TOEMAIL10
    bool DSPWEBPAGES_FLG = false;
    bool AUTOFILLTOEMAIL_FLG = false;
    bool DISPTOOLBAR2_FLG = false;
    QString IPUSER_NAME;
    int WINLEFT = 10;
    int WINTOP = 10;
    int WINWIDTH = 1175;
    int WINHEIGHT = 646;
    QString BACKGRD_PICTURE;
};

// Puts the defaults into the running values, all but DOWNLOAD_FOLDER.
void SetDefaultOptions(RunningOptions& options);

// Opens or creates Options.cds at `path` and, when it holds a record, loads the first by ID.
OpenReport OpenOptions(Table& table, const QString& path, RunningOptions& options);

// Copies the record the cursor stands on into the running values; empty fields keep the defaults.
void LoadOptions(const Table& table, RunningOptions& options);

// Stores the running values (not the window place) and writes the table at once.
bool SaveOptions(Table& table, const RunningOptions& options, const QDateTime& now);

// Stores the window place and the link-strip flag; the file follows when the table closes.
void SaveWindowOptions(Table& table, const RunningOptions& options);

} // namespace orvane::store
