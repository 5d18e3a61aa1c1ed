#pragma once

namespace orvane::app::ui {

class TOrvane1;

// SIGTERM and SIGINT close the main window as the user would, without its questions, so its shutdown
// step saves everything.
void closeOnTermSignals(TOrvane1* window);

} // namespace orvane::app::ui
