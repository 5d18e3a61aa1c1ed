/*
 * Times the program's table code on history files built by makeHistory: opening and indexing one,
 * writing a whole open table to another file, and SQLite's two structure checks run straight on
 * the same file. Each benchmark builds its file in its own temporary folder before its timed loop,
 * so building never counts.
 */
#include "Must.h"
#include "store/Table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace orvane::store;
using orvane::bench::must;

namespace {

// A history file of `rows` visits with addresses and time stamps of realistic length.
QString makeHistory(const QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("History.cds"));
    Table t(layouts::history());
    t.setFileName(path);
    t.create();
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setField(1, QStringLiteral("Page number %1 - Some Site").arg(i));
        t.setField(2, QStringLiteral("https://www.example%1.com/articles/2026/12/some-long-path?id=%2")
                          .arg(i % 977)
                          .arg(i));
        t.setField(
            3, QStringLiteral("www.example%1.com/articles/2026/12/some-long-path?id=%2").arg(i % 977).arg(i));
        // Pads 10000000 + i to eight digits, e.g. i = 5 gives "10000005" and the stamp
        // "20261210000005", so stamps rise with i.
        t.setField(4, QStringLiteral("202612%1").arg(10000000 + i, 8, 10, QLatin1Char('0')));
        t.post();
    }
    must(t.close());
    return path;
}

void openHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeHistory(dir, int(state.range(0)));
    for (auto _ : state) {
        Table t(layouts::history());
        t.setFileName(path);
        must(t.open());
        t.setIndexFieldNames(QStringLiteral("DateCreated"));
        benchmark::DoNotOptimize(t.recordCount());
        // Closing is paused out, so only opening, indexing by DateCreated and counting are timed.
        state.PauseTiming();
        must(t.close());
        state.ResumeTiming();
    }
}

void WriteHistoryWhole(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeHistory(dir, int(state.range(0)));
    Table t(layouts::history());
    t.setFileName(path);
    must(t.open());
    const QString copy = dir.filePath(QStringLiteral("Copy.cds"));
    // Every iteration writes the same open table over the same copy, so each writes it whole.
    for (auto _ : state)
        must(t.writeToFile(copy));
}

// What SQLite's two checks of a file's structure cost on a 100 000-visit history: opening runs the quick
// one (range 0); the full one (range 1) also checks every index entry against its row.
void checkStructure(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeHistory(dir, 100000);
    // The argument 1 makes either check stop at its first problem; Arg(0) picks the quick check,
    // Arg(1) the full one.
    const char* pragma = state.range(0) == 0 ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Opened read-only each time, so the timing covers opening the file as well as the check.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &check, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(check));
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
}

} // namespace

BENCHMARK(checkStructure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(openHistory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(WriteHistoryWhole)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
