#pragma once

#include "mail/MailAccounts.h"
#include "mail/MailLibraries.h"
#include "mail/Pop3Session.h"
#include "mail/ReceivedMessage.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace orvane::mail {

// The mail window's POP3 mailbox, worked on a thread of its own so that the window stays live. Requests
// are queued and run one after another on that thread over one session, which stays open between them
// (reading and deleting use the connection Receive opened); their results come back as signals, delivered
// on the thread that made the worker.
class Pop3Worker : public QObject
{
    Q_OBJECT

public:
    explicit Pop3Worker(QObject* parent = nullptr);
    // Stops a listing in progress, quits the session (so marked messages are removed) and ends the thread.
    ~Pop3Worker() override;

    // Quits the session, connects and logs in anew, counts the messages and lists the header of each:
    // counted, then headerListed for messages 1 to n in order, then received; or receiveCancelled, or
    // receiveFailed with the error's text.
    void receive(const ActiveMailAccount& account, const TlsTrust& trust,
                 const std::optional<ConnectRoute>& route = std::nullopt);
    // Fetches message `number` whole: messageRead, or readFailed after quitting the session (a message
    // marked for deletion is then removed), with nothing to show.
    void read(int number);
    // Marks message `number` for deletion, done at the next quit: removed or removeFailed.
    void remove(int number);
    // QUIT when connected: before another connection, before sending mail, at the end.
    void quit();
    // Stops the listing of every receive asked for so far, after the header being fetched. The session
    // stays open, so the listed messages can be read. Safe from any thread.
    void cancelReceive();

signals:
    void counted(int count); // the number of messages; above 0 the listing starts
    void headerListed(int number, const QString& date, const QString& sender, const QString& subject);
    void received(int count); // every header listed
    void receiveCancelled(int listed);
    void receiveFailed(const QString& error);
    void messageRead(int number, const orvane::mail::ReceivedMessage& message);
    void readFailed(int number);
    void removed(int number);
    void removeFailed(int number, const QString& error);

private:
    void post(std::function<void()> step);
    void runReceive(const ActiveMailAccount& account, const TlsTrust& trust,
                    const std::optional<ConnectRoute>& route, quint64 request);
    bool listHeaders(int count, quint64 request);
    void runRead(int number);
    void runRemove(int number);

    QThread thread_;
    QObject* threadContext_; // lives on thread_: the steps run in its event queue
    Pop3Session session_;    // used on thread_ only
    std::atomic<quint64> receivesAsked_ = 0;
    std::atomic<quint64> cancelledUpTo_ = 0;
};

} // namespace orvane::mail
