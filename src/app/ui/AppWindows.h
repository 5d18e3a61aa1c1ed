#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/MailAccounts.h"

#include <QDialog>
#include <QObject>

#include <memory>
#include <vector>

namespace orvane::browse::ui {
class SourceWindow;
}

namespace orvane::exchange {
class Receiver;
class Tethering;
} // namespace orvane::exchange

namespace orvane::favorites::ui {
class AddFolderDialog;
class RenameFavoriteDialog;
} // namespace orvane::favorites::ui

namespace orvane::lists::ui {
class ListEditor;
class RunListWindow;
} // namespace orvane::lists::ui

namespace orvane::mail::ui {
class MailWindow;
} // namespace orvane::mail::ui

namespace orvane::options::ui {
class OptionsWindow;
}

namespace orvane::vault {
class KeyStore;
class PasswordCipher;
class SavedLogins;
namespace ui {
class PasswordsWindow;
}
} // namespace orvane::vault

namespace orvane::app {
class Profile;
}

namespace orvane::app::ui {

// The program's windows besides the main window, in the order they are created.
enum class WindowId
{
    ListEditor,
    AddPage,
    Bookmarks,
    Options,
    Source,
    RunList,
    Passwords,
    AddFolder,
    Mail,
    MailSetup,
    Contacts,
    Help,
    RenameFavorite, // the last
};

// Makes each window when it is first asked for (so the first page need not wait for windows it does not
// show) and keeps it until the program ends; windows are shown and hidden, never destroyed in between. The
// windows show what the main window's profile holds. The set wires the main window's commands that show a
// window, and takes what paired devices send.
class MainWindow;

class AppWindows
{
public:
    // `keys` holds the key of the stored passwords; it must outlive the windows.
    AppWindows(MainWindow& main, Prompter& prompter, const Clock& clock, vault::KeyStore& keys);
    ~AppWindows();

    QDialog& window(WindowId id) const; // the windows are made now when they do not exist yet
    bool made(WindowId id) const { return windows_[size_t(id)] != nullptr; }
    void show(WindowId id) const;      // without blocking the main window
    void showModal(WindowId id) const; // blocks until the window is closed
    void showHelp(const QString& page) const;
    // After the stored lists changed (a merge, a restore): the list editor, if made, and the Lists tree.
    void listsChanged() const;

    browse::ui::SourceWindow& sourceWindow() const;
    lists::ui::ListEditor& listEditor() const;
    lists::ui::RunListWindow& runListWindow() const;
    vault::ui::PasswordsWindow& passwordsWindow() const;
    vault::PasswordCipher& passwordCipher() const { return *cipher_; }
    vault::SavedLogins& savedLogins() const { return *savedLogins_; }
    Profile& profile() const { return profile_; }

private:
    void wireCommands();
    // Pages, collections and accounts that paired devices send are taken (or refused) here.
    void receiveFrom(exchange::Tethering& tethering);
    exchange::Receiver& receiver(); // made when something first arrives
    favorites::ui::RenameFavoriteDialog& renameFavoriteDialog() const;
    favorites::ui::AddFolderDialog& addFolderDialog() const;
    mail::ui::MailWindow& mailWindow() const;
    options::ui::OptionsWindow& optionsWindow() const;

    MainWindow& main_;
    Profile& profile_;
    Prompter& prompter_;
    const Clock& clock_;
    SharedState& state_;
    std::unique_ptr<vault::PasswordCipher> cipher_;
    std::unique_ptr<vault::SavedLogins> savedLogins_;   // what the tabs' pages save and fill
    mutable mail::ActiveMailAccount activeMailAccount_; // shared by the mail and setup windows
    std::unique_ptr<QDialog> makeAddPageDialog(MainWindow& main, const Clock& clock) const;
    std::unique_ptr<QDialog> makeMailWindow(MainWindow& main, Prompter& prompter) const;
    std::unique_ptr<QDialog> make(WindowId id, MainWindow& main, Prompter& prompter,
                                  const Clock& clock) const;

    mutable std::vector<std::unique_ptr<QDialog>> windows_; // null until made
    std::unique_ptr<exchange::Receiver> receiver_;
    QObject connections_; // the connections to the main window's parts end first, with the windows
};

} // namespace orvane::app::ui
