/*
 * Loads and edits the thumbnail and toolbar-link tables behind the quick panels. Both open
 * functions share one helper, which copies every record into QuickItems in the order it reads them
 * and then switches the table's index to the "URL" field. Thumbnails are kept unique by address,
 * while links may repeat an address. Both add functions write the file at once, but
 * deleteByAddress leaves the write to the caller.
 */
#include "quick/QuickLinks.h"

#include "store/TableOpening.h"

namespace orvane::quick {

namespace {

// Opens the table, reads its records in the order they were added, then orders it by address.
store::OpenReport openInAddedOrder(store::Table& table, const QString& path, std::vector<QuickItem>& items,
                                   int nameField, int urlField, int pictureField)
{
    const store::OpenReport report = store::openTable(table, path, QString(), store::IndexWhen::Always);
    items.clear();
    // The records are read before the index changes, so `items` keeps their stored order. Field 0
    // is the ID in both layouts, and a negative pictureField gives empty bytes, which is how links
    // are read.
    for (table.first(); !table.eof(); table.next())
        items.push_back({table.field(0).toInt(), table.field(nameField).toString(),
                         table.field(urlField).toString(),
                         pictureField < 0 ? QByteArray() : table.field(pictureField).toByteArray()});
    // From here on the cursor and locate work on the URL order, starting at the first record by
    // address.
    table.setIndexFieldNames(QStringLiteral("URL"));
    table.first();
    return report;
}

} // namespace

store::OpenReport openThumbs(store::Table& thumbs, const QString& path, std::vector<QuickItem>& items)
{
    return openInAddedOrder(thumbs, path, items, ThumbName, ThumbURL, ThumbImage);
}

store::OpenReport openLinks(store::Table& toolbar, const QString& path, std::vector<QuickItem>& items)
{
    return openInAddedOrder(toolbar, path, items, LinkName, LinkURL, -1);
}

Result<int> addThumbRecord(store::Table& thumbs, const QString& name, const QString& address,
                           const QByteArray& png, const QDateTime& now)
{
    // A duplicate address answers 0 without touching the table or the file, so callers take 0 to
    // mean "already stored".
    if (thumbs.locate(QStringLiteral("URL"), {address}))
        return 0;
    thumbs.append();
    thumbs.setField(ThumbName, name);
    thumbs.setField(ThumbURL, address);
    thumbs.setField(ThumbImage, png);
    thumbs.setField(ThumbDateCreated, now);
    thumbs.post();
    // The ID is read after post, from the record just posted, and it is answered only if the write
    // then succeeds.
    const int number = thumbs.field(ThumbID).toInt();
    if (const Result<void> written = thumbs.writeToFile(); !written)
        return Failure{written.error()};
    return number;
}

Result<void> addLinkRecord(store::Table& toolbar, const QString& name, const QString& address,
                           const QDateTime& now)
{
    toolbar.append();
    toolbar.setField(LinkName, name);
    toolbar.setField(LinkURL, address);
    toolbar.setField(LinkDateCreated, now);
    toolbar.post();
    return toolbar.writeToFile();
}

bool deleteByAddress(store::Table& table, const QString& address)
{
    // remove is tried only when locate found the address. When several links share an address,
    // only the one locate lands on is deleted.
    return table.locate(QStringLiteral("URL"), {address}) && table.remove();
}

} // namespace orvane::quick
