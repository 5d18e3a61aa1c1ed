/*
 * Builds the modal "Add Folder" prompt and reports its answer through the shared AppState. ask
 * sets CANCEL_FLG before running exec. Only OKBtnClick, given a non-blank name, stores that name
 * in CURRBOOKMK_FLDER and clears the flag. Closing the dialog leaves the flag set.
 */
#include "favorites/ui/AddFolder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::favorites::ui {

TAddFolder1::TAddFolder1(app::AppState& state, app::Prompter& prompter, std::function<void()> showHelp,
                         QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), edit1_(new QLineEdit(this)),
      label2_(new QLabel(this))
{
    setObjectName(QStringLiteral("TAddFolder1"));
    setWindowTitle(QStringLiteral("Add Folder"));
    auto* label = new QLabel(QStringLiteral("Enter Name of Folder and Click OK"), this);
    label->setBuddy(edit1_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setAccessibleName(label->text());
    label2_->setObjectName(QStringLiteral("Label2"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Enter in the name field presses it; Help is kept from taking
    // that role.
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TAddFolder1::OKBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(); });
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(edit1_, 1, 0, 1, 3);
    grid->addWidget(label2_, 2, 0, 1, 3);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(close, 3, 1);
    grid->addWidget(help, 3, 2);
}

void TAddFolder1::ask(const QString& parentFolder)
{
    edit1_->clear();
    edit1_->setFocus();
    label2_->setText(QStringLiteral("Add Folder Name Entered Above to ") + parentFolder);
    // The flag is raised before exec, so closing the window any other way reads as a cancel.
    state_.CANCEL_FLG = true;
    exec();
}

void TAddFolder1::OKBtnClick()
{
    // A blank or whitespace-only name keeps the dialog open. Any other name is stored untrimmed.
    if (edit1_->text().trimmed().isEmpty()) {
        prompter_.warn(QStringLiteral(" You Must Enter a BookMark Folder Name."));
        edit1_->setFocus();
        return;
    }
    state_.CURRBOOKMK_FLDER = edit1_->text();
    state_.CANCEL_FLG = false;
    accept();
}

} // namespace orvane::favorites::ui
