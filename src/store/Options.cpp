/*
 * Maps the single options record of Options.cds to RunningOptions and back. Field numbers are
 * fixed column positions, and the start pages and to-addresses take consecutive fields from
 * StrtURL1 and ToEMail1. Loading overwrites a running value only when the stored one is non-blank
 * or non-null, so the defaults survive empty fields. saveOptions stores everything except the
 * window place and writes the file. saveWindowOptions stores the window place and the link-strip
 * flag but only posts them.
 */
#include "store/Options.h"

namespace orvane::store {
namespace {

// The start pages take fields 3 to 7 and the to-addresses fields 9 to 18, through the loops below.
enum OptionField
{
    Style = 1,
    DownloadPath = 2,
    StrtURL1 = 3,
    FromEMail = 8,
    ToEMail1 = 9,
    DispWebPages = 19,
    AutoFillEMail = 20,
    DispToolBar = 21,
    UserName = 22,
    WinLeft = 23,
    WinTop = 24,
    WinWidth = 25,
    WinHeight = 26,
    BackgroundPicture = 27,
    LastUpdated = 28,
};

void loadText(const Table& table, int field, QString& running)
{
    // Text that is blank or only spaces keeps the running value; text that is kept has been
    // trimmed.
    const QString trimmed = table.field(field).toString().trimmed();
    if (!trimmed.isEmpty())
        running = trimmed;
}

template <typename T> void loadValue(const Table& table, int field, T& running)
{
    const QVariant v = table.field(field);
    // A null field keeps the running value; otherwise QVariant converts the value to T.
    if (!v.isNull())
        running = v.value<T>();
}

// Edits the stored record, or appends the first one.
void editOrAppend(Table& table)
{
    // Only the record the cursor stands on is edited; when the table is empty, the first record is
    // appended.
    if (table.recordCount() > 0)
        table.edit();
    else
        table.append();
}

} // namespace

void setDefaultOptions(RunningOptions& options)
{
    // The download folder is saved across the reset, so only the other values return to their
    // initialisers.
    const QString downloads = options.downloadFolder;
    options = RunningOptions{};
    options.downloadFolder = downloads;
}

OpenReport openOptions(Table& table, const QString& path, RunningOptions& options)
{
    table.setFileName(path);
    const OpenReport report = table.open();
    // Nothing is loaded unless the report says the file was read. Ordering by ID lets first() land
    // on the lowest ID.
    if (fileWasRead(report)) {
        table.setIndexFieldNames(QStringLiteral("ID"));
        table.first();
        if (table.recordCount() > 0)
            loadOptions(table, options);
    }
    return report;
}

void loadOptions(const Table& table, RunningOptions& options)
{
    loadText(table, Style, options.styleName);
    loadText(table, DownloadPath, options.downloadFolder);
    // Indexes 0 to 4 read fields 3 to 7.
    for (int i = 0; i < int(options.startPages.size()); ++i)
        loadText(table, StrtURL1 + i, options.startPages[size_t(i)]);
    loadText(table, FromEMail, options.fromAddress);
    for (int i = 0; i < int(options.toAddresses.size()); ++i)
        loadText(table, ToEMail1 + i, options.toAddresses[size_t(i)]);
    loadText(table, UserName, options.userName);
    loadText(table, BackgroundPicture, options.backgroundPicture);
    loadValue(table, DispWebPages, options.showStartPages);
    loadValue(table, AutoFillEMail, options.autoFillTo);
    loadValue(table, DispToolBar, options.showLinkStrip);
    loadValue(table, WinLeft, options.windowLeft);
    loadValue(table, WinTop, options.windowTop);
    loadValue(table, WinWidth, options.windowWidth);
    loadValue(table, WinHeight, options.windowHeight);
}

Result<void> saveOptions(Table& table, const RunningOptions& options, const QDateTime& now)
{
    editOrAppend(table);
    table.setField(Style, options.styleName);
    table.setField(DownloadPath, options.downloadFolder);
    for (int i = 0; i < int(options.startPages.size()); ++i)
        table.setField(StrtURL1 + i, options.startPages[size_t(i)]);
    table.setField(FromEMail, options.fromAddress);
    for (int i = 0; i < int(options.toAddresses.size()); ++i)
        table.setField(ToEMail1 + i, options.toAddresses[size_t(i)]);
    table.setField(DispWebPages, options.showStartPages);
    table.setField(AutoFillEMail, options.autoFillTo);
    table.setField(DispToolBar, options.showLinkStrip);
    table.setField(UserName, options.userName);
    table.setField(BackgroundPicture, options.backgroundPicture);
    // Each full save stamps the record with the time passed in.
    table.setField(LastUpdated, now);
    table.post();
    // The window fields are not set here, so they keep whatever saveWindowOptions last posted.
    return table.writeToFile();
}

void saveWindowOptions(Table& table, const RunningOptions& options)
{
    editOrAppend(table);
    table.setField(DispToolBar, options.showLinkStrip);
    table.setField(WinLeft, options.windowLeft);
    table.setField(WinTop, options.windowTop);
    table.setField(WinWidth, options.windowWidth);
    table.setField(WinHeight, options.windowHeight);
    // Nothing is written here; the change reaches the file only when the table is written later.
    table.post();
}

} // namespace orvane::store
