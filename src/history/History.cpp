#include "history/History.h"

#include "browse/AddressRules.h"
#include "store/TableOpening.h"

namespace orvane::history {

QString FlopDate(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QString::number(d.year()) + QStringLiteral("%1%2%3%4%5")
                                           .arg(d.month(), 2, 10, QLatin1Char('0'))
                                           .arg(d.day(), 2, 10, QLatin1Char('0'))
                                           .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                           .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                           .arg(t.second(), 2, 10, QLatin1Char('0'));
}

store::OpenReport OpenHistory(store::Table& history, const app::AppState& state)
{
    return store::openTable(history,
                            store::tablePath(state.folders.ROOTPATH, state.FILE_DELIM, history.layout()),
                            QStringLiteral("DateCreated"), store::IndexWhen::OnlyWhenFileExisted);
}

bool AddHistoryRecord(store::Table& history, app::AppState& state, const QDateTime& now)
{
    state.CURWIN_URLSRCH = browse::CreateSearchUrl(state.CURWIN_URL, state.CURWIN_URLSRCH);
    history.append();
    history.setField(URLName, state.CURWIN_URLNAME);
    history.setField(URL, state.CURWIN_URL);
    history.setField(SrchUrl, state.CURWIN_URLSRCH);
    history.setField(DateCreated, FlopDate(now));
    history.post();
    return history.writeToFile();
}

void offerHistoryTrim(store::Table& history, app::Prompter& prompter)
{
    if (history.recordCount() <= kHistoryCapacity)
        return;
    if (!prompter.askYesNo(
            QStringLiteral("The History File is getting Full. Do You want to Delete the ealiest "
                           "1000 Records from the History File?")))
        return;
    history.first();
    for (int deleted = 0; deleted < kHistoryTrim && history.recordCount() > 0; ++deleted)
        history.remove();
}

} // namespace orvane::history
