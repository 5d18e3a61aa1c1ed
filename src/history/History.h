#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "store/Table.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace orvane::history {

enum HistoryField
{
    ID = 0,
    URLName = 1,
    URL = 2,
    SrchUrl = 3,
    DateCreated = 4
};

// The time stamp text YYYYMMDDhhmmss of a moment; fractions of a second are dropped.
QString timeStamp(const QDateTime& moment);

// Opens History.cds (empty when missing); an existing file is ordered by "DateCreated".
store::OpenReport openHistory(store::Table& history, const SharedState& state);

// The way to the history table for those who read or record visits: a long history takes a while to read,
// so the program reads it when it is first asked for rather than before the first page.
using HistoryAccess = std::function<store::Table&()>;

// The search form of an address: without scheme, colon, slashes and "www"; `previous` when the
// address does not start with "http" or "https" in lower case.
QString searchUrlOf(const QString& url, const QString& previous);

// A page as it was visited: its address and the name it was shown by.
struct Visit
{
    QString url;
    QString name;
};

// Records a visit made now and writes the table at once. `searchUrl` holds the search form of the visit
// before and becomes this one's.
Result<void> recordVisit(store::Table& history, const Visit& visit, QString& searchUrl, const QDateTime& now);
// The same for a history not read yet: the visit goes straight into its file (bound by setFileName), so a
// long history is not held in memory for the pages visited. False, with nothing written, when the file
// cannot take it that way (see Table::appendUnread): the caller opens the history and records there.
Result<bool> appendVisit(store::Table& history, const Visit& visit, QString& searchUrl, const QDateTime& now);

inline constexpr int kHistoryCapacity = 2000;
inline constexpr int kHistoryTrim = 1000;

// Over 2000 records: offers to delete the first 1000 in the table's current order.
void offerHistoryTrim(store::Table& history, Prompter& prompter);

} // namespace orvane::history
