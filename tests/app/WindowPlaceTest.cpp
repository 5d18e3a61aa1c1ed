/*
 * Checks that placeOnScreen keeps a stored window rectangle inside the available area, shrinking
 * and moving it, and uses the fallback size when the stored size is not positive.
 */
#include "app/WindowPlace.h"

#include <gtest/gtest.h>

using orvane::app::placeOnScreen;

TEST(WindowPlaceTest, TheWindowIsShrunkAndMovedOntoTheAvailableArea)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize fallback(1175, 646);
    struct Case
    {
        const char* what;
        QRect stored;
        QRect expected;
    };
    // For example, {5000, 4000, 800, 600} fits in size, so it is moved so that its right and
    // bottom edges meet the screen's 1600 and 1000, which gives x 800 and y 400.
    const Case cases[] = {
        {"fits as it is", {10, 10, 1175, 646}, {10, 10, 1175, 646}},
        {"huge", {0, 0, 32767, 32767}, {0, 0, 1600, 1000}},
        {"off to the right and below", {5000, 4000, 800, 600}, {800, 400, 800, 600}},
        {"off to the left and above", {-3000, -50, 800, 600}, {0, 0, 800, 600}},
        {"too small or negative", {20, 30, -5, 10}, {20, 30, 1175, 646}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnScreen(c.stored, screen, fallback), c.expected) << c.what;

    // A screen that does not start at the origin, smaller than the fallback.
    EXPECT_EQ(placeOnScreen({0, 0, 0, 0}, {100, 50, 1024, 600}, fallback), QRect(100, 50, 1024, 600));
}
