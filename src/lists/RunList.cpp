#include "lists/RunList.h"

namespace orvane::lists {

void RunList::takeInterval(int timeEntry)
{
    if (timeEntry >= 0 && timeEntry < int(RUNTIME_ARR.size()))
        seconds_ = RUNTIME_ARR[size_t(timeEntry)].seconds;
}

std::optional<QString> RunList::start(int treeIndex, const QStringList& sites, int timeEntry)
{
    running_ = true;
    INDX_POS = 0;
    WKTREEINDX = treeIndex;
    if (treeIndex < 0)
        return std::nullopt;
    WKTREECNT = int(sites.size());
    WEBPAGE_ARR.fill(QString());
    for (int i = 0; i < WKTREECNT && i < kMaxSites; ++i)
        WEBPAGE_ARR[size_t(i)] = sites[i];
    takeInterval(timeEntry);
    return WEBPAGE_ARR[0];
}

void RunList::stop()
{
    running_ = false;
    INDX_POS = 0;
    seconds_ = RUNTIME_ARR[0].seconds;
}

std::optional<QString> RunList::tick(bool repeat, int timeEntry)
{
    if (!running_ || !found())
        return std::nullopt;
    // At most 200 sites are run, however long the list is.
    if (INDX_POS + 1 < WKTREECNT && INDX_POS + 1 < kMaxSites) {
        ++INDX_POS;
        return WEBPAGE_ARR[size_t(INDX_POS)];
    }
    if (!repeat) {
        stop();
        return std::nullopt;
    }
    takeInterval(timeEntry);
    INDX_POS = 0;
    return WEBPAGE_ARR[0];
}

} // namespace orvane::lists
