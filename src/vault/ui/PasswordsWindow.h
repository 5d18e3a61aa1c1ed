#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "vault/Passwords.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::vault::ui {

// "Passwords": the site logins, one at a time in the boxes and all of them in the grid. The password is
// encrypted whenever it is stored and shown only when the user asks for it.
class PasswordsWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        OpenPage open; // puts an address into the box and runs Go
        std::function<void()> showHelp;
        std::function<CurrentPage()> currentPage; // what a new login starts with
    };
    // Shows the logins the program keeps; `passwords` must outlive the window.
    PasswordsWindow(Prompter& prompter, Passwords& passwords, PasswordCipher& cipher, Hooks hooks,
                    QWidget* parent = nullptr);

    void addPassword();
    void savePassword();
    void deletePassword();
    void nextPassword();
    void priorPassword();
    void goToSite();
    void toggleShown(); // the bulb: shows the password, or masks it again
    // Shows what the logins hold now (after Passwords.cds was read again).
    void showStored();

    Passwords& passwords() { return passwords_; }
    QLineEdit* nameBox() const { return nameBox_; }
    QLineEdit* urlBox() const { return urlBox_; }
    QLineEdit* userIdBox() const { return userIdBox_; }
    QLineEdit* passwordBox() const { return passwordBox_; }
    QTableWidget* passwordGrid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    void refreshGrid();
    void showCurrent();
    void showPassword();

    Prompter& prompter_;
    PasswordCipher& cipher_;
    Hooks hooks_;
    Passwords& passwords_;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* urlBox_ = nullptr;
    QLineEdit* userIdBox_ = nullptr;
    QLineEdit* passwordBox_ = nullptr;
    QToolButton* bulb_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QTableWidget* grid_ = nullptr;
    bool shown_ = false; // the password box shows the password in plain
};

} // namespace orvane::vault::ui
