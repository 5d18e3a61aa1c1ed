/*
 * A Mailbox that lists, reads and removes POP3 messages through a Pop3Worker, and sends on a
 * thread of its own. The constructor wires the worker's signals to the Mailbox signals, turning
 * message numbers into text ids. mayList and maySend ask the user before a password would go out
 * unencrypted. send ends the POP3 session, runs sendZipped on a new thread, and reports back on
 * this object's thread when the thread finishes.
 */
#include "mail/Pop3Mailbox.h"

#include <QSettings>
#include <QThread>

#include <memory>

namespace orvane::mail {

// Messages 1 to n in rows 0 to n - 1, and an empty row after them.
MailboxHabits pop3Habits()
{
    // There are no titles, so titleRows is 0 and message k sits in row k - 1.
    MailboxHabits habits;
    habits.blankLastRow = true;
    habits.listingStops = true;
    habits.forwardsToSender = true;
    return habits;
}

Pop3Mailbox::Pop3Mailbox(const ActiveMailAccount& account, AccountList& accounts, Prompter& prompter,
                         QString settingsFile, QObject* parent)
    : Mailbox(pop3Habits(), parent), account_(account), accounts_(accounts), prompter_(prompter),
      settingsFile_(std::move(settingsFile))
{
    connectWorker();
}

Pop3Mailbox::~Pop3Mailbox()
{
    if (sendThread_ != nullptr) {
        // Waiting lets a running send end before its thread object is deleted.
        sendThread_->wait();
        delete sendThread_;
    }
}

// Message k is listed with the id "k"; with no message at all the list stays as it was.
void Pop3Mailbox::connectWorker()
{
    connect(&worker_, &Pop3Worker::counted, this, [this](int count) {
        // A count of zero emits nothing, so the rows from the last listing stay.
        if (count > 0)
            emit listStarted();
    });
    connect(&worker_, &Pop3Worker::headerListed, this,
            [this](int number, const QString& date, const QString& sender, const QString& subject) {
                emit headerListed({QString::number(number), date, sender, subject});
            });
    // A finished listing and a stopped one both report no error.
    connect(&worker_, &Pop3Worker::received, this, [this] { emit listed({}); });
    connect(&worker_, &Pop3Worker::receiveCancelled, this, [this] { emit listed({}); });
    connect(&worker_, &Pop3Worker::receiveFailed, this, &Mailbox::listFailed);
    connect(&worker_, &Pop3Worker::messageRead, this,
            [this](int, const ReceivedMessage& message) { emit messageRead(message); });
    connect(&worker_, &Pop3Worker::readFailed, this, [this] { emit readFailed(); });
    connect(&worker_, &Pop3Worker::removeFailed, this,
            [this](int, const QString& error) { emit problem(error); });
}

bool Pop3Mailbox::mayList()
{
    return clearLoginAllowed(MailProtocol::Pop3);
}

bool Pop3Mailbox::maySend()
{
    return clearLoginAllowed(MailProtocol::Smtp);
}

// A password goes out unencrypted only when the user agrees, once per account: nothing is sent otherwise.
bool Pop3Mailbox::clearLoginAllowed(MailProtocol protocol)
{
    // No question is asked when sendsPasswordInClear is false for this protocol or the account has
    // already confirmed.
    if (!sendsPasswordInClear(account_, protocol) || account_.clearLoginConfirmed)
        return true;
    const QString server = protocol == MailProtocol::Pop3 ? account_.popServer : account_.smtpServer;
    if (!prompter_.askYesNo(QStringLiteral("The connection to %1 is not encrypted: the password would cross "
                                           "the network in clear, where anyone on the way can read it. "
                                           "Send it anyway?")
                                .arg(server))) {
        // A refusal returns false, so the caller does not connect.
        emit status(QStringLiteral("The password was not sent."));
        return false;
    }
    // The consent is handed to the account list before the connection goes ahead.
    accounts_.confirmClearLogin();
    return true;
}

void Pop3Mailbox::list()
{
    worker_.receive(account_, tlsTrust());
}

void Pop3Mailbox::stopListing()
{
    worker_.cancelReceive();
}

void Pop3Mailbox::read(const QString& id)
{
    // The ids this class emits are message numbers, so toInt gives back the worker's number.
    worker_.read(id.toInt());
}

void Pop3Mailbox::remove(const QString& id)
{
    worker_.remove(id.toInt());
}

// The zip archive and the send run on a thread of their own; the window stays usable meanwhile.
void Pop3Mailbox::send(const Draft& draft)
{
    const ActiveMailAccount account = account_;
    const TlsTrust trust = tlsTrust();
    // The outcome is shared because the thread writes it and the finished handler reads it, only
    // after the thread has ended.
    auto outcome = std::make_shared<ZippedSendResult>();
    worker_.quit(); // the server removes the messages marked for deletion
    // [=] copies the account, the draft and the trust into the thread, so the send does not depend
    // on the caller's draft staying alive.
    sendThread_ = QThread::create([=] { *outcome = sendZipped(account, draft.mail, draft.zipPath, trust); });
    connect(sendThread_, &QThread::finished, this, [this, outcome] {
        // deleteLater is used rather than delete because the thread object is still emitting
        // finished.
        sendThread_->deleteLater();
        sendThread_ = nullptr;
        // This runs on this object's thread, because the connection's receiver is this.
        finishSending(*outcome);
    });
    sendThread_->start();
}

void Pop3Mailbox::finishSending(const ZippedSendResult& outcome)
{
    SendOutcome shown;
    shown.sent = outcome.result.ok();
    shown.error = outcome.result.error();
    // Only a missing zip folder sets a status; otherwise the status line is left as it is, and the
    // colour stays null, so the line keeps its own.
    if (outcome.zip == ZipOutcome::MissingFolder) {
        shown.status =
            QStringLiteral("Could Not Create Zip File - Invalid Folder Location - Double Click to Locate");
        shown.zipFolderMissing = true;
    }
    emit sendFinished(shown);
}

TlsTrust Pop3Mailbox::tlsTrust() const
{
    // The settings file is read on every call, so a change applies to the next listing or send. An
    // empty value gives no extra file, and applyTlsTrust then only turns the checks on.
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    return TlsTrust{settings.value(QStringLiteral("Mail/ExtraCertificateAuthorities")).toString()};
}

} // namespace orvane::mail
