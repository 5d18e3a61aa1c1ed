#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/MailAccounts.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail::ui {

// "EMail Setup": the POP3/SMTP accounts, one at a time on two pages. Passwords are encrypted whenever
// they are stored; OK makes the boxes the account in effect without storing them.
class MailSetupWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> showHelp;
        std::function<bool()> canSend;                       // a device is listed to send an account to
        std::function<void(const QStringList&)> sendAccount; // the account's lines to that device
    };
    // `active` is the account sending and receiving use, shared with the mail window's account list.
    // `accountTable` is the program's table object of EMailCfg.cds, shared with the mail window.
    MailSetupWindow(SharedState& state, Prompter& prompter, const Clock& clock, vault::PasswordCipher& cipher,
                    ActiveMailAccount& active, store::Table& accountTable, Hooks hooks,
                    QWidget* parent = nullptr);

    void accept() override; // OK: only the page shown is checked; the first blank box takes the focus
    void done(int result) override;

    QTabWidget* pages() const { return pages_; }
    QLineEdit* emailBox() const { return emailBox_; }
    QLineEdit* accountNameBox() const { return accountNameBox_; }
    QLineEdit* popServerBox() const { return popServerBox_; }
    QLineEdit* popPortBox() const { return popPortBox_; }
    QCheckBox* secureBox() const { return secureBox_; }
    QComboBox* popSecurityBox() const { return popSecurityBox_; }
    QComboBox* smtpSecurityBox() const { return smtpSecurityBox_; }
    QLineEdit* popAccountBox() const { return popAccountBox_; }
    QLineEdit* popPasswordBox() const { return popPasswordBox_; }
    QLineEdit* smtpServerBox() const { return smtpServerBox_; }
    QLineEdit* smtpPortBox() const { return smtpPortBox_; }
    QComboBox* authTypeBox() const { return authTypeBox_; }
    QLineEdit* smtpAccountBox() const { return smtpAccountBox_; }
    QLineEdit* smtpPasswordBox() const { return smtpPasswordBox_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPopPage();
    QWidget* buildSmtpPage();
    QWidget* buildButtons();
    QComboBox* securityRow(QGridLayout* form, const char* name, int row);
    void followPort(QComboBox* security, MailProtocol protocol, const QString& port);
    QLineEdit* passwordRow(QGridLayout* form, const char* name, const char* buttonName, int row);
    void showCurrent();
    void setSecureFromPort();
    void switchPorts(bool secure);
    void fillSmtpServer();
    void saveAccount();
    void deleteAccount();
    void addAccount();
    void sendAccount();
    AccountForm form() const;
    QLineEdit* box(AccountBox which) const;

    SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    QToolButton* sendButton_ = nullptr;
    ActiveMailAccount& active_;
    MailAccounts accounts_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* emailBox_ = nullptr;
    QLineEdit* accountNameBox_ = nullptr;
    QLineEdit* popServerBox_ = nullptr;
    QLineEdit* popPortBox_ = nullptr;
    QCheckBox* secureBox_ = nullptr;
    QComboBox* popSecurityBox_ = nullptr;
    QComboBox* smtpSecurityBox_ = nullptr;
    QLineEdit* popAccountBox_ = nullptr;
    QLineEdit* popPasswordBox_ = nullptr;
    QLineEdit* smtpServerBox_ = nullptr;
    QLineEdit* smtpPortBox_ = nullptr;
    QComboBox* authTypeBox_ = nullptr;
    QLineEdit* smtpAccountBox_ = nullptr;
    QLineEdit* smtpPasswordBox_ = nullptr;
};

} // namespace orvane::mail::ui
