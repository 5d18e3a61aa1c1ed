/*
 * Holds the four side panels as bottom tabs and fills the heavy ones lazily. Lists gets its data
 * and tree, and Thumbs its stored pictures, the first time either is shown or asked for, while
 * History's tree is reloaded each time its tab is chosen. The Favorites panel's rename-or-delete
 * hook is turned into the renameOrDeleteAsked signal.
 */
#include "app/ui/PanelTabs.h"

#include "favorites/ui/FavoritesPanel.h"
#include "history/ui/HistoryPanel.h"
#include "lists/ui/ListsPanel.h"
#include "quick/QuickLinks.h"
#include "quick/ui/QuickPanels.h"

#include <QTabBar>

#include <utility>

namespace orvane::app::ui {

PanelTabs::PanelTabs(Profile& profile, SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent)
    : QTabWidget(parent), profile_(profile)
{
    setObjectName(QStringLiteral("PanelTabs"));
    setTabPosition(QTabWidget::South);
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    setMinimumWidth(20);
    favorites_ = new favorites::ui::FavoritesPanel(
        state, prompter, {hooks.open, hooks.showFolder, [this](int row) { emit renameOrDeleteAsked(row); }},
        this);
    addTab(favorites_, QStringLiteral("Favorites"));
    lists_ = new lists::ui::ListsPanel(prompter, hooks.open, this);
    addTab(lists_, QStringLiteral("Lists"));
    thumbs_ = new quick::ui::QuickList({"ThumbsList", "Thumbs", " from the List ?", true}, profile_.thumbs,
                                       prompter, hooks.open, this);
    thumbs_->setIconSize(QSize(80, 60));
    thumbs_->setWordWrap(true);
    addTab(thumbs_, QStringLiteral("Thumbs"));
    history_ = new history::ui::HistoryPanel([this]() -> store::Table& { return profile_.history(); },
                                             prompter, hooks.open, this);
    addTab(history_, QStringLiteral("History"));
    connect(this, &QTabWidget::currentChanged, this, &PanelTabs::panelChanged);
}

lists::ui::ListsPanel& PanelTabs::lists()
{
    // The stale mark is cleared here because the tree built next already holds any sites added
    // before.
    if (!listsReady_) {
        listsReady_ = true;
        listsTreeStale_ = false;
        lists_->setLists(&profile_.lists());
        lists_->rebuildTree();
    }
    return *lists_;
}

quick::ui::QuickList& PanelTabs::thumbs()
{
    if (!thumbsLoaded_)
        loadThumbs();
    return *thumbs_;
}

QString PanelTabs::visitedAddress(const QString& typed)
{
    history_->expandAll();
    return history::matchHistoryName(history_->tree(), typed);
}

void PanelTabs::addThumbnail(const QString& address, int number, const QImage& picture)
{
    // Going through thumbs() loads the stored thumbnails first, so the new one is appended after
    // them rather than standing alone.
    quick::ui::addThumbItem(thumbs(), address, address, number, picture);
    setCurrentWidget(thumbs_);
}

store::OpenReport PanelTabs::reopenThumbs()
{
    const store::OpenReport report =
        quick::openThumbs(profile_.thumbs, profile_.thumbs.fileName(), profile_.storedThumbs);
    // The panel is cleared first so loadThumbs does not append copies beside the old items;
    // afterwards the panel counts as loaded even if it was never shown.
    thumbs_->clear();
    loadThumbs();
    return report;
}

void PanelTabs::panelChanged(int index)
{
    if (widget(index) == history_)
        history_->loadTree(QStringLiteral("D"));
    if (widget(index) == thumbs_)
        thumbs();
    if (widget(index) == lists_) {
        // A stale tree is rebuilt only once the panel is set up; on first show lists() builds the
        // tree anyway, so it is not built twice.
        if (listsReady_ && std::exchange(listsTreeStale_, false))
            lists_->rebuildTree();
        lists();
    }
}

void PanelTabs::loadThumbs()
{
    thumbsLoaded_ = true;
    for (const quick::QuickItem& thumb : profile_.storedThumbs)
        quick::ui::addThumbItem(*thumbs_, thumb.name, thumb.address, thumb.number,
                                QImage::fromData(thumb.picture, "PNG"));
}

} // namespace orvane::app::ui
