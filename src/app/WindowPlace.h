#pragma once

#include <QRect>

namespace orvane::app {

// Where a window stored at `stored` goes: shrunk to the available screen area and moved onto it, as a
// window manager would place it, so a stored place from another screen (or a damaged one) cannot make
// the window huge or put it out of reach. A size below the smallest usable one takes `fallback`'s.
QRect placeOnScreen(const QRect& stored, const QRect& available, const QSize& fallback);

} // namespace orvane::app
