#pragma once

class QToolButton;
class QWidget;

namespace orvane::widgets {

// A text button with its code name and hint, added to a tool bar (or to a row of buttons); screen
// readers name it by its caption.
QToolButton* toolButton(QWidget* bar, const char* name, const char* caption, const char* hint = "");

} // namespace orvane::widgets
