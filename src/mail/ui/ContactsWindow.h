#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/Contacts.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QTableWidget;

namespace orvane::mail::ui {

// "EMail Contacts": names with their mail addresses, one in the boxes and all of them in the grid; Select
// adds the address in the box to the mail window's To box.
class ContactsWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> showHelp;
        std::function<void(const QString&)> selectAddress; // adds the address to the mail window's To box
    };
    // Shows the contacts the program keeps; `contacts` must outlive the window.
    ContactsWindow(SharedState& state, Prompter& prompter, Contacts& contacts, Hooks hooks,
                   QWidget* parent = nullptr);

    void newContact();
    void saveContact();
    void deleteContact();
    void selectContact();

    Contacts& contacts() { return contacts_; }
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* addressBox() const { return addressBox_; }
    QTableWidget* contactGrid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    void refreshGrid();
    void showCurrent();

    SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    Contacts& contacts_;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* addressBox_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

} // namespace orvane::mail::ui
