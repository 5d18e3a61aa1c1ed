/*
 * Counts events and password attempts per key in memory, with times given by the caller in
 * milliseconds. RateLimiter keeps one window per key that starts at the key's first event after
 * its last window ended. FailureLimiter keeps each key's failure times within the window, its
 * attempts running and its pause, and doubles the pause while a key keeps failing. limitKey gives
 * the key a remote address is counted under.
 */
#include "exchange/Limits.h"

#include <QHostAddress>

namespace orvane::exchange {

RateLimiter::RateLimiter(int maxEvents, Millis window, int maxKeys)
    : maxEvents_(maxEvents), window_(window.count()), maxKeys_(maxKeys)
{
}

void RateLimiter::dropEndedWindows(qint64 now)
{
    counts_.removeIf([&](const auto& entry) { return now - entry.value().windowStart >= window_; });
}

bool RateLimiter::allow(const QByteArray& key, qint64 now)
{
    auto found = counts_.find(key);
    if (found == counts_.end()) {
        // Only keys whose window has ended are dropped, so while all windows run a new key is
        // refused.
        if (counts_.size() >= maxKeys_)
            dropEndedWindows(now);
        if (counts_.size() >= maxKeys_)
            return false;
        found = counts_.insert(key, Count{now, 0});
    }
    // The window restarts at this event: with 20 events in 10000 ms, the 21st within the window is
    // refused, and one at its start plus 10000 counts as the first again.
    if (now - found->windowStart >= window_)
        *found = Count{now, 0};
    // Refused events are counted too, so a key that keeps sending stays refused until its window
    // ends.
    return ++found->events <= maxEvents_;
}

FailureLimiter::FailureLimiter(int maxFailures, Millis window, Millis pause, Millis longestPause)
    : maxFailures_(maxFailures), window_(window.count()), pause_(pause.count()),
      longestPause_(std::max(pause, longestPause).count())
{
}

bool FailureLimiter::paused(const QByteArray& key, qint64 now) const
{
    return now < attempts_.value(key).pausedUntil;
}

bool FailureLimiter::begin(const QByteArray& key, qint64 now)
{
    if (paused(key, now))
        return false;
    Attempts& attempts = attempts_[key];
    attempts.failures.removeIf([&](qint64 failure) { return now - failure >= window_; });
    // Running attempts count as failures: with a limit of 3, two failures and one attempt running
    // refuse a fourth.
    if (attempts.failures.size() + attempts.running >= maxFailures_)
        return false;
    ++attempts.running;
    return true;
}

void FailureLimiter::end(const QByteArray& key, bool failed, qint64 now)
{
    Attempts& attempts = attempts_[key];
    // Kept at zero so an end without a begin cannot lend a key extra attempts.
    attempts.running = std::max(0, attempts.running - 1);
    if (!failed) {
        // The key is forgotten only when it holds nothing, so a growing pause is remembered
        // between rounds.
        if (attempts.running == 0 && attempts.failures.isEmpty() && !backingOff(attempts, now))
            attempts_.remove(key);
        return;
    }
    attempts.failures.append(now);
    if (attempts.failures.size() >= maxFailures_) {
        pause(attempts, now);
        attempts.failures.clear();
    }
}

// Whether the key is paused, or its next pause would be longer than the first.
bool FailureLimiter::backingOff(const Attempts& attempts, qint64 now) const
{
    return now < attempts.pausedUntil || (attempts.lastPause > 0 && now - attempts.pausedUntil < longestPause_);
}

void FailureLimiter::pause(Attempts& attempts, qint64 now) const
{
    const bool again = backingOff(attempts, now);
    // With a pause of 1000 and a longest of 8000, pauses run 1000, 2000, 4000, 8000, 8000 while
    // the key keeps failing.
    const qint64 length = again ? std::min(2 * attempts.lastPause, longestPause_) : pause_;
    attempts.pausedUntil = now + length;
    // Without growth lastPause stays 0, so backingOff looks only at the running pause.
    if (longestPause_ > pause_)
        attempts.lastPause = length;
}

QByteArray limitKey(const QHostAddress& address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4)
        return QByteArray::number(ipv4);
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    // The first 8 bytes are the /64 network prefix.
    return QByteArray(reinterpret_cast<const char*>(ipv6.c), 8);
}

} // namespace orvane::exchange
