/*
 * A bounded first-in first-out queue whose delivery runs from context's event loop. push stores a
 * resource and posts one deliverAll, unless one is already posted or running. deliverAll then
 * drains the queue, including anything pushed while deliver_ runs.
 */
#include "exchange/ResourceQueue.h"

namespace orvane::exchange {

ResourceQueue::ResourceQueue(QObject& context, std::function<void(const Resource&)> deliver)
    : context_(context), deliver_(std::move(deliver))
{
}

bool ResourceQueue::push(Resource resource)
{
    // The bound is checked before adding, so a single resource larger than 64 MiB is always
    // refused.
    if (waitingBytes_ + resource.bytes.size() > kMaxWaitingBytes)
        return false;
    waitingBytes_ += resource.bytes.size();
    waiting_.push_back(std::move(resource));
    // A push during deliver_, for example from the nested event loop of a modal question, only
    // queues; the running loop picks it up.
    if (scheduled_ || delivering_)
        return true;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { deliverAll(); }, Qt::QueuedConnection);
    return true;
}

void ResourceQueue::deliverAll()
{
    scheduled_ = false;
    delivering_ = true;
    while (!waiting_.empty()) {
        // The resource is taken out and its bytes uncounted before deliver_ runs, so a push made
        // meanwhile sees the right total.
        const Resource resource = std::move(waiting_.front());
        waiting_.pop_front();
        waitingBytes_ -= resource.bytes.size();
        deliver_(resource);
    }
    delivering_ = false;
}

} // namespace orvane::exchange
