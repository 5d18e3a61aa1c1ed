#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/Composing.h"
#include "mail/MailAccounts.h"
#include "mail/Mailbox.h"
#include "mail/MessageList.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail::ui {

class ComposeForm;
class MailStatusRow;
class MailToolBar;
class MessagePane;

// "EMail": the list of a mailbox on the left, one form on the right that shows the message read or the one
// being written, and the New/Send button whose next step the mode decides. The mailbox is the POP3 one of
// the account in effect, or the web-mail account's once chosen.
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
        // Where the two mailboxes come from; when not given, the POP3 mailbox of the account in effect
        // and the web-mail account's.
        std::function<std::unique_ptr<Mailbox>()> makeAccountMailbox = nullptr;
        std::function<std::unique_ptr<Mailbox>()> makeWebMailbox = nullptr;
    };
    // `accountTable` is the program's table object of EMailCfg.cds, shared with the setup window.
    MailWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
               ActiveMailAccount& active, store::Table& accountTable, Hooks hooks, QWidget* parent = nullptr);
    ~MailWindow() override;

    // The page source handed over for sending: a forward with the text as its message.
    void forwardText(const QString& text);
    // A contact's address added to the To box, one ";" between addresses.
    void addToAddress(const QString& address);

    bool isUsingGmail() const { return webMailbox_ != nullptr && mailbox_ == webMailbox_.get(); }
    const MailModes& modes() const { return modes_; }
    bool isSending() const { return sending_; }
    bool isReceiving() const { return listing_ != nullptr; }

signals:
    // A send has ended, well or not; the form shows how.
    void sendFinished(bool sent);
    // The mailbox's list is as complete as it will get; a read has ended, shown or not.
    void receiveFinished();
    void readFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPanes();
    void connectToolBar();
    void connectMailbox(Mailbox& box);
    void connectListing(Mailbox& box);
    Mailbox& webMailbox();
    void chooseWebMailbox();
    void leaveWebMailbox();
    void loadAccountList();
    void showModes();
    void sendClicked();
    void startNewMessage();
    void backToReading();
    void replyClicked();
    void forwardClicked();
    void startSending();
    void finishSending(const SendOutcome& outcome);
    void receiveMail();
    void endListing(const Mailbox& box, const QString& error);
    void endReceive();
    void readMessage(const QString& id);
    void showMessage(const ReceivedMessage& message);
    void endRead();
    void viewAsPage();
    void setBusy(bool busy);
    void setStatus(const QString& text, const char* colour = nullptr);

    SharedState& state_;
    Prompter& prompter_;
    vault::PasswordCipher& cipher_;
    Hooks hooks_;
    AccountList accounts_;
    MailModes modes_;
    bool sending_ = false;
    MessageList messages_; // the rows of the mailbox in use, and of no other
    std::unique_ptr<Mailbox> accountMailbox_;
    std::unique_ptr<Mailbox> webMailbox_; // made when the web-mail account is first chosen
    Mailbox* mailbox_ = nullptr;          // the one in use
    Mailbox* listing_ = nullptr;          // the one whose listing is under way

    MailToolBar* toolBar_ = nullptr;
    MessagePane* messagePane_ = nullptr;
    ComposeForm* form_ = nullptr;
    MailStatusRow* statusRow_ = nullptr;
};

} // namespace orvane::mail::ui
