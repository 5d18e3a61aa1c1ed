#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "favorites/BookMarks.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListView;

namespace orvane::favorites::ui {

// "Internal BookMarks": the bookmark folders as tiles, shown modally by the main window.
class TBookMarks1 : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> open; // puts an address into the box and runs Go
        std::function<bool()> favoritesHaveTiles; // Add URL works while the Favorites panel shows tiles
        std::function<bool(const QString&)>
            askFolderName; // the Add Folder dialog: true when a name was given
        std::function<void(const QString&)> showHelp;
    };
    TBookMarks1(app::AppState& state, app::Prompter& prompter, const app::Clock& clock, Hooks hooks,
                QWidget* parent = nullptr);

    void AddFolderBtnClick();
    void AddURLBtnClick();
    void DeleteBtnClick();
    void TileList1TileClick(int row);
    void ExportFavoritesBtnClick(); // "Import Favorites"
    void ExportBookMarksBtnClick(); // "Export BookMarks"

    BookMarks& bookMarks() { return bookMarks_; }
    QListView* TileList1() const { return view_; }

private:
    void report(const store::OpenReport& report, const QString& path);
    void showProgress(const QString& status);
    int selectedRow() const;

    app::AppState& state_;
    app::Prompter& prompter_;
    const app::Clock& clock_;
    Hooks hooks_;
    BookMarks bookMarks_;
    QListView* view_;
    QLabel* label1_;
};

} // namespace orvane::favorites::ui
