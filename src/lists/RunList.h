#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace orvane::lists {

// The time box of the Run List window: its entries and their seconds.
struct RunTime
{
    const char* entry;
    int seconds;
};
inline constexpr std::array<RunTime, 13> kRunTimes{{{"15 Seconds", 15},
                                                    {"20 Seconds", 20},
                                                    {"30 Seconds", 30},
                                                    {"45 Seconds", 45},
                                                    {"60 Seconds", 60},
                                                    {"90 Seconds", 90},
                                                    {"2 Minutes", 120},
                                                    {"4 Minutes", 240},
                                                    {"6 Minutes", 360},
                                                    {"8 Minutes", 480},
                                                    {"10 Minutes", 600},
                                                    {"15 Minutes", 900},
                                                    {"20 Minutes", 1200}}};

// The schedule of a run: which site is shown, and when the run ends or starts again.
class RunList
{
public:
    static constexpr int kMaxSites = 200;

    bool running() const { return running_; }
    bool found() const { return listPosition >= 0; }
    int intervalSeconds() const { return seconds_; }

    // Starts a run of the list at `treeIndex` (-1 when none) with its sites; answers the address to open
    // at once (slot 0), or nothing when no list was found.
    std::optional<QString> start(int treeIndex, const QStringList& sites, int timeEntry);
    void stop(); // also what the end of a run without repeat does

    // A timer tick: the next address to show, or nothing when the run ended (or shows nothing).
    std::optional<QString> tick(bool repeat, int timeEntry);

    int position = 0;
    int listPosition = -1;
    int siteCount = 0;
    std::array<QString, kMaxSites + 1> sites;

private:
    void takeInterval(int timeEntry);

    bool running_ = false;
    int seconds_ = kRunTimes[0].seconds;
};

} // namespace orvane::lists
