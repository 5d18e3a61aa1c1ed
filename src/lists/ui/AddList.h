/*
 * Declares a dialog for editing lists that keeps its own Lists object by value and reaches the
 * rest of the program only through the shared state, the prompter and its Hooks callbacks. Its
 * five public button handlers are the actions the dialog offers, and the accessors let callers
 * reach the list data and the grid and boxes directly.
 */
#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "lists/Lists.h"

#include <QDialog>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace orvane::lists::ui {

// "Create and Maintain Lists": the list editor.
class TAddList1 : public QDialog
{
    Q_OBJECT
public:
    // Callbacks supplied by the owner, so the dialog needs no links to the tree, the run window,
    // help or the picture dialog.
    struct Hooks
    {
        std::function<void()> listsChanged; // rebuild the Lists tree
        std::function<void()> runList;      // show the Run List window
        std::function<void()> showHelp;
        std::function<QString()> choosePicture; // the picture dialog; empty when cancelled
    };
    TAddList1(app::AppState& state, app::Prompter& prompter, const app::Clock& clock, Hooks hooks,
              QWidget* parent = nullptr);

    void AddListBtnClick();
    void SaveListBtnClick();
    void DeleteBtnClick();
    void NextBtnClick();
    void PriorBtnClick();

    Lists& lists() { return lists_; }
    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    QTableWidget* Grid1() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* labelledBox(QGridLayout* grid, const char* caption, const char* name, int row);
    void buildGrid();
    void showCurrent();
    void refreshGrid();
    void listsSaved();

    app::AppState& state_;
    app::Prompter& prompter_;
    Hooks hooks_;
    // Held by value, so this dialog edits its own Lists rather than one it shares.
    Lists lists_;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QLabel* label5_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace orvane::lists::ui
