#pragma once

class QDBusConnection;

namespace orvane::app::ui {

// Whether the desktop wants what screen readers need: QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set, or the
// accessibility bus, asked on `sessionBus`, reports IsEnabled or ScreenReaderEnabled.
bool desktopAccessibilityOn(const QDBusConnection& sessionBus);

// The engine leaves page content out of the desktop's accessibility unless it is asked before it starts,
// so a screen reader would read the window but not the page. Asks it when the desktop's accessibility is
// on; a choice the user made for the engine already is kept.
void offerPagesToScreenReaders();

} // namespace orvane::app::ui
