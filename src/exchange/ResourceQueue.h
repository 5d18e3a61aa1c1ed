#pragma once

#include "exchange/PairingRegistry.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace orvane::exchange {

// A stream received from a paired manager's profile, with its description.
struct Resource
{
    ProfileInfo from;
    QString description;
    QByteArray bytes;
};

// Hands received resources over one at a time, in the order they arrived, each from the event loop of
// `context`'s thread: a resource that arrives while the handler of another runs (a handler may show a
// modal question) waits until that handler has returned. What waits is bounded: past kMaxWaitingBytes a
// resource is refused, so a peer that floods while a question is open cannot fill the memory.
class ResourceQueue
{
public:
    static constexpr qsizetype kMaxWaitingBytes = 64 * 1024 * 1024;

    ResourceQueue(QObject& context, std::function<void(const Resource&)> deliver);

    // False when the resource would pass the bound; it is not kept then.
    bool push(Resource resource);

private:
    void deliverAll();

    QObject& context_;
    std::function<void(const Resource&)> deliver_;
    std::deque<Resource> waiting_;
    qsizetype waitingBytes_ = 0;
    bool scheduled_ = false;
    bool delivering_ = false;
};

} // namespace orvane::exchange
