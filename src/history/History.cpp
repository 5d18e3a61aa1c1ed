/*
 * Records visited pages in the history table and offers to trim it. searchUrlOf reduces an address
 * to its search form, timeStamp formats the visit time, and recordVisit or appendVisit add a row
 * with name, address, search form and time. The search form passes from one call to the next
 * through the caller's string.
 */
#include "history/History.h"

#include "base/Text.h"
#include "store/TableOpening.h"

namespace orvane::history {

namespace {

QString dropLeading(const QString& s, const QString& prefix)
{
    return s.startsWith(prefix) ? trimmedText(QStringView(s).mid(prefix.size())) : s;
}

} // namespace

QString searchUrlOf(const QString& url, const QString& previous)
{
    QString s = previous;
    if (url.left(5) == QStringLiteral("https"))
        s = trimmedText(QStringView(url).mid(5));
    else if (url.left(4) == QStringLiteral("http"))
        s = trimmedText(QStringView(url).mid(4));
    // Each prefix is dropped at most once, in this fixed order, with blanks trimmed after each
    // drop.
    s = dropLeading(s, QStringLiteral(":"));
    s = dropLeading(s, QStringLiteral("/"));
    s = dropLeading(s, QStringLiteral("/"));
    s = dropLeading(s, QStringLiteral("."));
    return dropLeading(s, QStringLiteral("www"));
}

QString timeStamp(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // The year is not padded; every other part is two digits, so month 3 becomes "03".
    return QString::number(d.year()) + QStringLiteral("%1%2%3%4%5")
                                           .arg(d.month(), 2, 10, QLatin1Char('0'))
                                           .arg(d.day(), 2, 10, QLatin1Char('0'))
                                           .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                           .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                           .arg(t.second(), 2, 10, QLatin1Char('0'));
}

store::OpenReport openHistory(store::Table& history, const SharedState& state)
{
    return store::openTable(history,
                            store::tablePath(state.folders.workingFolder, state.separator, history.layout()),
                            QStringLiteral("DateCreated"), store::IndexWhen::OnlyWhenFileExisted);
}

Result<void> recordVisit(store::Table& history, const Visit& visit, QString& searchUrl, const QDateTime& now)
{
    searchUrl = searchUrlOf(visit.url, searchUrl);
    // append, the field sets and post make one new record; writeToFile then saves the table, and
    // its result is the caller's.
    history.append();
    history.setField(URLName, visit.name);
    history.setField(URL, visit.url);
    history.setField(SrchUrl, searchUrl);
    history.setField(DateCreated, timeStamp(now));
    history.post();
    return history.writeToFile();
}

Result<bool> appendVisit(store::Table& history, const Visit& visit, QString& searchUrl, const QDateTime& now)
{
    // One value per layout field, by position, so the HistoryField numbers must match the layout's
    // field order; ID stays null.
    QVariantList values(qsizetype(history.layout().fields.size()));
    values[URLName] = visit.name;
    values[URL] = visit.url;
    values[SrchUrl] = searchUrlOf(visit.url, searchUrl);
    values[DateCreated] = timeStamp(now);
    const Result<bool> added = history.appendUnread(values);
    // searchUrl moves on only when the row was written; on false or an error the caller's previous
    // search form stays for recording through the opened table.
    if (added && *added)
        searchUrl = values[SrchUrl].toString();
    return added;
}

void offerHistoryTrim(store::Table& history, Prompter& prompter)
{
    // Nothing is asked at or below 2000 records.
    if (history.recordCount() <= kHistoryCapacity)
        return;
    if (!prompter.askYesNo(
            QStringLiteral("The History File is getting Full. Do You want to Delete the ealiest "
                           "1000 Records from the History File?")))
        return;
    history.first();
    // Removal starts at the first record and stops early if the table empties.
    for (int deleted = 0; deleted < kHistoryTrim && history.recordCount() > 0; ++deleted)
        history.remove();
}

} // namespace orvane::history
