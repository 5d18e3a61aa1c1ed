#pragma once

#include "mail/OutgoingMail.h"
#include "mail/ReceivedMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::mail {

// A message as the form hands it over for sending, with the zip archive to put the listed files in when
// the user asked for one.
struct Draft
{
    OutgoingMail mail;
    std::optional<QString> zipPath;
};

// How a send ended, and what the window shows of it.
struct SendOutcome
{
    bool sent = false;
    QString error;                 // told to the user when the send failed
    QString status;                // for the status line; empty leaves the line as it is
    const char* colour = nullptr;  // the status's colour; null for the line's own
    bool zipFolderMissing = false; // the archive's folder does not exist: the mail went without attachments
};

// How a mailbox's list looks, and what its commands do to the form beside it.
struct MailboxHabits
{
    QStringList titles;        // a first row of column titles; it stands for no message
    bool blankLastRow = false; // an empty row after the messages; it stands for no message
    bool listingStops = false; // a listing can be stopped halfway
    // Receive puts the form back to reading. Otherwise it only forgets what kind of message was being
    // written, and the mode text reads " - Receive Mode - " once the listing ends.
    bool receiveBacksToReading = false;
    bool readsFirstListed = false; // the first message listed is read at once
    bool forwardsToSender = false; // Forward addresses the message read to its sender
};

// A mailbox the mail window works with: it lists its messages, reads and removes one by its id, and sends.
// Each step reports through the signals, maybe before the call returns.
class Mailbox : public QObject
{
    Q_OBJECT
public:
    explicit Mailbox(MailboxHabits habits, QObject* parent = nullptr)
        : QObject(parent), habits_(std::move(habits))
    {
    }

    const MailboxHabits& habits() const { return habits_; }

    // Gets the mailbox ready for use; answers why it cannot be used, or empty.
    virtual QString open() { return {}; }
    // Whether a listing or a send may connect; a mailbox may first ask the user.
    virtual bool mayList() { return true; }
    virtual bool maySend() { return true; }

    virtual void list() = 0;
    virtual void stopListing() {}
    virtual void read(const QString& id) = 0;
    virtual void remove(const QString& id) = 0;
    // The draft as this mailbox sends it; the form shows its recipients so.
    virtual Draft asSent(Draft draft) const { return draft; }
    virtual void send(const Draft& draft) = 0;

signals:
    // The list's rows give way to the headers that follow.
    void listStarted();
    void headerListed(const orvane::mail::MessageHeader& header);
    // The listing ended, whole or stopped; `error`, for the status line, says what went wrong on the way.
    void listed(const QString& error);
    // The listing broke off; the rows listed so far stay, and the user is told `error`.
    void listFailed(const QString& error);
    void messageRead(const orvane::mail::ReceivedMessage& message);
    void readFailed();
    void sendFinished(const orvane::mail::SendOutcome& outcome);
    // The user's consent arrived: a listing asked for before it came was empty.
    void accessGranted();
    void status(const QString& text);   // for the status line
    void problem(const QString& error); // told to the user

private:
    MailboxHabits habits_;
};

} // namespace orvane::mail
