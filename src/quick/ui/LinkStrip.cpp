/*
 * Builds the toolbar-link strip around one QuickList that lays its items out left to right and
 * wraps them. The strip starts hidden and keeps its height in step with the list's content after
 * every layout. addPage stores a link, appends its item, sets the running showLinkStrip flag and
 * shows the strip.
 */
#include "quick/ui/LinkStrip.h"

#include "quick/ui/QuickPanels.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orvane::quick::ui {

namespace {
// The height of one row in pixels; the strip's height stays between one and three of these.
constexpr int kRowHeight = 40;
} // namespace

LinkStrip::LinkStrip(store::Table& toolbar, SharedState& state, const Clock& clock, Prompter& prompter,
                     OpenPage open, QWidget* parent)
    : QWidget(parent), toolbar_(toolbar), state_(state), clock_(clock), prompter_(prompter),
      links_(new QuickList({"LinksList", "Links", " from the ToolBar ?", false}, toolbar, prompter,
                           std::move(open), this))
{
    setObjectName(QStringLiteral("LinkStrip"));
    setFixedHeight(kRowHeight);
    hide();
    links_->setFlow(QListView::LeftToRight);
    links_->setWrapping(true);
    links_->setResizeMode(QListView::Adjust);
    // Example: a content height of 95 with a frame width of 1 gives 95 + 4 = 99, which lies inside
    // 40..120 and is kept. A content height of 200 is held at 120, and the list then scrolls.
    connect(links_, &QuickList::laidOut, this, [this](int contentHeight) {
        const int frame = 2 * links_->frameWidth() + 2;
        setFixedHeight(std::clamp(contentHeight + frame, kRowHeight, 3 * kRowHeight));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(links_);
}

void LinkStrip::addStored(const std::vector<QuickItem>& stored)
{
    // Positions 0, 1, 2… append in turn, so the strip shows the links in the order they were
    // stored.
    for (size_t i = 0; i < stored.size(); ++i)
        addLinkItem(*links_, stored[i].name, stored[i].address, int(i));
}

QString LinkStrip::addPage(const CurrentPage& page)
{
    // A failed write is only warned of: the item is still added and the strip is still shown.
    if (const Result<void> added = addLinkRecord(toolbar_, page.name, page.url, clock_.now()); !added)
        prompter_.warn(added.error());
    addLinkItem(*links_, page.name, page.url, links_->count());
    state_.options.showLinkStrip = true;
    QWidget::show();
    return QStringLiteral("Added to ToolBar ") + page.name;
}

} // namespace orvane::quick::ui
