#pragma once

#include <QByteArray>
#include <QHash>

#include <chrono>

class QHostAddress;

namespace orvane::exchange {

using Millis = std::chrono::milliseconds;

// At most `maxEvents` events per key in each window of `window`. Keys are bounded too: when `maxKeys`
// keys are being counted, a new key is refused until an old window ends, so a sender that makes up a
// new key for every message gains nothing.
class RateLimiter
{
public:
    RateLimiter(int maxEvents, Millis window, int maxKeys);

    // Counts one event of `key` at `now` (milliseconds); false when it is over the limit.
    bool allow(const QByteArray& key, qint64 now);

private:
    struct Count
    {
        qint64 windowStart = 0;
        int events = 0;
    };
    void dropEndedWindows(qint64 now);

    int maxEvents_;
    qint64 window_;
    int maxKeys_;
    QHash<QByteArray, Count> counts_;
};

// Password attempts per key: at most `maxFailures` failures in `window`, then no attempt for `pause`.
// An attempt counts against the limit from its start, so attempts run side by side cannot pass it.
// With a `longestPause` longer than `pause` the pause grows: a key that reaches the limit again before
// `longestPause` has passed since its last pause ended waits twice as long as the last time, up to
// `longestPause`; after that long a quiet key starts from `pause` again. So someone who keeps guessing
// gains fewer guesses each round instead of a fresh set after every pause.
class FailureLimiter
{
public:
    FailureLimiter(int maxFailures, Millis window, Millis pause, Millis longestPause = Millis(0));

    // Starts an attempt; false when the key is paused or its attempts would pass the limit.
    bool begin(const QByteArray& key, qint64 now);
    // Ends an attempt begun before; only a failed one counts.
    void end(const QByteArray& key, bool failed, qint64 now);
    bool paused(const QByteArray& key, qint64 now) const;

private:
    struct Attempts
    {
        QList<qint64> failures;
        int running = 0;
        qint64 pausedUntil = 0;
        qint64 lastPause = 0; // the length of the last pause, while the pause grows
    };
    void pause(Attempts& attempts, qint64 now) const;
    bool backingOff(const Attempts& attempts, qint64 now) const;

    int maxFailures_;
    qint64 window_;
    qint64 pause_;
    qint64 longestPause_;
    QHash<QByteArray, Attempts> attempts_;
};

// The key under which a remote address is limited: the address itself, or for IPv6 its /64 network,
// since one machine may use any address in it.
QByteArray limitKey(const QHostAddress& address);

} // namespace orvane::exchange
