/*
 * Runs POP3 requests on a thread the worker owns. Each public call posts a lambda to
 * threadContext_, an object living on that thread, so the steps run one at a time in its event
 * queue over the single session_. Receives are numbered as they are asked for; cancelReceive
 * records the highest number so far, and a listing stops once its own number is at or below that.
 */
#include "mail/Pop3Worker.h"

namespace orvane::mail {

// threadContext_ is made without a parent so that it can move to thread_; it is deleted there when
// the thread's loop finishes.
Pop3Worker::Pop3Worker(QObject* parent) : QObject(parent), threadContext_(new QObject)
{
    threadContext_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, threadContext_, &QObject::deleteLater);
    thread_.start();
}

Pop3Worker::~Pop3Worker()
{
    cancelReceive();
    // The destructor blocks until QUIT has run on the worker thread, so marked messages are
    // removed before the thread stops.
    QMetaObject::invokeMethod(
        threadContext_, [this] { session_.quit(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void Pop3Worker::receive(const ActiveMailAccount& account, const TlsTrust& trust,
                         const std::optional<ConnectRoute>& route)
{
    // The number is taken before posting, so a cancel right after covers this request: with asked
    // at 3, cancel sets cancelledUpTo_ to 3 and listing 3 stops at its first check.
    const quint64 request = ++receivesAsked_;
    post([this, account, trust, route, request] { runReceive(account, trust, route, request); });
}

void Pop3Worker::read(int number)
{
    post([this, number] { runRead(number); });
}

void Pop3Worker::remove(int number)
{
    post([this, number] { runRemove(number); });
}

void Pop3Worker::quit()
{
    post([this] { session_.quit(); });
}

void Pop3Worker::cancelReceive()
{
    cancelledUpTo_ = receivesAsked_.load();
}

void Pop3Worker::post(std::function<void()> step)
{
    QMetaObject::invokeMethod(threadContext_, std::move(step), Qt::QueuedConnection);
}

void Pop3Worker::runReceive(const ActiveMailAccount& account, const TlsTrust& trust,
                            const std::optional<ConnectRoute>& route, quint64 request)
{
    const Result<void> connected = session_.connect(account, trust, route);
    const Result<int> count = connected ? session_.stat() : Result<int>(Failure{connected.error()});
    if (!count) {
        emit receiveFailed(count.error());
        return;
    }
    emit counted(*count);
    if (listHeaders(*count, request))
        emit received(*count);
}

// Messages 1 to `count`, in order; false when the listing stopped (what was listed stays listed).
bool Pop3Worker::listHeaders(int count, quint64 request)
{
    for (int number = 1; number <= count; ++number) {
        // This is checked before each TOP, so a cancel takes effect after the header being
        // fetched, with number - 1 headers listed.
        if (cancelledUpTo_ >= request) {
            emit receiveCancelled(number - 1);
            return false;
        }
        const Result<QByteArray> header = session_.top(number, 0);
        if (!header) {
            emit receiveFailed(header.error());
            return false;
        }
        const ReceivedMessage message = parseMessage(*header);
        emit headerListed(number, listDate(message.date), message.sender, message.subject);
    }
    return true;
}

void Pop3Worker::runRead(int number)
{
    const Result<QByteArray> raw = session_.retrieve(number);
    if (!raw) {
        // After -ERR the session is still open and this says QUIT; after a lost connection it does
        // nothing.
        session_.quit();
        emit readFailed(number);
        return;
    }
    emit messageRead(number, parseMessage(*raw));
}

void Pop3Worker::runRemove(int number)
{
    if (const Result<void> marked = session_.markDeleted(number))
        emit removed(number);
    else
        emit removeFailed(number, marked.error());
}

} // namespace orvane::mail
