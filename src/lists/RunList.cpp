/*
 * Steps through up to 200 addresses copied from a list, one per timer tick. start fills the slots
 * and answers slot 0; tick moves position on and, past the end, either stops or restarts; stop
 * resets the run.
 */
#include "lists/RunList.h"

namespace orvane::lists {

void RunList::takeInterval(int timeEntry)
{
    // An entry outside the table keeps the previous seconds.
    if (timeEntry >= 0 && timeEntry < int(kRunTimes.size()))
        seconds_ = kRunTimes[size_t(timeEntry)].seconds;
}

std::optional<QString> RunList::start(int treeIndex, const QStringList& addresses, int timeEntry)
{
    running_ = true;
    position = 0;
    listPosition = treeIndex;
    // running_ stays set, but tick answers nothing while found() is false.
    if (treeIndex < 0)
        return std::nullopt;
    siteCount = int(addresses.size());
    sites.fill(QString());
    for (int i = 0; i < siteCount && i < kMaxSites; ++i)
        sites[size_t(i)] = addresses[i];
    takeInterval(timeEntry);
    // With no addresses, slot 0 holds the empty text.
    return sites[0];
}

void RunList::stop()
{
    running_ = false;
    position = 0;
    seconds_ = kRunTimes[0].seconds;
}

std::optional<QString> RunList::tick(bool repeat, int timeEntry)
{
    if (!running_ || !found())
        return std::nullopt;
    // At most 200 sites are run, however long the list is.
    if (position + 1 < siteCount && position + 1 < kMaxSites) {
        ++position;
        return sites[size_t(position)];
    }
    if (!repeat) {
        stop();
        return std::nullopt;
    }
    takeInterval(timeEntry);
    position = 0;
    return sites[0];
}

} // namespace orvane::lists
