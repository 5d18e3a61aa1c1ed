#pragma once

#include "Must.h"
#include "app/StartUp.h"
#include "history/History.h"

#include <QTemporaryDir>

namespace orvane::bench {

// A history of `visits` visits, about a hundred a day, over 977 sites with names like "Page 12 - Site 5".
inline void writeHistoryFixture(const SharedState& state, int visits)
{
    store::Table seed(store::layouts::history());
    must(history::openHistory(seed, state));
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < visits; ++i) {
        const int site = i % 977;
        seed.append();
        seed.setField(history::URLName, QStringLiteral("Page %1 - Site %2").arg(i).arg(site));
        seed.setField(history::URL, QStringLiteral("https://www.site%1.com/articles/%2").arg(site).arg(i));
        seed.setField(history::SrchUrl, QStringLiteral(".site%1.com/articles/%2").arg(site).arg(i));
        seed.setField(history::DateCreated, history::timeStamp(start.addSecs(i * 864)));
        seed.post();
    }
    must(seed.close());
}

// A working folder whose History.cds holds `visits` visits, opened as the program opens it.
struct OpenedHistory
{
    explicit OpenedHistory(int visits)
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        writeHistoryFixture(state, visits);
        must(history::openHistory(table, state));
    }

    QTemporaryDir dir;
    SharedState state;
    store::Table table{store::layouts::history()};
};

} // namespace orvane::bench
