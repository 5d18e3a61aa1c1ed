#pragma once

#include "app/AppState.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace orvane::app::ui {

// The program's windows besides the main window, in the order they are created.
enum class WindowId
{
    AddList,
    AddFav,
    BookMarks,
    SetOptn,
    HTMLView,
    RunList,
    Passwords,
    AddFolder,
    EMail,
    EMailSet,
    EMailAddr,
    HelpWin,
    DelRenFav,
};

// Creates each window once, after the main window, and keeps it until the program ends; windows are
// shown and hidden, never destroyed in between.
class AppWindows
{
public:
    AppWindows();
    ~AppWindows();

    QDialog& window(WindowId id) const { return *windows_[size_t(id)]; }
    void show(WindowId id) const;      // without blocking the main window
    void showModal(WindowId id) const; // blocks until the window is closed

private:
    std::vector<std::unique_ptr<QDialog>> windows_;
};

} // namespace orvane::app::ui
