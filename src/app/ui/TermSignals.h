#pragma once

namespace orvane::app::ui {

class MainWindow;

// SIGTERM and SIGINT close the main window as the user would, without its questions, so its shutdown
// step saves everything.
void closeOnTermSignals(MainWindow* window);

} // namespace orvane::app::ui
