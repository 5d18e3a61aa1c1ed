#include "store/Options.h"

namespace orvane::store {
namespace {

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
    const QString trimmed = table.field(field).toString().trimmed();
    if (!trimmed.isEmpty())
        running = trimmed;
}

template <typename T> void loadValue(const Table& table, int field, T& running)
{
    const QVariant v = table.field(field);
    if (!v.isNull())
        running = v.value<T>();
}

// Edits the stored record, or appends the first one.
void editOrAppend(Table& table)
{
    if (table.recordCount() > 0)
        table.edit();
    else
        table.append();
}

} // namespace

void SetDefaultOptions(RunningOptions& options)
{
    const QString downloads = options.DOWNLOAD_FOLDER;
    options = RunningOptions{};
    options.DOWNLOAD_FOLDER = downloads;
}

OpenReport OpenOptions(Table& table, const QString& path, RunningOptions& options)
{
    table.setFileName(path);
    const OpenReport report = table.open();
    if (report.outcome == OpenReport::Outcome::Opened) {
        table.setIndexFieldNames(QStringLiteral("ID"));
        table.first();
        if (table.recordCount() > 0)
            LoadOptions(table, options);
    }
    return report;
}

void LoadOptions(const Table& table, RunningOptions& options)
{
    loadText(table, Style, options.STYLE_NAME);
    loadText(table, DownloadPath, options.DOWNLOAD_FOLDER);
    for (int i = 0; i < int(options.STRTURL.size()); ++i)
        loadText(table, StrtURL1 + i, options.STRTURL[size_t(i)]);
    loadText(table, FromEMail, options.FROM_EMAIL);
    for (int i = 0; i < int(options.TOEMAIL.size()); ++i)
        loadText(table, ToEMail1 + i, options.TOEMAIL[size_t(i)]);
    loadText(table, UserName, options.IPUSER_NAME);
    loadText(table, BackgroundPicture, options.BACKGRD_PICTURE);
    loadValue(table, DispWebPages, options.DSPWEBPAGES_FLG);
    loadValue(table, AutoFillEMail, options.AUTOFILLTOEMAIL_FLG);
    loadValue(table, DispToolBar, options.DISPTOOLBAR2_FLG);
    loadValue(table, WinLeft, options.WINLEFT);
    loadValue(table, WinTop, options.WINTOP);
    loadValue(table, WinWidth, options.WINWIDTH);
    loadValue(table, WinHeight, options.WINHEIGHT);
}

bool SaveOptions(Table& table, const RunningOptions& options, const QDateTime& now)
{
    editOrAppend(table);
    table.setField(Style, options.STYLE_NAME);
    table.setField(DownloadPath, options.DOWNLOAD_FOLDER);
    for (int i = 0; i < int(options.STRTURL.size()); ++i)
        table.setField(StrtURL1 + i, options.STRTURL[size_t(i)]);
    table.setField(FromEMail, options.FROM_EMAIL);
    for (int i = 0; i < int(options.TOEMAIL.size()); ++i)
        table.setField(ToEMail1 + i, options.TOEMAIL[size_t(i)]);
    table.setField(DispWebPages, options.DSPWEBPAGES_FLG);
    table.setField(AutoFillEMail, options.AUTOFILLTOEMAIL_FLG);
    table.setField(DispToolBar, options.DISPTOOLBAR2_FLG);
    table.setField(UserName, options.IPUSER_NAME);
    table.setField(BackgroundPicture, options.BACKGRD_PICTURE);
    table.setField(LastUpdated, now);
    table.post();
    return table.writeToFile();
}

void SaveWindowOptions(Table& table, const RunningOptions& options)
{
    editOrAppend(table);
    table.setField(DispToolBar, options.DISPTOOLBAR2_FLG);
    table.setField(WinLeft, options.WINLEFT);
    table.setField(WinTop, options.WINTOP);
    table.setField(WinWidth, options.WINWIDTH);
    table.setField(WinHeight, options.WINHEIGHT);
    table.post();
}

} // namespace orvane::store
