/*
 * A modal dialog that edits the mail accounts one row at a time through MailAccounts, which holds
 * the position in the account table. form reads every box into an AccountForm, and showCurrent
 * writes the current row back into the boxes. Next, Prior, Save and Send hand form() to
 * MailAccounts. showEvent opens the accounts and done closes them, so each showing pairs one open
 * with one close. Several boxes fill one another: the SSL box switches both ports, a typed port
 * sets its connection security, the POP server can fill the SMTP server, and EMail copies the
 * address into both logins.
 */
#include "mail/ui/MailSetupWindow.h"

#include "base/Text.h"
#include "base/ui/Forms.h"
#include "base/ui/ToolButton.h"
#include "store/TableOpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace orvane::mail::ui {

namespace {

// The values are tab indexes, so they must follow the order in which the constructor adds the
// pages.
enum Page
{
    PopPage,
    SmtpPage
};

// The address of the server-list page, as text only: Go opens it.
QLabel* serverListLabel()
{
    // Shown as plain, unselectable text; the Go button opens the same page.
    auto* label = new QLabel(QString::fromLatin1(kServerListPage));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// Under a connection security box while it reads "None".
constexpr char kClearConnectionWarning[] = "Without encryption the password and the mail cross the network "
                                           "in clear: anyone on the way can read them.";

// Puts a tool button in column 2 of the form row, inside a margin-free cell, and returns it so the
// caller can connect it.
QToolButton* rowButton(QGridLayout* form, const char* name, const char* caption, int row)
{
    auto* cell = new QWidget;
    cell->setLayout(new QHBoxLayout);
    cell->layout()->setContentsMargins(0, 0, 0, 0);
    form->addWidget(cell, row, 2);
    return widgets::toolButton(cell, name, caption);
}

} // namespace

MailSetupWindow::MailSetupWindow(SharedState& state, Prompter& prompter, const Clock& clock,
                                 vault::PasswordCipher& cipher, ActiveMailAccount& active,
                                 store::Table& accountTable, Hooks hooks, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), hooks_(std::move(hooks)), active_(active),
      accounts_(state, clock, cipher, active_, accountTable)
{
    setObjectName(QStringLiteral("MailSetupWindow"));
    setWindowTitle(QStringLiteral("EMail Setup"));
    setModal(true);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("AccountPages"));
    // POP is added first, so it is index 0, as PopPage expects.
    pages_->addTab(buildPopPage(), QStringLiteral("POP 3 Settings"));
    pages_->addTab(buildSmtpPage(), QStringLiteral("SMTP 3 Settings"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(pages_, 1);
    column->addWidget(buildButtons());
}

QWidget* MailSetupWindow::buildPopPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    emailBox_ = widgets::labelledBox(form, "Your Email Address:", "EmailBox", 0);
    connect(rowButton(form, "EMailBtn", "EMail", 0), &QToolButton::clicked, this, [this] {
        // An address of only spaces copies nothing, so the logins are not blanked.
        if (trimmedText(emailBox_->text()).isEmpty())
            return;
        popAccountBox_->setText(emailBox_->text());
        smtpAccountBox_->setText(emailBox_->text());
    });
    accountNameBox_ = widgets::labelledBox(form, "EMail Account Name:", "AccountNameBox", 1);
    popServerBox_ = widgets::labelledBox(form, "Incoming Mail Server (POP):", "PopServerBox", 2);
    // editingFinished fires on Enter or on leaving the box; smtpServerFor decides whether the SMTP
    // server changes.
    connect(popServerBox_, &QLineEdit::editingFinished, this, [this] { fillSmtpServer(); });
    connect(rowButton(form, "GoBtn", "Go", 2), &QToolButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kServerListPage))); });
    form->addWidget(serverListLabel(), 3, 1);
    popPortBox_ = widgets::labelledBox(form, "Port:", "PopPortBox", 4);
    secureBox_ = new QCheckBox(QStringLiteral("Use SSL Connection"));
    secureBox_->setObjectName(QStringLiteral("SecureBox"));
    // Only the user's own change switches the ports; showing a stored port only sets the box.
    connect(secureBox_, &QCheckBox::clicked, this, [this](bool secure) { switchPorts(secure); });
    form->addWidget(secureBox_, 4, 2);
    popSecurityBox_ = securityRow(form, "PopSecurityBox", 5);
    // textEdited fires only for typing, so the setText calls in showCurrent and switchPorts do not
    // reach followPort through this.
    connect(popPortBox_, &QLineEdit::textEdited, this,
            [this](const QString& port) { followPort(popSecurityBox_, MailProtocol::Pop3, port); });
    popAccountBox_ = widgets::labelledBox(form, "User Account:", "PopAccountBox", 7);
    popPasswordBox_ = passwordRow(form, "PopPasswordBox", "PasswordBtn", 8);
    connect(popPasswordBox_, &QLineEdit::editingFinished, this, [this] {
        // The SMTP password is filled only while it is empty, so one already set is never
        // overwritten.
        if (smtpPasswordBox_->text().isEmpty())
            smtpPasswordBox_->setText(popPasswordBox_->text());
    });
    // The stretch below the last row keeps the rows at the top of the page.
    form->setRowStretch(9, 1);
    return page;
}

QWidget* MailSetupWindow::buildSmtpPage()
{
    auto* page = new QWidget;
    auto* form = new QGridLayout(page);
    smtpServerBox_ = widgets::labelledBox(form, "Outgoing Mail Server (SMTP):", "SmtpServerBox", 0);
    form->addWidget(serverListLabel(), 1, 1);
    smtpPortBox_ = widgets::labelledBox(form, "Port:", "SmtpPortBox", 2);
    smtpSecurityBox_ = securityRow(form, "SmtpSecurityBox", 3);
    connect(smtpPortBox_, &QLineEdit::textEdited, this,
            [this](const QString& port) { followPort(smtpSecurityBox_, MailProtocol::Smtp, port); });
    auto* typeLabel = new QLabel(QStringLiteral("Type:"));
    authTypeBox_ = new QComboBox;
    authTypeBox_->setObjectName(QStringLiteral("AuthTypeBox"));
    authTypeBox_->setAccessibleName(typeLabel->text());
    // showCurrent selects the stored type with findText; a type missing from this list leaves no
    // item selected.
    authTypeBox_->addItems(smtpAuthNames());
    typeLabel->setBuddy(authTypeBox_);
    form->addWidget(typeLabel, 5, 0);
    form->addWidget(authTypeBox_, 5, 1);
    smtpAccountBox_ = widgets::labelledBox(form, "Account:", "SmtpAccountBox", 6);
    smtpPasswordBox_ = passwordRow(form, "SmtpPasswordBox", "PasswordBtn2", 7);
    form->setRowStretch(8, 1);
    return page;
}

// The "Connection security" choice, with the warning under it that shows while "None" is chosen.
QComboBox* MailSetupWindow::securityRow(QGridLayout* form, const char* name, int row)
{
    auto* security = new QComboBox;
    security->setObjectName(QLatin1String(name));
    security->addItems(transportSecurityNames());
    form->addWidget(widgets::captionFor(security, "Connection security:"), row, 0);
    form->addWidget(security, row, 1);
    auto* warning = new QLabel(QString::fromLatin1(kClearConnectionWarning));
    warning->setObjectName(QString::fromLatin1(name) + QStringLiteral("Warning"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #b00000"));
    warning->hide();
    // The warning goes in the row below the choice, across columns 1 and 2, hidden until an index
    // change shows "None".
    form->addWidget(warning, row + 1, 1, 1, 2);
    // The warning is the connection's context, so the connection ends when the warning is
    // destroyed.
    connect(security, &QComboBox::currentIndexChanged, warning, [security, warning] {
        warning->setVisible(security->currentText() == transportSecurityName(TransportSecurity::None));
    });
    return security;
}

// A typed port sets the security it implies, unless the user chose none.
void MailSetupWindow::followPort(QComboBox* security, MailProtocol protocol, const QString& port)
{
    // An explicit "None" is kept whatever port is typed, so a port never turns encryption back on.
    if (security->currentText() == transportSecurityName(TransportSecurity::None))
        return;
    // Text that is not a number converts to 0; setCurrentText on this list changes the choice only
    // when the name matches one of its items.
    security->setCurrentText(transportSecurityName(securityFor(protocol, trimmedText(port).toInt())));
}

// A masked password box with the button that shows or masks it.
QLineEdit* MailSetupWindow::passwordRow(QGridLayout* form, const char* name, const char* buttonName, int row)
{
    QLineEdit* password = widgets::labelledBox(form, "Password:", name, row);
    password->setEchoMode(QLineEdit::Password);
    // Each click swaps between masked and plain text.
    connect(rowButton(form, buttonName, "Password", row), &QToolButton::clicked, password, [password] {
        password->setEchoMode(password->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                          : QLineEdit::Password);
    });
    return password;
}

QWidget* MailSetupWindow::buildButtons()
{
    auto* row = new QWidget;
    row->setLayout(new QHBoxLayout);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        QToolButton* made = widgets::toolButton(row, name, caption);
        connect(made, &QToolButton::clicked, this, handler);
        return made;
    };
    button("AddBtn", "Add", [this] { addAccount(); });
    button("EditBtn", "Edit", [this] {
        pages_->setCurrentIndex(PopPage);
        popServerBox_->setFocus();
    });
    button("SaveBtn", "Save", [this] { saveAccount(); });
    button("DeleteBtn", "Delete", [this] { deleteAccount(); });
    sendButton_ = button("SendBtn", "Send", [this] { sendAccount(); });
    // showEvent sets it each time the window is shown.
    sendButton_->setEnabled(false); // until shown with a device listed
    button("NextBtn", "Next", [this] {
        // The boxes as shown go to MailAccounts with the move, then the new current row is shown.
        accounts_.next(form());
        showCurrent();
    });
    button("PriorBtn", "Prior", [this] {
        accounts_.prior(form());
        showCurrent();
    });
    // The expanding spacer pushes OK, Cancel and Help to the right end of the row.
    row->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    button("OKBtn", "OK", [this] { accept(); });
    button("CancelBtn", "Cancel", [this] { reject(); });
    button("HelpBtn", "Help", [this] {
        if (hooks_.showHelp)
            hooks_.showHelp();
    });
    return row;
}

void MailSetupWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An empty text means the open succeeded; after a warning the current row is still shown.
    const QString problem = store::openProblemText(accounts_.open(), accounts_.table.fileName());
    if (!problem.isEmpty())
        prompter_.warn(problem);
    showCurrent();
    pages_->setCurrentIndex(PopPage);
    // Without a canSend hook the button stays disabled.
    sendButton_->setEnabled(hooks_.canSend && hooks_.canSend());
}

void MailSetupWindow::sendAccount()
{
    // A form that cannot be sent is only warned about, and nothing goes to the sendAccount hook.
    const Result<AccountForm> source = accounts_.payloadSource(form());
    if (!source) {
        prompter_.warn(source.error());
        return;
    }
    if (hooks_.sendAccount)
        hooks_.sendAccount(accountPayload(*source));
}

// QDialog's accept and reject both end in done, so the accounts are closed however the dialog
// finishes; a failed close is warned about and the dialog still closes.
void MailSetupWindow::done(int result)
{
    if (const Result<void> closed = accounts_.close(); !closed)
        prompter_.warn(closed.error());
    QDialog::done(result);
}

void MailSetupWindow::accept()
{
    // Only the page shown is checked; a blank box takes the focus and the dialog stays open.
    const AccountForm shown = form();
    const auto page = pages_->currentIndex() == PopPage ? AccountPage::Pop : AccountPage::Smtp;
    if (const std::optional<AccountBox> blank = firstBlankBox(shown, page)) {
        box(*blank)->setFocus();
        return;
    }
    // The boxes become the active account, and their email address becomes the default From
    // address, before the dialog closes.
    acceptForm(shown, active_);
    state_.options.fromAddress = shown.emailAddress;
    QDialog::accept();
}

// The row's own values, its logins and passwords too, so that a Save never mixes two accounts.
void MailSetupWindow::showCurrent()
{
    // current fills error when a stored password cannot be decrypted; the boxes are still filled
    // and the warning comes last.
    QString error;
    const AccountForm shown = accounts_.current(error);
    emailBox_->setText(shown.emailAddress);
    accountNameBox_->setText(shown.accountName);
    popServerBox_->setText(shown.popServer);
    popPortBox_->setText(shown.popPort);
    popAccountBox_->setText(shown.popAccount);
    popPasswordBox_->setText(shown.popPassword);
    smtpServerBox_->setText(shown.smtpServer);
    smtpPortBox_->setText(shown.smtpPort);
    // A type not in the list gives index -1, which clears the choice, and form then reads the type
    // as empty.
    authTypeBox_->setCurrentIndex(authTypeBox_->findText(shown.smtpType));
    smtpAccountBox_->setText(shown.smtpAccount);
    smtpPasswordBox_->setText(shown.smtpPassword);
    // On a list that cannot be edited, a security name that matches no item leaves the previous
    // account's choice in place.
    popSecurityBox_->setCurrentText(shown.popSecurity);
    smtpSecurityBox_->setCurrentText(shown.smtpSecurity);
    // Runs after the ports are set, so the SSL box follows the POP port just shown.
    setSecureFromPort();
    if (!error.isEmpty())
        prompter_.warn(QStringLiteral("A password of %1 could not be read: %2. It is kept as it is stored "
                                      "until you save a new one.")
                           .arg(shown.accountName, error));
}

void MailSetupWindow::setSecureFromPort()
{
    // No value means the port implies neither, and the SSL box keeps its state.
    if (const std::optional<bool> secure = secureFromPort(popPortBox_->text()))
        secureBox_->setChecked(*secure);
}

void MailSetupWindow::switchPorts(bool secure)
{
    // setText does not emit textEdited, so each security box is updated here by calling followPort
    // directly; a box set to "None" stays as it is.
    const PortPair ports = portsFor(secure);
    popPortBox_->setText(QString::number(ports.pop));
    smtpPortBox_->setText(QString::number(ports.smtp));
    followPort(popSecurityBox_, MailProtocol::Pop3, popPortBox_->text());
    followPort(smtpSecurityBox_, MailProtocol::Smtp, smtpPortBox_->text());
}

void MailSetupWindow::fillSmtpServer()
{
    // No value leaves the SMTP box as typed.
    if (const std::optional<QString> smtp = smtpServerFor(popServerBox_->text(), smtpServerBox_->text()))
        smtpServerBox_->setText(*smtp);
}

void MailSetupWindow::addAccount()
{
    // The new row becomes current, so showCurrent shows it before the focus goes to the address.
    accounts_.addRow();
    showCurrent();
    pages_->setCurrentIndex(PopPage);
    emailBox_->setFocus();
}

void MailSetupWindow::saveAccount()
{
    // Only a failure is reported; the boxes are not redrawn after a save.
    if (const Result<void> saved = accounts_.save(form()); !saved)
        prompter_.warn(saved.error());
}

void MailSetupWindow::deleteAccount()
{
    // The boxes then show whichever row MailAccounts makes current after the delete.
    accounts_.deleteCurrent();
    showCurrent();
}

AccountForm MailSetupWindow::form() const
{
    // The values are given by position, so their order must follow AccountForm's members; no type
    // selected gives an empty type.
    return {accountNameBox_->text(),
            emailBox_->text(),
            popServerBox_->text(),
            popPortBox_->text(),
            popAccountBox_->text(),
            popPasswordBox_->text(),
            smtpServerBox_->text(),
            smtpPortBox_->text(),
            authTypeBox_->currentIndex() < 0 ? QString() : authTypeBox_->currentText(),
            smtpAccountBox_->text(),
            smtpPasswordBox_->text(),
            popSecurityBox_->currentText(),
            smtpSecurityBox_->currentText()};
}

// Maps the blank box that firstBlankBox names to its line edit so accept can focus it.
QLineEdit* MailSetupWindow::box(AccountBox which) const
{
    switch (which) {
    case AccountBox::AccountName:
        return accountNameBox_;
    case AccountBox::PopServer:
        return popServerBox_;
    case AccountBox::PopAccount:
        return popAccountBox_;
    case AccountBox::PopPassword:
        return popPasswordBox_;
    case AccountBox::Email:
        return emailBox_;
    case AccountBox::SmtpServer:
        return smtpServerBox_;
    case AccountBox::SmtpAccount:
        return smtpAccountBox_;
    case AccountBox::SmtpPassword:
        return smtpPasswordBox_;
    }
    // Reached only by a value outside the listed cases.
    return accountNameBox_;
}

} // namespace orvane::mail::ui
