/*
 * Builds the "Add to Favorites or List" window, which adds the current page from
 * hooks_.currentPage() to a Favorites folder, a list, a bookmark folder or the toolbar. Radio
 * buttons choose the target, and three combo boxes hold the candidates, refilled from the hooks'
 * stores each time the window shows; a mouse press into a box selects its target. showChoice keeps
 * the status label naming what OK would do, and the new-folder row appears only for Favorites.
 * addPage checks the page with pageToAdd first, then hands it to the chosen target and shows the
 * returned text.
 */
#include "favorites/ui/AddPageDialog.h"

#include "favorites/AddPage.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

namespace {
QComboBox* box(const char* name, const char* accessibleName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(QString::fromLatin1(accessibleName));
    return combo;
}

// With auto-default off, a focused button does not become the default button for Enter.
QPushButton* button(const char* name, const char* caption, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// buildTargets and buildFolderRow must run before the layouts below add the widgets they create.
AddPageDialog::AddPageDialog(SharedState& state, const Clock& clock, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), clock_(clock), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("AddPageDialog"));
    setWindowTitle(QStringLiteral("Add to Favorites or List"));
    auto* column = new QVBoxLayout(this);
    buildTargets();
    buildFolderRow();
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = button("OKBtn", "OK", "Set Selections", this);
    QPushButton* cancel = button("CancelBtn", "Cancel", "Close Window", this);
    QPushButton* help = button("HelpBtn", "Help", "Helpwith adding Urls to Lists, Bookmarks,etc", this);
    connect(ok, &QPushButton::clicked, this, &AddPageDialog::addPage);
    // Hiding keeps the dialog and its chosen target for the next showing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] { hooks_.showHelp(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // buildTargets creates the only QGroupBox child, so findChild returns it.
    column->addWidget(findChild<QGroupBox*>());
    auto* boxes = new QHBoxLayout;
    for (QComboBox* combo : {favoritesBox_, listBox_, bookmarksBox_})
        boxes->addWidget(combo);
    column->addLayout(boxes);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel_);
    folderRow->addWidget(folderNameBox_);
    folderRow->addWidget(createFolderButton_);
    column->addLayout(folderRow);
    column->addWidget(statusLabel_);
    column->addLayout(buttons);
}

void AddPageDialog::buildTargets()
{
    auto* group = new QGroupBox(QStringLiteral(" Select Favorites or List to Add Web Page URL "), this);
    auto* row = new QHBoxLayout(group);
    // clicked fires only for user clicks, so targets set from code are resynced separately in
    // eventFilter and showEvent.
    const auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromLatin1(caption), group);
        r->setObjectName(QString::fromLatin1(name));
        row->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { showChoice(); });
        connect(r, &QRadioButton::clicked, this,
                [this] { setFolderControlsVisible(favoritesChoice_->isChecked()); });
        return r;
    };
    favoritesChoice_ = radio("FavoritesChoice", "URL Favorites");
    listChoice_ = radio("ListChoice", "URL Lists");
    bookmarkChoice_ = radio("BookmarkChoice", "URL BookMarks");
    toolbarChoice_ = radio("ToolbarChoice", "URL Toolbar");
    favoritesChoice_->setChecked(true);
    favoritesBox_ = box("FavoritesBox", "Favorites folder", this);
    listBox_ = box("ListBox", "List", this);
    bookmarksBox_ = box("BookmarksBox", "BookMarks folder", this);
    for (QComboBox* combo : {favoritesBox_, listBox_, bookmarksBox_}) {
        // A mouse press into a box switches to that box's target (see eventFilter).
        combo->installEventFilter(this);
        // A user's change in a box rewrites the status line; refills in showEvent are silenced.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo] { statusLabel_->setText(statusFor(combo)); });
    }
}

void AddPageDialog::buildFolderRow()
{
    folderLabel_ = new QLabel(QStringLiteral("Create New Folder Name:"), this);
    folderNameBox_ = new QLineEdit(this);
    folderNameBox_->setObjectName(QStringLiteral("FolderNameBox"));
    folderNameBox_->setAccessibleName(folderLabel_->text());
    folderLabel_->setBuddy(folderNameBox_);
    createFolderButton_ = button("NewFldrBtn", "Create Folder", "", this);
    connect(createFolderButton_, &QPushButton::clicked, this, &AddPageDialog::createFolder);
}

void AddPageDialog::setFolderControlsVisible(bool visible)
{
    folderLabel_->setVisible(visible);
    folderNameBox_->setVisible(visible);
    createFolderButton_->setVisible(visible);
}

QString AddPageDialog::statusFor(const QComboBox* combo) const
{
    if (combo == favoritesBox_)
        return QStringLiteral("Add to Favorite - ") + combo->currentText();
    if (combo == listBox_)
        return QStringLiteral("Add to List - ") + combo->currentText();
    // Every other box, bookmarksBox_ included, gets the BookMarks wording.
    return QStringLiteral("Add to BookMarks - ") + combo->currentText();
}

// The status line names what OK would do now.
void AddPageDialog::showChoice()
{
    if (favoritesChoice_->isChecked())
        statusLabel_->setText(statusFor(favoritesBox_));
    else if (listChoice_->isChecked())
        statusLabel_->setText(statusFor(listBox_));
    else if (bookmarkChoice_->isChecked())
        statusLabel_->setText(statusFor(bookmarksBox_));
    else
        statusLabel_->setText(QStringLiteral("Add to ToolBar ") + hooks_.currentPage().name);
}

void AddPageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Signals stay blocked while a box is rebuilt. An empty list leaves no selection (-1), which
    // addPage reports as nothing to add to.
    const auto refill = [](QComboBox* combo, const QStringList& entries) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(entries);
        combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    };
    FavoriteFolders& favoriteFolders = hooks_.favoriteFolders();
    // Until the tree has been scanned, all() does the scan, so the busy cursor is shown only for
    // that call and restored right after.
    const bool scanning = !favoriteFolders.scanned(); // the first showing scans the Favorites tree
    if (scanning)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    refill(favoritesBox_, favoriteFolders.all());
    if (scanning)
        QApplication::restoreOverrideCursor();
    refill(listBox_, hooks_.lists().names());
    refill(bookmarksBox_, hooks_.bookmarks().folderTexts());
    // The radio choice persists between showings, so the visibility and the status are redone for
    // the new contents.
    setFolderControlsVisible(favoritesChoice_->isChecked());
    showChoice();
}

bool AddPageDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a box chooses its target.
    if (event->type() == QEvent::MouseButtonPress) {
        // setChecked does not emit clicked, so the row visibility and the status line are
        // refreshed by hand below.
        if (watched == favoritesBox_)
            favoritesChoice_->setChecked(true);
        else if (watched == listBox_)
            listChoice_->setChecked(true);
        else if (watched == bookmarksBox_)
            bookmarkChoice_->setChecked(true);
        setFolderControlsVisible(favoritesChoice_->isChecked());
        showChoice();
    }
    // Passing the press on lets the box still open its popup.
    return QDialog::eventFilter(watched, event);
}

QString AddPageDialog::favoritesBase() const
{
    // For example, favoritesFolder "/home/u/Favorites", separator "/" and entry "News" give
    // "/home/u/Favorites/News/".
    return state_.folders.favoritesFolder + state_.separator + favoritesBox_->currentText() +
           state_.separator;
}

void AddPageDialog::createFolder()
{
    const QString entry = favoritesBox_->currentText();
    // On failure the error is warned and neither the status, the store nor the box changes.
    if (const Result<void> made = createFavoritesFolder(favoritesBase(), folderNameBox_->text()); !made) {
        hooks_.warn(made.error());
        return;
    }
    statusLabel_->setText(QStringLiteral("New Folder Created for - ") + entry + state_.separator +
                          folderNameBox_->text());
    // The new folder can be chosen at once.
    const QString added =
        (entry == state_.separator ? QString() : entry + state_.separator) + folderNameBox_->text().trimmed();
    // The folder store learns the name so that later showings list it. The exact, case-sensitive
    // findText keeps the box free of a duplicate.
    hooks_.favoriteFolders().add(added);
    if (favoritesBox_->findText(added, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        favoritesBox_->addItem(added);
}

void AddPageDialog::addPage()
{
    const CurrentPage page = hooks_.currentPage();
    // A page that pageToAdd rejects puts its error on the status line and reaches no target.
    if (const Result<void> open = pageToAdd(page); !open)
        return statusLabel_->setText(open.error());
    const auto nothing = [this](const char* what) {
        statusLabel_->setText(
            QStringLiteral("There is no %1 to add the page to.").arg(QString::fromLatin1(what)));
    };
    if (favoritesChoice_->isChecked()) {
        if (favoritesBox_->currentIndex() < 0)
            return nothing("Favorites folder");
        statusLabel_->setText(
            addToFavorites(favoritesBase(), favoritesBox_->currentText(), page.name, page.url));
    } else if (listChoice_->isChecked()) {
        if (listBox_->currentIndex() < 0)
            return nothing("list");
        statusLabel_->setText(addToList(hooks_.lists(), page, listBox_->currentText(), clock_.now()));
        // The signal is emitted after every call to addToList, whatever status text it returned.
        emit listSiteAdded();
    } else if (bookmarkChoice_->isChecked()) {
        Bookmarks& bookmarks = hooks_.bookmarks();
        const int index = bookmarksBox_->currentIndex();
        // Rows map by position onto folderRefs, which may have changed since the box was filled,
        // so the index is checked against it.
        if (index < 0 || index >= int(bookmarks.folderRefs().size()))
            return nothing("bookmark folder");
        const QString status = addToBookmarks(bookmarks, bookmarks.folderRefs()[size_t(index)], page);
        // An empty status leaves the previous status text in place.
        if (!status.isEmpty())
            statusLabel_->setText(status);
    } else {
        statusLabel_->setText(hooks_.addToToolBar());
    }
}

} // namespace orvane::favorites::ui
