/*
 * Builds a tile window over a BookMarks store that it owns. A tool bar of six buttons calls the
 * handler methods, a tile view shows the store's tiles, and a status bar label shows progress and
 * results. The constructor opens the store's two data files at once and warns through the prompter
 * about any problem. A tile click opens the address the store returns, or scrolls back to the top
 * when there is none. Imports and exports report each step through showProgress.
 */
#include "favorites/ui/BookMarksWindow.h"

#include "app/ui/Controls.h"
#include "favorites/ImportExport.h"
#include "favorites/ui/TileIcons.h"
#include "store/TableOpening.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

TBookMarks1::TBookMarks1(app::AppState& state, app::Prompter& prompter, const app::Clock& clock, Hooks hooks,
                         QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), clock_(clock),
      hooks_(std::move(hooks)), bookMarks_(state, clock),
      view_(makeTileView(&bookMarks_.tiles(), QStringLiteral("BookMarks"), this)), label1_(new QLabel(this))
{
    setObjectName(QStringLiteral("TBookMarks1"));
    setWindowTitle(QStringLiteral(
        "Internal BookMarks - BookMarks are easily Transferable to Other PCs and Devices running Orvane"));
    resize(760, 520);
    auto* bar = new QToolBar(this);
    // Each call creates a named tool button on the bar and connects its click to the handler; the
    // lambda captures bar by reference, so it is only usable inside the constructor.
    const auto button = [&](const char* name, const char* caption, const char* hint, auto handler) {
        connect(app::ui::toolButton(bar, name, caption, hint), &QToolButton::clicked, this, handler);
    };
    button("AddFolderBtn", "Add Folder", "Create New Folder for Bookmarks", [this] { AddFolderBtnClick(); });
    button("AddURLBtn", "Add URL", "Add current Url to Bookmarks", [this] { AddURLBtnClick(); });
    button("DeleteBtn", "Delete", "Delete current Url to Bookmarks", [this] { DeleteBtnClick(); });
    button("ExportFavoritesBtn", "Import Favorites", "Import Favorites from Internet Explorer.",
           [this] { ExportFavoritesBtnClick(); });
    button("ExportBookMarksBtn", "Export BookMarks", "Export Favorites to Internet Explorer.",
           [this] { ExportBookMarksBtnClick(); });
    button("HelpBtn", "Help", "Help with Bookmarks",
           [this] { hooks_.showHelp(QStringLiteral("creating_and_using_book_marks.htm")); });

    view_->setGridSize(QSize(140, 100)); // 5 columns and 4 rows at the window's first size
    connect(view_, &QListView::clicked, this,
            [this](const QModelIndex& index) { TileList1TileClick(index.row()); });

    auto* status = new QStatusBar(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    status->addWidget(label1_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(view_, 1);
    column->addWidget(status);

    // Both files are opened while the window is being built, so a problem with either one raises
    // its warning before the window is shown.
    report(bookMarks_.OpenDataFile7(), bookMarks_.ClientDataSet7.fileName());
    report(bookMarks_.OpenDataFile8(), bookMarks_.ClientDataSet8.fileName());
}

void TBookMarks1::report(const store::OpenReport& outcome, const QString& path)
{
    // An empty problem text means there is nothing to report; only a non-empty one raises a
    // warning.
    const QString problem = store::openProblemText(outcome, path);
    if (!problem.isEmpty())
        prompter_.warn(problem);
}

int TBookMarks1::selectedRow() const
{
    const QModelIndex current = view_->currentIndex();
    // Returns -1 unless the current index is both valid and selected, so a current but deselected
    // tile counts as no selection.
    return current.isValid() && view_->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TBookMarks1::TileList1TileClick(int row)
{
    // An empty address means there is no page to open, so the view returns to the top instead.
    const QString address = bookMarks_.OpenBookMarkTile(row);
    if (!address.isEmpty())
        hooks_.open(address);
    else
        view_->scrollToTop();
}

// Long imports and exports show each step in the status label and let the window answer meanwhile.
void TBookMarks1::showProgress(const QString& status)
{
    label1_->setText(status);
    // ExcludeUserInputEvents lets the label repaint during the long loop but leaves clicks and
    // keys unprocessed, so no other action can start halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBookMarks1::ExportFavoritesBtnClick()
{
    ImportFavorites(bookMarks_, state_, clock_.now(),
                    [this](const QString& status) { showProgress(status); });
    // This text replaces whatever progress step the import showed last.
    label1_->setText(QStringLiteral("Favorites imported."));
}

void TBookMarks1::ExportBookMarksBtnClick()
{
    const QString error =
        ExportBookMarks(bookMarks_, state_, [this](const QString& status) { showProgress(status); });
    // A non-empty returned text is an error and is shown as a warning.
    if (!error.isEmpty())
        prompter_.warn(error);
}

void TBookMarks1::AddFolderBtnClick()
{
    // The name dialog is given the current parent folder; cancelling it returns before the store
    // is touched.
    if (!hooks_.askFolderName(bookMarks_.CURPARENT_FLDR))
        return;
    // A failed addition warns only when the store recorded an error text, so a failure with an
    // empty lastError passes silently.
    if (!bookMarks_.AddBookMarkFolder(state_.CURRBOOKMK_FLDER) && !bookMarks_.lastError().isEmpty())
        prompter_.warn(bookMarks_.lastError());
}

void TBookMarks1::AddURLBtnClick()
{
    // Add URL does nothing unless the favorites hook reports tiles.
    if (!hooks_.favoritesHaveTiles())
        return;
    if (!bookMarks_.AddCurrentPage() && !bookMarks_.lastError().isEmpty())
        prompter_.warn(bookMarks_.lastError());
}

void TBookMarks1::DeleteBtnClick()
{
    const int row = selectedRow();
    // A negative row means nothing is selected, and the Up tile is never deleted.
    if (row < 0 || bookMarks_.tiles().tiles()[size_t(row)].kind() == TileKind::Up)
        return;
    const QString name = bookMarks_.deletionName(row);
    // A folder that still holds bookmarks or folders must be emptied first, so a deletion never
    // removes contents along with it.
    if (bookMarks_.holdsAnything(row)) {
        prompter_.warn(
            QStringLiteral("The folder %1 still holds bookmarks or folders. Delete them first.").arg(name));
        return;
    }
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + name +
                            QStringLiteral(" from the BookMarks ?")))
        return;
    // Only the Failed result raises a warning; any other Deletion value is not reported.
    if (bookMarks_.deleteTile(row) == BookMarks::Deletion::Failed)
        prompter_.warn(bookMarks_.lastError());
}

} // namespace orvane::favorites::ui
