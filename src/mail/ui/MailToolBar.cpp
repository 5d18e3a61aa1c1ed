/*
 * Builds the mail window's tool bar: an account drop-down, then buttons whose clicks come out as
 * the bar's own signals, so the window connects to the bar and never to a button. The account list
 * has two separate signals. `accountShown` follows the shown text, but stays silent while
 * `showAccounts` refills the list. `accountPicked` marks a choice the user made. The New/Send and
 * web-mail buttons are kept so their caption, tip and colouring can change later.
 */
#include "mail/ui/MailToolBar.h"

#include "base/ui/ToolButton.h"

#include <QComboBox>
#include <QToolButton>

namespace orvane::mail::ui {

MailToolBar::MailToolBar(QWidget* parent) : QToolBar(parent)
{
    accountList_ = new QComboBox;
    accountList_->setObjectName(QStringLiteral("AccountList"));
    accountList_->setAccessibleName(QStringLiteral("Account"));
    accountList_->setMinimumWidth(180);
    // However long an account's name, the list does not widen the window.
    accountList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addWidget(accountList_);
    // `currentTextChanged` also fires for the `clear()` and `addItems()` inside `showAccounts`.
    // The flag mutes those, so the window does not select an account for each item while the list
    // is rebuilt.
    connect(accountList_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (!fillingAccounts_)
            emit accountShown(name);
    });
    // `activated` fires only on a user's choice, even when the entry already shown is picked
    // again, which `currentTextChanged` would not report.
    connect(accountList_, &QComboBox::activated, this, &MailToolBar::accountPicked);
    addButton("ReceiveBtn", "Receive", "Receive EMail for Address on left", &MailToolBar::receiveClicked);
    sendButton_ = addButton("SendBtn", "New", "Create New EMail", &MailToolBar::sendClicked);
    addButton("ReplyBtn", "Reply", "Reply to current EMail", &MailToolBar::replyClicked);
    addButton("ForwardBtn", "Forward", "Forward current EMail", &MailToolBar::forwardClicked);
    addButton("SetUpBtn", "SetUp", "Configure EMail Service to Use", &MailToolBar::setUpClicked);
    webMailButton_ = addButton("GMailBtn", "GMail", "Use your GMail Account to Send and Receive EMail.",
                               &MailToolBar::webMailClicked);
    addButton("ContactBtn", "Contacts", "Contact's EMail Addresses", &MailToolBar::contactsClicked);
    // Help gets an empty hint.
    addButton("HelpBtn", "Help", "", &MailToolBar::helpClicked);
}

QToolButton* MailToolBar::addButton(const char* name, const char* caption, const char* hint,
                                    void (MailToolBar::*clicked)())
{
    // The member-function pointer lets one helper forward each button's click as a different
    // signal of the bar.
    QToolButton* button = widgets::toolButton(this, name, caption, hint);
    connect(button, &QToolButton::clicked, this, clicked);
    return button;
}

void MailToolBar::showAccounts(const QStringList& names)
{
    // The flag is set around both `clear` and `addItems`. After the fill the first name is
    // current, but no `accountShown` is emitted for it.
    fillingAccounts_ = true;
    accountList_->clear();
    accountList_->addItems(names);
    fillingAccounts_ = false;
}

QString MailToolBar::currentAccount() const
{
    return accountList_->currentText();
}

void MailToolBar::showSendCaption(const QString& caption)
{
    sendButton_->setText(caption);
    sendButton_->setAccessibleName(caption);
    // Only the exact caption "New" gets the create tip; any other caption, such as "Send", gets
    // "Send EMail".
    sendButton_->setToolTip(caption == QLatin1String("New") ? QStringLiteral("Create New EMail")
                                                            : QStringLiteral("Send EMail"));
}

void MailToolBar::showWebMailInUse(bool inUse)
{
    webMailButton_->setStyleSheet(inUse ? QStringLiteral("background-color: #f5f5dc; color: #ff0000")
                                        : QStringLiteral("background-color: #f5f5dc"));
}

} // namespace orvane::mail::ui
