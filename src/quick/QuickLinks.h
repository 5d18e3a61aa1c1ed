#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace orvane::quick {

enum ThumbField
{
    ThumbID = 0,
    ThumbName = 1,
    ThumbURL = 2,
    ThumbImage = 3,
    ThumbDateCreated = 4
};
enum LinkField
{
    LinkID = 0,
    LinkName = 1,
    LinkURL = 2,
    LinkDateCreated = 3
};

// A stored thumbnail or toolbar link as its panel shows it.
struct QuickItem
{
    int number = 0; // the record's ID; 0 for a thumbnail whose address was stored already
    QString name;
    QString address;
    QByteArray picture; // PNG bytes; thumbnails only
};

// Opens Thumbs.cds or Toolbar.cds: puts the stored items into `items` in the order they were added, then
// orders the table by "URL".
store::OpenReport openThumbs(store::Table& thumbs, const QString& path, std::vector<QuickItem>& items);
store::OpenReport openLinks(store::Table& toolbar, const QString& path, std::vector<QuickItem>& items);

// Stores a thumbnail unless its address is stored already (then answers 0); writes the table at once and
// answers the new record's number, or why it could not be written.
Result<int> addThumbRecord(store::Table& thumbs, const QString& name, const QString& address,
                           const QByteArray& png, const QDateTime& now);

// Adds a toolbar link (several may share an address) and writes the table at once.
Result<void> addLinkRecord(store::Table& toolbar, const QString& name, const QString& address,
                           const QDateTime& now);

// Deletes one record with this address; the file follows when the table is written or closed.
bool deleteByAddress(store::Table& table, const QString& address);

} // namespace orvane::quick
