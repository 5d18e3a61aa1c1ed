#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"

#include <QDialog>

#include <memory>

namespace orvane::app::ui {

class AppWindows;
class MainWindow;

// The options window with what it reaches in the rest of the program: the main window's options record,
// picture and link strip, and the tables that backup and restore copy, each with its own open operation.
std::unique_ptr<QDialog> makeOptionsWindow(const AppWindows& windows, MainWindow& main, Prompter& prompter,
                                           const Clock& clock);

} // namespace orvane::app::ui
