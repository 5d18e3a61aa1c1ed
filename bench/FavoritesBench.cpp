/*
 * Times a scan for Favorites folders across users' home folders against find(1) listing the same
 * tree as directories. Both benchmarks share one temporary tree built on first use, before either
 * timed loop starts, and each reports how many folders it found as a "folders" counter.
 */
#include "favorites/FavoritesFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// Two users whose Favorites hold 10 000 folders in all, three levels deep.
const QTemporaryDir& usersTree()
{
    static const QTemporaryDir dir;
    // As a static local this lambda runs once per process, so the second benchmark reuses the tree
    // the first built; mkpath also creates every missing parent level.
    static const bool made = [] {
        for (const char* user : {"ann", "bob"})
            for (int a = 0; a < 10; ++a)
                for (int b = 0; b < 10; ++b)
                    for (int c = 0; c < 49; ++c)
                        QDir().mkpath(QStringLiteral("%1/home/%2/Favorites/Topic%3/Sub%4/Leaf%5")
                                          .arg(dir.path())
                                          .arg(QString::fromLatin1(user))
                                          .arg(a)
                                          .arg(b)
                                          .arg(c));
        return true;
    }();
    (void)made;
    return dir;
}

void ScanFavoritesFolders(benchmark::State& bench)
{
    const QString users = usersTree().filePath(QStringLiteral("home"));
    for (auto _ : bench) {
        const QStringList found = favorites::scanFavoritesFolders(users, QStringLiteral("/"), 10000);
        bench.counters["folders"] = double(found.size());
    }
}

// The same tree listed by find(1), for comparison.
void FindTypeD(benchmark::State& bench)
{
    const QString users = usersTree().filePath(QStringLiteral("home"));
    for (auto _ : bench) {
        QProcess find;
        find.start(QStringLiteral("find"), {users, QStringLiteral("-type"), QStringLiteral("d")});
        find.waitForFinished(-1);
        // find prints one line per directory, the home folder, users, Favorites, Topic and Sub
        // levels included, so this count sits above the 2×10×10×49 = 9800 leaves.
        bench.counters["folders"] = double(find.readAllStandardOutput().count('\n'));
    }
}

} // namespace

BENCHMARK(ScanFavoritesFolders)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(FindTypeD)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
