#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace orvane::favorites::ui {

// "Add Folder": asks for the name of a new bookmark folder; hands it over in newBookmarkFolder, with
// folderDialogCancelled false only when a name was accepted.
class AddFolderDialog : public QDialog
{
    Q_OBJECT
public:
    AddFolderDialog(SharedState& state, Prompter& prompter, std::function<void()> showHelp,
                    QWidget* parent = nullptr);

    // Shows the dialog modally for a folder to be made inside `parentFolder`.
    void ask(const QString& parentFolder);
    void acceptName();
    QLineEdit* nameBox() const { return nameBox_; }
    QLabel* messageLabel() const { return messageLabel_; }

private:
    SharedState& state_;
    Prompter& prompter_;
    QLineEdit* nameBox_;
    QLabel* messageLabel_;
};

} // namespace orvane::favorites::ui
