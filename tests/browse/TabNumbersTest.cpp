#include "browse/TabNumbers.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvane::browse;

namespace {

// Tabs by number, in position order, with the counters the main window keeps.
struct Tabs
{
    std::vector<int> numbers;
    int lastTabNumber = 0;
    int activeTabIndex = 0;
    int active = -1;

    int open()
    {
        const std::set<int> used(numbers.begin(), numbers.end());
        const int n =
            numberForNewTab(lastTabNumber, int(numbers.size()), [&](int k) { return used.count(k) > 0; });
        if (n == 0)
            return 0;
        numbers.push_back(n);
        active = int(numbers.size()) - 1;
        activeTabIndex = n;
        return n;
    }

    bool closeActive()
    {
        numbers.erase(numbers.begin() + active);
        const AfterClose after = afterClose(activeTabIndex, lastTabNumber, int(numbers.size()));
        active = after.activePosition < int(numbers.size()) ? after.activePosition : 0;
        if (!numbers.empty())
            activeTabIndex = numbers[size_t(active)];
        return after.showBackground;
    }
};

TEST(TabNumbers, ClosingATabActivatesTheOneTwoPositionsBeforeItsNumber)
{
    struct Case
    {
        int close;  // position of the tab closed, among three
        int active; // position active afterwards
    };
    for (const Case c : {Case{2, 1}, Case{0, 0}, Case{1, 0}}) {
        Tabs tabs;
        for (int i = 0; i < 3; ++i)
            tabs.open();
        tabs.active = c.close;
        tabs.activeTabIndex = tabs.numbers[size_t(c.close)];
        EXPECT_FALSE(tabs.closeActive());
        EXPECT_EQ(tabs.active, c.active) << "closing position " << c.close;
    }
}

TEST(TabNumbers, ATakenNumberIsSkippedAndTheLastCloseShowsTheBackground)
{
    Tabs tabs;
    tabs.open();
    tabs.open();
    tabs.open(); // 1 2 3
    tabs.active = 0;
    tabs.activeTabIndex = 1;
    tabs.closeActive(); // 2 3, lastTabNumber 2
    EXPECT_EQ(tabs.open(), 4);
    EXPECT_EQ(tabs.lastTabNumber, 4);
    while (tabs.numbers.size() > 1)
        EXPECT_FALSE(tabs.closeActive());
    EXPECT_TRUE(tabs.closeActive());
    EXPECT_EQ(tabs.lastTabNumber, 1); // one number was skipped: the next tab will be number 2
}

TEST(TabNumbers, NeverPastFiftyAndRefusedWhenAllAreOpen)
{
    Tabs tabs;
    for (int i = 1; i <= kMaxTabs; ++i)
        ASSERT_EQ(tabs.open(), i);
    EXPECT_EQ(tabs.open(), 0);
    EXPECT_EQ(tabs.lastTabNumber, kMaxTabs);

    tabs.active = 4; // close number 5: number 50 is the newest, so the next one reuses a free number
    tabs.activeTabIndex = 5;
    tabs.closeActive();
    EXPECT_EQ(tabs.open(), 5);
    for (int n : tabs.numbers)
        EXPECT_LE(n, kMaxTabs);
    // Closing every tab still ends with the background picture, never before.
    while (tabs.numbers.size() > 1)
        EXPECT_FALSE(tabs.closeActive());
    EXPECT_TRUE(tabs.closeActive());
}

} // namespace
