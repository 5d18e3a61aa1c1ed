#include "app/StartUp.h"
#include "history/History.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// Recording one visit into a history that already holds `range(0)` visits, as a finished page load does.
void RecordVisit(benchmark::State& bench)
{
    QTemporaryDir dir;
    app::AppState state;
    app::prepareState(state, dir.path(), app::PathStyle::linuxStyle());
    {
        store::Table seed(store::layouts::history());
        history::OpenHistory(seed, state);
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        for (int i = 0; i < bench.range(0); ++i) {
            seed.append();
            seed.setField(history::URLName, QStringLiteral("Page %1").arg(i));
            seed.setField(history::URL, QStringLiteral("https://www.example.com/articles/%1").arg(i));
            seed.setField(history::SrchUrl, QStringLiteral(".example.com/articles/%1").arg(i));
            seed.setField(history::DateCreated, history::FlopDate(start.addSecs(i)));
            seed.post();
        }
        seed.close();
    }
    store::Table table(store::layouts::history());
    history::OpenHistory(table, state);
    state.CURWIN_URLNAME = QStringLiteral("News");
    state.CURWIN_URL = QStringLiteral("https://www.news.com/today");
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : bench)
        benchmark::DoNotOptimize(history::AddHistoryRecord(table, state, now));
}

} // namespace

BENCHMARK(RecordVisit)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
