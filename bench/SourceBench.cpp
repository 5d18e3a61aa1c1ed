#include "browse/ui/SourceEditor.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace orvane;

namespace {

// A page of about `megabytes` MB: rows of a table, and lines of a megabyte each as minified pages have.
QString largePage(int megabytes)
{
    QString page;
    page.reserve(qsizetype(megabytes) * 1'100'000);
    for (int mb = 0; mb < megabytes; ++mb) {
        for (int row = 0; row < 5000; ++row)
            page += QStringLiteral("<tr><td class=\"n\">%1</td><td><a href=\"/r/%1\">row</a></td></tr>\n")
                        .arg(row);
        for (int piece = 0; piece < 4000; ++piece)
            page += QStringLiteral("<span id=\"s%1\">x</span><!-- c -->").arg(piece);
        page += u'\n';
    }
    return page;
}

// A large page put into the source editor as the window does it, a batch per turn of the event loop.
// The time is how long the whole page takes to appear; "longest_step_ms" is the longest the window went
// without answering the user meanwhile.
void FillSourceEditor(benchmark::State& bench)
{
    const QString page = largePage(int(bench.range(0)));
    browse::ui::SourceEditor editor;
    editor.resize(640, 480);
    editor.show();
    qint64 longestStep = 0;
    for (auto _ : bench) {
        QElapsedTimer step;
        step.start();
        editor.showSource(page);
        longestStep = std::max(longestStep, step.elapsed());
        while (editor.isFilling()) {
            step.restart();
            QApplication::processEvents();
            longestStep = std::max(longestStep, step.elapsed());
        }
    }
    bench.counters["longest_step_ms"] = double(longestStep);
}

} // namespace

BENCHMARK(FillSourceEditor)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
