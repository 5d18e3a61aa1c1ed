/*
 * Adapts the web-mail client to the Mailbox interface. open reads the service settings, checks
 * them, and only then gives them to the client. list, read, remove and send pass straight to the
 * client, and connectClient turns the client's signals into the Mailbox's own. A fetched page
 * comes back through listPage, which sends each header between listStarted and listed. Every send,
 * refused here or finished by the client, ends in finishSending as a SendOutcome with its status
 * text and colour.
 */
#include "mail/WebMailbox.h"

#include "mail/GmailMessages.h"
#include "mail/GmailService.h"

namespace orvane::mail {

// Column titles in row 0, message i of the page in row i + 1.
MailboxHabits webMailHabits()
{
    MailboxHabits habits;
    habits.titles = QStringList{QStringLiteral("Date"), QStringLiteral("Subject"), QStringLiteral("Message")};
    habits.receiveBacksToReading = true;
    habits.readsFirstListed = true;
    return habits;
}

namespace {
SendOutcome sendOutcome(bool sent, const QString& error)
{
    SendOutcome outcome;
    outcome.sent = sent;
    outcome.error = error;
    outcome.status = sent ? QStringLiteral("Email was sent") : QStringLiteral("Error sending email");
    // Green for a sent message, red for a failed one.
    outcome.colour = sent ? "#008000" : "#ff0000";
    return outcome;
}
} // namespace

WebMailbox::WebMailbox(const QString& settingsFile, vault::PasswordCipher& cipher,
                       std::function<void(const QUrl&)> openConsentPage, QObject* parent)
    : Mailbox(webMailHabits(), parent), settingsFile_(settingsFile),
      client_(gmailTokenFile(settingsFile), cipher)
{
    client_.openConsentPage = std::move(openConsentPage);
    connectClient();
}

void WebMailbox::connectClient()
{
    connect(&client_, &GmailClient::listed, this, &WebMailbox::listPage);
    // The client's message id is dropped, so listeners get only the decoded message.
    connect(&client_, &GmailClient::messageRead, this,
            [this](const QString&, const ReceivedMessage& message) { emit messageRead(message); });
    // The error text goes out as status, because readFailed itself carries no reason.
    connect(&client_, &GmailClient::readFailed, this, [this](const QString& error) {
        emit status(error);
        emit readFailed();
    });
    connect(&client_, &GmailClient::sendFinished, this, &WebMailbox::finishSending);
    connect(&client_, &GmailClient::trashed, this,
            [this] { emit status(QStringLiteral("The message was moved to the trash.")); });
    connect(&client_, &GmailClient::trashFailed, this, &Mailbox::problem);
    connect(&client_, &GmailClient::accountProblem, this, &Mailbox::problem);
    connect(&client_, &GmailClient::authorized, this, &Mailbox::accessGranted);
}

QString WebMailbox::open()
{
    const GmailService service = gmailService(settingsFile_);
    // When open returns early like this, the client is not given a service at all.
    if (service.clientId.isEmpty())
        return QStringLiteral("Please provide a valid application ID for the client component");
    if (QString problem = insecureServiceAddress(service); !problem.isEmpty())
        return problem;
    client_.setService(service);
    return {};
}

void WebMailbox::list()
{
    client_.listNextPage();
}

// The page fetched replaces the list, even an empty one: the list shows what the service answered.
void WebMailbox::listPage(const QString& error)
{
    emit listStarted();
    for (const MessageHeader& header : client_.page())
        emit headerListed(header);
    emit listed(error);
}

void WebMailbox::read(const QString& id)
{
    client_.read(id);
}

void WebMailbox::remove(const QString& id)
{
    client_.moveToTrash(id);
}

// The To and CC boxes end with ";" as the message goes; the service sends it as the signed-in user, and
// the files go one by one.
Draft WebMailbox::asSent(Draft draft) const
{
    draft.mail.from.clear();
    draft.mail.to = closedRecipientList(draft.mail.to);
    draft.mail.cc = closedRecipientList(draft.mail.cc);
    // With no zip path, attachmentPaths stay as separate files, as the comment above says.
    draft.zipPath.reset();
    return draft;
}

void WebMailbox::send(const Draft& draft)
{
    // An empty To and CC never reaches the client. The refusal goes out at once, through the same
    // path as a finished send.
    if (mailboxAddresses(draft.mail.to).isEmpty() && mailboxAddresses(draft.mail.cc).isEmpty()) {
        finishSending(false, QStringLiteral("There is no address in To or CC to send the message to."));
        return;
    }
    client_.send(draft.mail);
}

void WebMailbox::finishSending(bool sent, const QString& error)
{
    emit sendFinished(sendOutcome(sent, error));
}

} // namespace orvane::mail
