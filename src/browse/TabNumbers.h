#pragma once

#include <functional>

namespace orvane::browse {

// Browsers are numbered 1 to 50; number 0 is never used.
inline constexpr int kMaxTabs = 50;

// The number of a new tab: lastTabNumber + 1, or + 2 when that is taken. When that is taken too or would pass
// 50, the lowest free number is used and lastTabNumber is kept at least at the number of open tabs. Answers
// 0, leaving lastTabNumber as it was, when all 50 numbers are in use.
int numberForNewTab(int& lastTabNumber, int openTabs, const std::function<bool(int)>& taken);

// What Close leaves behind: the counters lowered, the position of the tab to make active, and
// whether the background picture is to be shown.
struct AfterClose
{
    int activePosition;
    bool showBackground;
};
AfterClose afterClose(int& activeTabIndex, int& lastTabNumber, int tabsLeft);

} // namespace orvane::browse
