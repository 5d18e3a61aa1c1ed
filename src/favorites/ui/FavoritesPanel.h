#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "favorites/FavoritesFolder.h"

#include <QWidget>

#include <functional>

class QListView;

namespace orvane::favorites::ui {

// The Favorites panel: one folder of the user's Favorites as tiles (up, folders, shortcuts).
class FavoritesPanel : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        OpenPage open;                                  // puts an address into the box and runs Go
        std::function<void(const QString&)> showFolder; // the status bar's folder label
        std::function<void(int row)> renameOrDelete;    // the rename-or-delete dialog, modal
    };
    FavoritesPanel(SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);

    void showFavorites(); // the top of the Favorites folder
    void showFolder(const QString& folder);
    void openTile(int row);
    void tileSelected();
    void tileKeyPressed(int key);
    void fitTiles();

    // What the rename-or-delete dialog does to a tile.
    Result<Tile> renameTile(int row, const QString& text);
    void deleteTile(int row);

    const TileModel& tiles() const { return *model_; }
    QListView* tileView() const { return view_; }
    int selectedRow() const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMenu(const QPoint& at);

    SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    TileModel* model_;
    QListView* view_;
    int columns_ = 6;
    int rows_ = 6;
};

} // namespace orvane::favorites::ui
