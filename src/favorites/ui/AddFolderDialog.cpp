/*
 * Shows the same prompt as TAddFolder1 but returns the answer directly instead of through shared
 * state. ask runs the dialog modally and yields the typed name only when it ends accepted.
 * acceptName guards OK, so a blank name never accepts. Warnings go through the Prompter.
 */
#include "favorites/ui/AddFolderDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::favorites::ui {

AddFolderDialog::AddFolderDialog(Prompter& prompter, std::function<void()> showHelp,
                                 QWidget* parent)
    : QDialog(parent), prompter_(prompter), nameBox_(new QLineEdit(this)),
      messageLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("AddFolderDialog"));
    setWindowTitle(QStringLiteral("Add Folder"));
    auto* label = new QLabel(QStringLiteral("Enter Name of Folder and Click OK"), this);
    label->setBuddy(nameBox_);
    nameBox_->setObjectName(QStringLiteral("NameBox"));
    nameBox_->setAccessibleName(label->text());
    messageLabel_->setObjectName(QStringLiteral("MessageLabel"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &AddFolderDialog::acceptName);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(); });
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(nameBox_, 1, 0, 1, 3);
    grid->addWidget(messageLabel_, 2, 0, 1, 3);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(close, 3, 1);
    grid->addWidget(help, 3, 2);
}

std::optional<QString> AddFolderDialog::ask(const QString& parentFolder)
{
    // The field is cleared on each ask, so an earlier answer never shows again.
    nameBox_->clear();
    nameBox_->setFocus();
    messageLabel_->setText(QStringLiteral("Add Folder Name Entered Above to ") + parentFolder);
    // Close, Escape or the window's close button reject the dialog, which gives nullopt.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The name comes back untrimmed: "  Work " is returned as typed, since acceptName only checked
    // it was not blank.
    return nameBox_->text();
}

void AddFolderDialog::acceptName()
{
    // A whitespace-only name warns and returns focus to the field without closing the dialog.
    if (nameBox_->text().trimmed().isEmpty()) {
        prompter_.warn(QStringLiteral(" You Must Enter a BookMark Folder Name."));
        nameBox_->setFocus();
        return;
    }
    accept();
}

} // namespace orvane::favorites::ui
