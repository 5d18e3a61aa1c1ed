#pragma once

class QWidget;

namespace orvane::app::ui {

// SIGTERM and SIGINT close the window as the user would, so its shutdown step saves everything.
void closeOnTermSignals(QWidget* window);

} // namespace orvane::app::ui
