#include "browse/TabNumbers.h"

#include <algorithm>

namespace orvane::browse {

int numberForNewTab(int& WKCOUNT, int openTabs, const std::function<bool(int)>& taken)
{
    int n = WKCOUNT + 1;
    if (taken(n))
        ++n;
    if (n <= kMaxTabs && !taken(n)) {
        WKCOUNT = n;
        return n;
    }
    for (int free = 1; free <= kMaxTabs; ++free) {
        if (!taken(free)) {
            // Close counts WKCOUNT down once per tab; it must not reach 0 while tabs are open.
            WKCOUNT = std::max(free, openTabs + 1);
            return free;
        }
    }
    return 0;
}

AfterClose afterClose(int& WKTABINDX, int& WKCOUNT, int tabsLeft)
{
    if (WKTABINDX > 0)
        --WKTABINDX;
    --WKCOUNT;
    // A skipped number leaves WKCOUNT above the number of tabs, so the last tab closed can leave it
    // above 0; the background picture is due all the same once no tab is left.
    bool showBackground = tabsLeft == 0;
    if (WKCOUNT <= 0) {
        WKCOUNT = 0;
        showBackground = true;
    }
    return {WKTABINDX <= 0 ? 0 : WKTABINDX - 1, showBackground};
}

} // namespace orvane::browse
