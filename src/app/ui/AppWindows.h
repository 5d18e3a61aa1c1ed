#pragma once

#include "app/AppState.h"

#include "app/AppState.h"
#include "app/Prompter.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace orvane::favorites::ui {
class TDelRenFav1;
}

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
    AppWindows(AppState& state, Prompter& prompter);
    ~AppWindows();

    QDialog& window(WindowId id) const { return *windows_[size_t(id)]; }
    void show(WindowId id) const;      // without blocking the main window
    void showModal(WindowId id) const; // blocks until the window is closed
    void showHelp(const QString& page) const;

    favorites::ui::TDelRenFav1& delRenFav() const;

private:
    AppState& state_;
    std::vector<std::unique_ptr<QDialog>> windows_;
};

} // namespace orvane::app::ui
