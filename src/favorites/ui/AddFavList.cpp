/*
 * Builds the "Add to Favorites or List" window and adds the current page, read from
 * state_.CURWIN_URLNAME and CURWIN_URL, to one of four targets. Four radio buttons pick the
 * target. Three combo boxes list Favorites folders, lists and bookmark folders, and are refilled
 * from the shared AppState each time the window shows. A radio click or a mouse press into a box
 * reselects the target, shows the new-folder row only for Favorites, and rewrites the status label
 * through showChoice. OK hands the page to AddToFavorites, AddToList, AddToBookMarks or the
 * toolbar hook and shows the text it returns.
 */
#include "favorites/ui/AddFavList.h"

#include "favorites/AddPage.h"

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
// Each box is parented to the dialog, so Qt deletes it along with the dialog.
QComboBox* box(const char* name, const char* accessibleName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(QString::fromLatin1(accessibleName));
    return combo;
}

// With auto-default off, a focused button does not become the dialog's default button for Enter.
QPushButton* button(const char* name, const char* caption, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// buildTargets and buildFolderRow must run first, because the layouts below add the boxes and
// folder widgets they create.
TAddFav1::TAddFav1(app::AppState& state, const app::Clock& clock, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), clock_(clock), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("TAddFav1"));
    setWindowTitle(QStringLiteral("Add to Favorites or List"));
    auto* column = new QVBoxLayout(this);
    buildTargets();
    buildFolderRow();
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = button("OKBtn", "OK", "Set Selections", this);
    QPushButton* cancel = button("CancelBtn", "Cancel", "Close Window", this);
    QPushButton* help = button("HelpBtn", "Help", "Helpwith adding Urls to Lists, Bookmarks,etc", this);
    connect(ok, &QPushButton::clicked, this, &TAddFav1::OKBtnClick);
    // Cancel hides rather than rejects, so the widgets and the chosen target survive until the
    // next showing.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] { hooks_.showHelp(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    // buildTargets makes the only QGroupBox child, so findChild returns it.
    column->addWidget(findChild<QGroupBox*>());
    auto* boxes = new QHBoxLayout;
    for (QComboBox* combo : {cmbFavorites_, cmbList_, cmbBookmarks_})
        boxes->addWidget(combo);
    column->addLayout(boxes);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel_);
    folderRow->addWidget(edit1_);
    folderRow->addWidget(newFolderBtn_);
    column->addLayout(folderRow);
    column->addWidget(label1_);
    column->addLayout(buttons);
}

void TAddFav1::buildTargets()
{
    auto* group = new QGroupBox(QStringLiteral(" Select Favorites or List to Add Web Page URL "), this);
    auto* row = new QHBoxLayout(group);
    // Each radio button refreshes the status line and the folder row on clicked, a signal that
    // fires for user clicks but not for setChecked from code.
    const auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromLatin1(caption), group);
        r->setObjectName(QString::fromLatin1(name));
        row->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { showChoice(); });
        connect(r, &QRadioButton::clicked, this,
                [this] { setFolderControlsVisible(rdFavorite_->isChecked()); });
        return r;
    };
    rdFavorite_ = radio("RDFAVORITE", "URL Favorites");
    rdList_ = radio("RDLIST", "URL Lists");
    rdBookmark_ = radio("RDBOOKMARK", "URL BookMarks");
    rdToolbar_ = radio("RDTOOLBAR", "URL Toolbar");
    // Favorites is the starting target, so the folder row starts out visible.
    rdFavorite_->setChecked(true);
    cmbFavorites_ = box("CMBFAVORITES", "Favorites folder", this);
    cmbList_ = box("CMBLIST", "List", this);
    cmbBookmarks_ = box("CMBBOOKMARKS", "BookMarks folder", this);
    for (QComboBox* combo : {cmbFavorites_, cmbList_, cmbBookmarks_}) {
        // The dialog filters each box's events so that a mouse press into a box can switch the
        // chosen target (see eventFilter).
        combo->installEventFilter(this);
        // A user's change in any box rewrites the status line with that box's text, even while
        // another target is chosen; refilling in showEvent is silenced by blocking signals.
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo] { label1_->setText(statusFor(combo)); });
    }
}

void TAddFav1::buildFolderRow()
{
    folderLabel_ = new QLabel(QStringLiteral("Create New Folder Name:"), this);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setAccessibleName(folderLabel_->text());
    folderLabel_->setBuddy(edit1_);
    newFolderBtn_ = button("NewFldrBtn", "Create Folder", "", this);
    connect(newFolderBtn_, &QPushButton::clicked, this, &TAddFav1::NewFldrBtnClick);
}

void TAddFav1::setFolderControlsVisible(bool visible)
{
    folderLabel_->setVisible(visible);
    edit1_->setVisible(visible);
    newFolderBtn_->setVisible(visible);
}

QString TAddFav1::statusFor(const QComboBox* combo) const
{
    if (combo == cmbFavorites_)
        return QStringLiteral("Add to Favorite - ") + combo->currentText();
    if (combo == cmbList_)
        return QStringLiteral("Add to List - ") + combo->currentText();
    // Any box other than the first two, cmbBookmarks_ included, gets the BookMarks wording.
    return QStringLiteral("Add to BookMarks - ") + combo->currentText();
}

// The status line names what OK would do now.
void TAddFav1::showChoice()
{
    // The toolbar text is the fallback whenever none of the three box targets is checked.
    if (rdFavorite_->isChecked())
        label1_->setText(statusFor(cmbFavorites_));
    else if (rdList_->isChecked())
        label1_->setText(statusFor(cmbList_));
    else if (rdBookmark_->isChecked())
        label1_->setText(statusFor(cmbBookmarks_));
    else
        label1_->setText(QStringLiteral("Add to ToolBar ") + state_.CURWIN_URLNAME);
}

void TAddFav1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Signals are blocked so that clearing and refilling do not rewrite the status line at each
    // step. The first entry is selected, or none (-1) for an empty list, which OKBtnClick reads as
    // having nothing to add to.
    const auto refill = [](QComboBox* combo, const QStringList& entries) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(entries);
        combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    };
    // The bookmark box shows each folder's text. OKBtnClick maps its row back by position into
    // state_.CMBBOOKMARKS, so both keep the same order.
    QStringList folders;
    for (const app::BookmarkFolderRef& folder : state_.CMBBOOKMARKS)
        folders << folder.text();
    refill(cmbFavorites_, state_.CMBFAVORITES);
    refill(cmbList_, state_.CMBLIST);
    refill(cmbBookmarks_, folders);
    // The radio choice persists between showings while the lists may change, so the visibility and
    // the status are redone here.
    setFolderControlsVisible(rdFavorite_->isChecked());
    showChoice();
}

bool TAddFav1::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a box chooses its target.
    if (event->type() == QEvent::MouseButtonPress) {
        // setChecked does not emit clicked, so the folder row and the status line are updated by
        // hand just below.
        if (watched == cmbFavorites_)
            rdFavorite_->setChecked(true);
        else if (watched == cmbList_)
            rdList_->setChecked(true);
        else if (watched == cmbBookmarks_)
            rdBookmark_->setChecked(true);
        setFolderControlsVisible(rdFavorite_->isChecked());
        showChoice();
    }
    // The press is passed on, so the box still opens its popup.
    return QDialog::eventFilter(watched, event);
}

QString TAddFav1::favoritesBase() const
{
    // For example, STARTPATH "/home/u/Favorites", FILE_DELIM "/" and entry "News" give
    // "/home/u/Favorites/News/".
    return state_.folders.STARTPATH + state_.FILE_DELIM + cmbFavorites_->currentText() + state_.FILE_DELIM;
}

// The entry is read before the folder is made so that the status and the new box item name the
// folder that was chosen.
void TAddFav1::NewFldrBtnClick()
{
    const QString entry = cmbFavorites_->currentText();
    const QString error = createFavoritesFolder(favoritesBase(), edit1_->text());
    // A non-empty string from createFavoritesFolder is an error message; it is warned and nothing
    // else changes.
    if (!error.isEmpty()) {
        hooks_.warn(error);
        return;
    }
    label1_->setText(QStringLiteral("New Folder Created for - ") + entry + state_.FILE_DELIM +
                     edit1_->text());
    // The new folder can be chosen at once.
    const QString added =
        (entry == state_.FILE_DELIM ? QString() : entry + state_.FILE_DELIM) + edit1_->text().trimmed();
    if (!state_.CMBFAVORITES.contains(added)) {
        state_.CMBFAVORITES << added;
        cmbFavorites_->addItem(added);
    }
}

void TAddFav1::OKBtnClick()
{
    // Puts a "nothing to add to" message on the status line; returning it ends OKBtnClick without
    // adding.
    const auto nothing = [this](const char* what) {
        label1_->setText(QStringLiteral("There is no %1 to add the page to.").arg(QString::fromLatin1(what)));
    };
    if (rdFavorite_->isChecked()) {
        if (cmbFavorites_->currentIndex() < 0)
            return nothing("Favorites folder");
        label1_->setText(AddToFavorites(favoritesBase(), cmbFavorites_->currentText(), state_.CURWIN_URLNAME,
                                        state_.CURWIN_URL));
    } else if (rdList_->isChecked()) {
        if (cmbList_->currentIndex() < 0)
            return nothing("list");
        label1_->setText(AddToList(hooks_.lists(), state_, cmbList_->currentText(), clock_.now()));
    } else if (rdBookmark_->isChecked()) {
        const int index = cmbBookmarks_->currentIndex();
        // The row is checked against state_.CMBBOOKMARKS as well, since that list may have changed
        // since the box was filled at show time.
        if (index < 0 || index >= int(state_.CMBBOOKMARKS.size()))
            return nothing("bookmark folder");
        const QString status = AddToBookMarks(hooks_.bookMarks(), state_.CMBBOOKMARKS[size_t(index)], state_);
        // An empty status leaves the previous status text in place.
        if (!status.isEmpty())
            label1_->setText(status);
    } else {
        label1_->setText(hooks_.addToToolBar());
    }
}

} // namespace orvane::favorites::ui
