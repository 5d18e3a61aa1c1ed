#pragma once

#include "app/AppState.h"
#include "app/Prompter.h"
#include "favorites/FavoritesFolder.h"

#include <QWidget>

#include <functional>

class QListView;
class QThread;

namespace orvane::favorites::ui {

// The Favorites panel: one folder of the user's Favorites as tiles (up, folders, shortcuts).
class FavoritesPanel : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> open;       // puts an address into the box and runs Go
        std::function<void(const QString&)> showFolder; // the status bar's folder label
        std::function<void(int row)> renameOrDelete;    // the rename-or-delete dialog, modal
    };
    FavoritesPanel(app::AppState& state, app::Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);
    ~FavoritesPanel() override;

    void LoadFavorites();
    void ShowFavoritesFolder(const QString& folder);
    void TileList1TileClick(int row);
    void TileList1Click();
    void TileList1KeyDown(int key);
    void TileList1Resize();

    // What the rename-or-delete dialog does to a tile.
    Renamed renameTile(int row, const QString& text);
    void deleteTile(int row);

    const TileModel& tiles() const { return *model_; }
    QListView* TileList1() const { return view_; }
    int selectedRow() const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool scanning() const;

signals:
    void favoritesScanned();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startScan();
    void showMenu(const QPoint& at);

    app::AppState& state_;
    app::Prompter& prompter_;
    Hooks hooks_;
    TileModel* model_;
    QListView* view_;
    QThread* scan_ = nullptr;
    int columns_ = 6;
    int rows_ = 6;
};

} // namespace orvane::favorites::ui
