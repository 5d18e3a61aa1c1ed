#include "app/StartUp.h"
#include "history/History.h"
#include "history/HistoryTree.h"

#include "HistoryFixture.h"

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// Recording one visit into a history that already holds `range(0)` visits, as a finished page load does.
void RecordVisit(benchmark::State& bench)
{
    bench::OpenedHistory opened(int(bench.range(0)));
    opened.state.currentPage.name = QStringLiteral("News");
    opened.state.currentPage.url = QStringLiteral("https://www.news.com/today");
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : bench)
        benchmark::DoNotOptimize(history::recordVisit(opened.table, opened.state, now));
}

// The History panel's content in the day view, and its item model.
void BuildHistoryTree(benchmark::State& bench)
{
    bench::OpenedHistory opened(int(bench.range(0)));
    history::HistoryTreeModel model;
    for (auto _ : bench)
        model.setTree(history::buildHistoryTree(opened.table, QStringLiteral("D")));
}

// One key of the type-ahead: the search of every group for the typed text (a near miss, the worst case).
void TypeAheadKey(benchmark::State& bench)
{
    bench::OpenedHistory opened(int(bench.range(0)));
    const history::HistoryTree tree = history::buildHistoryTree(opened.table, QStringLiteral("D"));
    for (auto _ : bench) {
        QString typed = QStringLiteral("Page 1");
        benchmark::DoNotOptimize(
            history::typeAhead(typed, Qt::Key_X, {}, QStringLiteral("x"), QString(), tree));
    }
}

} // namespace

BENCHMARK(BuildHistoryTree)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(TypeAheadKey)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(RecordVisit)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
