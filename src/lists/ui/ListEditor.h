#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "lists/Lists.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace orvane::lists::ui {

// "Create and Maintain Lists": the list editor.
class ListEditor : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> listsChanged; // rebuild the Lists tree
        std::function<void()> runList;      // show the Run List window
        std::function<void()> showHelp;
        std::function<QString()> choosePicture; // the picture dialog; empty when cancelled
    };
    // Shows the lists the program keeps; `lists` must outlive the window.
    ListEditor(SharedState& state, Prompter& prompter, Lists& lists, Hooks hooks, QWidget* parent = nullptr);

    void newList();
    void saveList();
    void deleteList();
    void nextList();
    void priorList();
    // After the stored lists changed: the grid, the Lists tree and the add-page dialog's list names.
    void listsSaved();

    Lists& lists() { return lists_; }
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* descriptionBox() const { return descriptionBox_; }
    QTableWidget* listGrid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void showCurrent();
    void refreshGrid();

    SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    Lists& lists_;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QLineEdit* iconPathBox_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace orvane::lists::ui
