#pragma once

#include "app/Profile.h"
#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QTabWidget>

#include <functional>

namespace orvane::favorites::ui {
class FavoritesPanel;
}
namespace orvane::history::ui {
class HistoryPanel;
}
namespace orvane::lists::ui {
class ListsPanel;
}
namespace orvane::quick::ui {
class QuickList;
}

namespace orvane::app::ui {

// The four panels beside the pages, as tabs under them: Favorites, Lists, Thumbs and History. Each is
// filled when first shown (or first asked for), so the first page does not wait for them.
class PanelTabs : public QTabWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        OpenPage open;                                  // puts an address into the box and runs Go
        std::function<void(const QString&)> showFolder; // the Favorites folder, in the status bar
    };
    // The profile, state and prompter must outlive the panels.
    PanelTabs(Profile& profile, SharedState& state, Prompter& prompter, Hooks hooks,
              QWidget* parent = nullptr);

    favorites::ui::FavoritesPanel& favorites() const { return *favorites_; }
    lists::ui::ListsPanel& lists(); // given the stored lists and their tree on first use
    quick::ui::QuickList& thumbs(); // the stored thumbnails put in on first use
    history::ui::HistoryPanel& history() const { return *history_; }

    // The address of a visited page whose name begins with `typed`: what the address box proposes.
    QString visitedAddress(const QString& typed);
    // A new thumbnail, shown at once.
    void addThumbnail(const QString& address, int number, const QImage& picture);
    // Thumbs.cds was replaced: the panel shows what it holds now.
    store::OpenReport reopenThumbs();
    // A site was added to a list: the tree is rebuilt when the panel is next shown.
    void listSiteAdded() { listsTreeStale_ = true; }

signals:
    void renameOrDeleteAsked(int row); // for the favourite of that row of the Favorites panel

private:
    void panelChanged(int index);
    void loadThumbs();

    Profile& profile_;
    favorites::ui::FavoritesPanel* favorites_;
    lists::ui::ListsPanel* lists_;
    quick::ui::QuickList* thumbs_;
    history::ui::HistoryPanel* history_;
    bool listsReady_ = false;
    bool listsTreeStale_ = false;
    bool thumbsLoaded_ = false;
};

} // namespace orvane::app::ui
