#pragma once

#include "base/Prompter.h"

#include <QDialog>

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace orvane::favorites::ui {

// "Add Folder": asks for the name of a new bookmark folder.
class AddFolderDialog : public QDialog
{
    Q_OBJECT
public:
    AddFolderDialog(Prompter& prompter, std::function<void()> showHelp,
                    QWidget* parent = nullptr);

    // Shows the dialog modally for a folder to be made inside `parentFolder`; answers the name accepted, or
    // nothing when the dialog was closed without one.
    std::optional<QString> ask(const QString& parentFolder);
    void acceptName();
    QLineEdit* nameBox() const { return nameBox_; }
    QLabel* messageLabel() const { return messageLabel_; }

private:
    Prompter& prompter_;
    QLineEdit* nameBox_;
    QLabel* messageLabel_;
};

} // namespace orvane::favorites::ui
