#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/Composing.h"
#include "mail/GmailClient.h"
#include "mail/MailAccounts.h"
#include "mail/MailLibraries.h"
#include "mail/Pop3Worker.h"
#include "mail/ReceivedMessage.h"
#include "mail/SmtpSender.h"

#include <QDialog>

#include <QHash>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QThread;
class QTableWidget;
class QToolButton;

namespace orvane::vault {
class PasswordCipher;
}
namespace orvane::widgets {
class ElidedLabel;
}

namespace orvane::mail::ui {

// "EMail": the mailbox on the left, one form on the right that shows the message read or the one being
// written, and the New/Send button whose next step the mode decides.
class MailWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void()> showHelp;
        std::function<void()> showSetup; // modal: returns when the setup window is closed
        std::function<void()> showContacts;
        std::function<QString()> chooseAttachment; // a file to send; empty when none was chosen
        std::function<QString()> chooseZipFile;    // where the zip archive goes; empty when none was chosen
        // The message page at this address in a tab of its own, which offers the message's remote pictures:
        // the function given writes the message again with them and answers that page's path (empty when
        // it could not be written).
        std::function<void(const QString&, std::function<QString()>)> openMessagePage;
        std::function<void(const QString&)> openFile;     // the desktop's "open" action
        std::function<void(const QUrl&)> openConsentPage; // the web-mail account's, in the user's browser
    };
    // `accountTable` is the program's table object of EMailCfg.cds, shared with the setup window.
    MailWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
               ActiveMailAccount& active, store::Table& accountTable, Hooks hooks, QWidget* parent = nullptr);
    ~MailWindow() override;

    // The page source handed over for sending: a forward with the text as its message.
    void forwardText(const QString& text);
    // A contact's address added to the To box, one ";" between addresses.
    void addToAddress(const QString& address);

    void sendClicked();
    void replyClicked();
    void forwardClicked();
    void addAttachment();
    void deleteAttachment();
    void chooseZipPath();
    void receiveMail();
    void readRow(int row);
    void deleteMessage();
    void saveAttachment();
    void openAttachment();
    void viewAsPage();
    // The web-mail account: used for receiving, reading and sending until an account is picked in the list.
    void chooseGmailAccount();
    bool isUsingGmail() const { return usingGmail_; }

    const MailModes& modes() const { return modes_; }
    bool isSending() const;
    bool isReceiving() const { return receiving_; }

signals:
    // A send has ended, well or not; the form shows how.
    void sendFinished(bool sent);
    // The mailbox's list is as complete as it will get; a read has ended, shown or not.
    void receiveFinished();
    void readFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildForm();
    QWidget* buildAttachments();
    QWidget* buildStatusRow();
    void loadAccountList();
    void showModes();
    void startNewMessage();
    void backToReading();
    bool clearLoginAllowed(MailProtocol protocol);
    void startSending();
    void finishSending(const ZippedSendResult& outcome);
    void setBusy(bool busy);
    const ReceivedAttachment* receivedAttachment(const QListWidgetItem* entry) const;
    OutgoingMail composedMail(const QString& from) const;
    TlsTrust tlsTrust() const;
    QWidget* buildMessageList();
    void connectMailbox();
    void listHeader(int number, const QString& date, const QString& sender, const QString& subject);
    void writeListRow(int row, const QString& date, const QString& sender, const QString& subject);
    void endReceive();
    void showMessage(const ReceivedMessage& message);
    QString savedAttachment(const QString& name);
    void setStatus(const QString& text, const char* colour = nullptr);
    void showGmailButton();
    void leaveGmail();
    GmailClient& gmail();
    void listGmailPage(const QString& error);
    void sendThroughGmail();
    void finishGmailSend(bool sent, const QString& error);

    SharedState& state_;
    Prompter& prompter_;
    vault::PasswordCipher& cipher_;
    Hooks hooks_;
    ActiveMailAccount& active_;
    AccountList accounts_;
    MailModes modes_;
    bool fillingAccounts_ = false;
    ReceivedMessage readMessage_;   // the message last read: what Reply and Forward answer
    QThread* sendThread_ = nullptr; // the send in progress, off the user-interface thread
    std::unique_ptr<Pop3Worker> mailbox_;
    bool receiving_ = false;
    QHash<QString, QString> savedAttachments_; // the message read's attachments saved so far: name → file
    std::unique_ptr<GmailClient> gmail_;       // made when the web-mail account is first chosen
    bool usingGmail_ = false;
    bool gmailSending_ = false;

    QComboBox* accountList_ = nullptr;
    QToolButton* sendButton_ = nullptr;
    QToolButton* gmailButton_ = nullptr;
    QTableWidget* messageGrid_ = nullptr;
    QWidget* form_ = nullptr;
    QLineEdit* fromBox_ = nullptr;
    QLineEdit* toBox_ = nullptr;
    QLineEdit* ccBox_ = nullptr;
    QLineEdit* subjectBox_ = nullptr;
    QPlainTextEdit* messageText_ = nullptr;
    QListWidget* attachmentList_ = nullptr;
    QToolButton* addAttachmentButton_ = nullptr;
    QToolButton* deleteAttachmentButton_ = nullptr;
    QToolButton* saveAttachmentButton_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QCheckBox* zipBox_ = nullptr;
    QLineEdit* zipPathBox_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QProgressBar* busyIndicator_ = nullptr;
    widgets::ElidedLabel* statusLabel_ = nullptr;
};

} // namespace orvane::mail::ui
