/*
 * Builds and sends what a sender offers: text payloads, and the two exchange files rebuilt from
 * the checked bookmark folders and lists. Each fill function deletes any earlier file at the path,
 * creates a fresh exchange table there, appends the filtered rows of its source table, and answers
 * the result of closing it. Streams go to the selected device through the tethering manager, with
 * one connect, send and disconnect for each stream.
 */
#include "exchange/Payloads.h"

#include "base/Log.h"
#include "base/Text.h"
#include "exchange/Tethering.h"
#include "favorites/Bookmarks.h"
#include "lists/Lists.h"
#include "store/TableLayout.h"

#include <QFile>

namespace orvane::exchange {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// An exchange table bound to a new, empty file at `path`.
Result<void> startExchangeFile(store::Table& exchange, const QString& path)
{
    // A missing file is fine; only a file that exists and cannot be deleted stops the build.
    if (QFile::exists(path) && !QFile::remove(path)) {
        qCWarning(logExchange).noquote() << path << "could not be removed to be written anew";
        return Failure{QStringLiteral("%1 could not be replaced").arg(path)};
    }
    exchange.setFileName(path);
    exchange.create();
    return {};
}

template <typename Row> void forEachFiltered(store::Table& table, const store::TableFilter& filter, Row row)
{
    // The filter is cleared afterwards rather than restored, so any filter the table had before is
    // lost too.
    table.setFilter(filter);
    for (table.first(); !table.eof(); table.next())
        row();
    table.setFilter({});
}

} // namespace

QByteArray textPayload(const QStringList& lines)
{
    // Example: lines "a" and "b" give "a\r\nb\r\n"; an empty list gives no bytes.
    QString text;
    for (const QString& line : lines)
        text += line + kLineEnd;
    return text.toUtf8();
}

favorites::BookmarkFolderRef folderOfEntry(const QString& entry)
{
    const qsizetype at = entry.indexOf(u'\\');
    if (at < 0)
        return {QString(), trimmedText(entry)};
    return {entry.left(at), trimmedText(entry.mid(at + 1))};
}

QString exchangeFilePath(const SharedState& state, const store::TableLayout& layout)
{
    // Plain concatenation, with no check that the folder or the file exists.
    return state.folders.workingFolder + state.separator + layout.fileName;
}

Result<void> fillTranBookMrks(const QString& path, store::Table& bookmarks, const QStringList& checkedFolders)
{
    store::Table exchange(store::layouts::tranBookMrks());
    if (Result<void> started = startExchangeFile(exchange, path); !started)
        return started;
    // Copies a source field given by index into the exchange field found by its name in the
    // exchange layout.
    const auto copy = [&](int from, const QString& to) {
        exchange.setField(exchange.layout().fieldIndex(to), bookmarks.field(from));
    };
    // An entry checked twice has its bookmarks appended twice.
    for (const QString& entry : checkedFolders) {
        const favorites::BookmarkFolderRef folder = folderOfEntry(entry);
        forEachFiltered(
            bookmarks,
            {{QStringLiteral("ParentFldr"), folder.parent}, {QStringLiteral("Folder"), folder.folder}}, [&] {
                exchange.append();
                copy(favorites::BookmarkParent, QStringLiteral("ParentFldr"));
                copy(favorites::BookmarkFolder, QStringLiteral("Folder"));
                copy(favorites::BookmarkName, QStringLiteral("URLName"));
                copy(favorites::BookmarkURL, QStringLiteral("URL"));
                exchange.post();
            });
    }
    return exchange.close();
}

Result<void> fillTranLists(const QString& path, store::Table& lists, store::Table& sites,
                           const QStringList& checkedLists)
{
    store::Table exchange(store::layouts::tranLists());
    if (Result<void> started = startExchangeFile(exchange, path); !started)
        return started;
    const store::TableLayout& layout = exchange.layout();
    for (const QString& entry : checkedLists) {
        const QString name = trimmedText(entry);
        // A list found by name gives its description, which is copied onto every site row of that
        // list.
        const QVariant description = lists.locate(QStringLiteral("ListName"), {name})
                                         ? lists.field(lists::ListDesc)
                                         : QVariant(QStringLiteral(" "));
        forEachFiltered(sites, {{QStringLiteral("ListName"), name}}, [&] {
            exchange.append();
            exchange.setField(layout.fieldIndex(u"ListName"), sites.field(lists::SiteListName));
            exchange.setField(layout.fieldIndex(u"ListDesc"), description);
            exchange.setField(layout.fieldIndex(u"URL"), sites.field(lists::SiteURL));
            exchange.post();
        });
    }
    return exchange.close();
}

bool sendToSelected(Tethering& tethering, const QString& description, const QByteArray& bytes)
{
    if (tethering.devices().isEmpty())
        return false;
    // With no selection, the first device is selected and stays selected after the send.
    if (tethering.selectedIndex() < 0)
        tethering.select(0);
    // The device is copied before the manager's calls are made.
    const ProfileInfo device = *tethering.selectedDevice();
    TetheringManager& manager = tethering.manager();
    manager.connectProfile(device);
    manager.sendStream(device, description, bytes);
    manager.disconnectProfile(device);
    return true;
}

bool sendTranFiles(Tethering& tethering, const SharedState& state)
{
    if (tethering.devices().isEmpty())
        return false;
    // The bookmark file goes before the lists file; a file that does not open is skipped, and true
    // is still answered.
    for (const store::TableLayout* layout : {&store::layouts::tranBookMrks(), &store::layouts::tranLists()}) {
        QFile file(exchangeFilePath(state, *layout));
        if (file.open(QIODevice::ReadOnly))
            sendToSelected(tethering, kFileDescription + layout->fileName, file.readAll());
    }
    return true;
}

} // namespace orvane::exchange
