#include "app/StartUp.h"
#include "history/History.h"
#include "history/HistoryTree.h"

#include "HistoryFixture.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace orvane;

namespace {

// Recording one visit into a history that already holds `range(0)` visits, as a finished page load does.
void RecordVisit(benchmark::State& bench)
{
    bench::OpenedHistory opened(int(bench.range(0)));
    const history::Visit visit{QStringLiteral("https://www.news.com/today"), QStringLiteral("News")};
    QString searchUrl;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : bench)
        benchmark::DoNotOptimize(history::recordVisit(opened.table, visit, searchUrl, now));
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
    const QString typed = QStringLiteral("Page 1x");
    for (auto _ : bench)
        benchmark::DoNotOptimize(history::matchHistoryName(tree, typed));
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// What a history read whole costs in memory, per visit, held as the table and as the History panel's tree.
void HistoryBytesPerVisit(benchmark::State& bench)
{
    const auto visits = double(bench.range(0));
    QTemporaryDir dir;
    SharedState state;
    app::prepareState(state, dir.path(), PathStyle::linuxStyle());
    bench::writeHistoryFixture(state, int(bench.range(0)));
    for (auto _ : bench) {
        const size_t empty = heapInUse();
        store::Table table(store::layouts::history());
        bench::must(history::openHistory(table, state));
        const size_t read = heapInUse();
        const history::HistoryTree tree = history::buildHistoryTree(table, QStringLiteral("D"));
        bench.counters["table_bytes_per_visit"] = double(read - empty) / visits;
        bench.counters["tree_bytes_per_visit"] = double(heapInUse() - read) / visits;
    }
}

} // namespace

BENCHMARK(HistoryBytesPerVisit)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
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
