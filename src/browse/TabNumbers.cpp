#include "browse/TabNumbers.h"

#include <algorithm>

namespace orvane::browse {

int numberForNewTab(int& lastTabNumber, int openTabs, const std::function<bool(int)>& taken)
{
    int n = lastTabNumber + 1;
    if (taken(n))
        ++n;
    if (n <= kMaxTabs && !taken(n)) {
        lastTabNumber = n;
        return n;
    }
    for (int free = 1; free <= kMaxTabs; ++free) {
        if (!taken(free)) {
            // Close counts lastTabNumber down once per tab; it must not reach 0 while tabs are open.
            lastTabNumber = std::max(free, openTabs + 1);
            return free;
        }
    }
    return 0;
}

AfterClose afterClose(int& activeTabIndex, int& lastTabNumber, int tabsLeft)
{
    if (activeTabIndex > 0)
        --activeTabIndex;
    --lastTabNumber;
    // A skipped number leaves lastTabNumber above the number of tabs, so the last tab closed can leave it
    // above 0; the background picture is due all the same once no tab is left.
    bool showBackground = tabsLeft == 0;
    if (lastTabNumber <= 0) {
        lastTabNumber = 0;
        showBackground = true;
    }
    return {activeTabIndex <= 0 ? 0 : activeTabIndex - 1, showBackground};
}

} // namespace orvane::browse
