#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace orvane::favorites::ui {
class TAddFolder1;
class TBookMarks1;
class TDelRenFav1;
} // namespace orvane::favorites::ui

namespace orvane::lists::ui {
class TAddList1;
class TRunList1;
} // namespace orvane::lists::ui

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
class TOrvane1;

class AppWindows
{
public:
    AppWindows(TOrvane1& main, Prompter& prompter, const Clock& clock);
    ~AppWindows();

    QDialog& window(WindowId id) const { return *windows_[size_t(id)]; }
    void show(WindowId id) const;      // without blocking the main window
    void showModal(WindowId id) const; // blocks until the window is closed
    void showHelp(const QString& page) const;
    // Closes the tables the windows keep, writing those that changed; answers what could not be written.
    QStringList closeTables() const;

    favorites::ui::TDelRenFav1& delRenFav() const;
    favorites::ui::TBookMarks1& bookMarks() const;
    favorites::ui::TAddFolder1& addFolder() const;
    lists::ui::TAddList1& addList() const;
    lists::ui::TRunList1& runList() const;

private:
    AppState& state_;
    std::unique_ptr<QDialog> make(WindowId id, TOrvane1& main, Prompter& prompter, const Clock& clock);

    std::vector<std::unique_ptr<QDialog>> windows_;
};

} // namespace orvane::app::ui
