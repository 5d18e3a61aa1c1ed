/*
 * Times the History panel's reload of its tree on a fixture history of 1 000 or 100 000 visits,
 * with the panel shown at 350×600 so its view really lays out the rows it gets.
 */
#include "history/ui/HistoryPanel.h"

#include "HistoryFixture.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// Answers no to every question and drops every warning, so no dialog can stop the timed loop.
class SilentPrompter final : public Prompter
{
public:
    bool askYesNo(const QString&) override { return false; }
    void warn(const QString&) override {}
};

// The whole History panel rebuild as selecting the panel runs it: walk, model, expand every group.
void LoadHistoryPanel(benchmark::State& bench)
{
    orvane::bench::OpenedHistory opened(int(bench.range(0)));
    SilentPrompter prompter;
    history::ui::HistoryPanel panel([&opened]() -> store::Table& { return opened.table; }, prompter,
                                    [](const QString&, const std::optional<QString>&) {});
    panel.resize(350, 600);
    panel.show();
    for (auto _ : bench) {
        panel.loadTree(QStringLiteral("D"));
        // Lets the shown panel handle the events the reload posted, so their cost counts in each
        // iteration.
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(LoadHistoryPanel)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv)
{
    // Offscreen only when no platform is named, so a caller can still run it on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
