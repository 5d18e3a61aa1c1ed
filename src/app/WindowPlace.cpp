/*
 * Fits a stored window rectangle into the available screen area: size first, then position.
 */
#include "app/WindowPlace.h"

#include <algorithm>

namespace orvane::app {

namespace {
constexpr int kSmallest = 200;

int fitted(int wanted, int fallback, int room)
{
    // Wanted 150, fallback 800, room 1280 gives 800; wanted 3000 gives 1280.
    return std::min(wanted < kSmallest ? fallback : wanted, room);
}
} // namespace

QRect placeOnScreen(const QRect& stored, const QRect& available, const QSize& fallback)
{
    const int width = fitted(stored.width(), fallback.width(), available.width());
    const int height = fitted(stored.height(), fallback.height(), available.height());
    // Width never exceeds room, so clamp's upper bound stays at or above its lower one.
    const int left =
        std::clamp(stored.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(stored.top(), available.top(), available.top() + available.height() - height);
    return {left, top, width, height};
}

} // namespace orvane::app
