/*
 * The Passwords dialog: a toolbar of actions, a form of four boxes with a show/hide bulb and a
 * date label, and a grid of every stored login. Each action moves or changes the Passwords cursor,
 * then calls showCurrent, which fills the boxes from the current row and selects its grid row;
 * refreshGrid rebuilds the grid after a save or delete. Passwords pass through the cipher both
 * ways: showPassword decrypts the current row only while the window is visible, and savePassword
 * encrypts only a changed password box or a new row's box.
 */
#include "vault/ui/PasswordsWindow.h"

#include "base/ui/Forms.h"
#include "base/ui/GridColors.h"
#include "base/ui/ToolButton.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::vault::ui {

namespace {

// The order matches the field list given to recordGrid in buildGrid, and the ID cell is what a
// click reads back to move the cursor.
enum GridColumn
{
    IdColumn,
    NameColumn,
    UrlColumn,
    UserColumn,
    PasswordColumn, // kept empty and hidden: the grid never holds a password
    DateColumn
};

// The bulb beside the password box: lit while the password is masked, unlit while it shows.
QIcon bulb(bool lit)
{
    // A 24x24 picture drawn by hand: a circle for the glass over a small grey rectangle for the
    // base; only the circle's fill depends on `lit`.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    painter.setBrush(lit ? QColor(0xff, 0xd8, 0x3a) : QColor(0xd0, 0xd0, 0xd0));
    painter.drawEllipse(QRectF(5, 2, 14, 14));
    painter.setBrush(QColor(0x88, 0x88, 0x88));
    painter.drawRect(QRectF(8.5, 16, 7, 5));
    return QIcon(picture);
}

} // namespace

// buildGrid must run before the layout adds grid_, and showStored runs last because showCurrent
// reads every box and the grid; the window is not yet visible here, so no password is decrypted.
PasswordsWindow::PasswordsWindow(Prompter& prompter, Passwords& passwords, PasswordCipher& cipher,
                                 Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), prompter_(prompter), cipher_(cipher), hooks_(std::move(hooks)),
      passwords_(passwords)
{
    setObjectName(QStringLiteral("PasswordsWindow"));
    setWindowTitle(QStringLiteral("Passwords"));
    resize(900, 420);
    auto* bar = new QToolBar(this);
    // Makes a named tool button on the bar and ties its click to the handler.
    const auto button = [&](const char* name, const char* caption, const char* hint, auto handler) {
        connect(widgets::toolButton(bar, name, caption, hint), &QToolButton::clicked, this, handler);
    };
    button("AddPassBtn", "Add Password", "Create Password for web site", [this] { addPassword(); });
    button("SavePassBtn", "Save Password", "Save Password for web site", [this] { savePassword(); });
    button("DeleteBtn", "Delete Password", "Delete Password for web site.", [this] { deletePassword(); });
    // Editing only moves the focus to the name box; the boxes take typing at any time.
    button("EditListBtn", "Edit Password", "Edit Password for web site", [this] { nameBox_->setFocus(); });
    button("NextBtn", "Next", "", [this] { nextPassword(); });
    button("PriorBtn", "Prior", "", [this] { priorPassword(); });
    button("GoBtn", "Go", "", [this] { goToSite(); });
    button("HelpBtn", "Help", "Help with Password Maintenance", [this] {
        if (hooks_.showHelp)
            hooks_.showHelp();
    });

    auto* form = new QGridLayout;
    nameBox_ = widgets::labelledBox(form, "Web Site Name:", "NameBox", 0);
    urlBox_ = widgets::labelledBox(form, "Web Site URL:", "UrlBox", 1);
    userIdBox_ = widgets::labelledBox(form, "User ID:", "UserIdBox", 2);
    passwordBox_ = widgets::labelledBox(form, "Password:", "PasswordBox", 3);
    passwordBox_->setEchoMode(QLineEdit::Password);
    bulb_ = new QToolButton(this);
    bulb_->setObjectName(QStringLiteral("Bulb"));
    bulb_->setAccessibleName(QStringLiteral("Show Password"));
    bulb_->setToolTip(bulb_->accessibleName());
    bulb_->setIcon(bulb(true));
    bulb_->setAutoRaise(true);
    connect(bulb_, &QToolButton::clicked, this, [this] { toggleShown(); });
    form->addWidget(bulb_, 3, 2);
    dateLabel_ = new QLabel(this);
    dateLabel_->setObjectName(QStringLiteral("DateLabel"));
    form->addWidget(dateLabel_, 4, 1);
    form->setRowStretch(5, 1);
    // grid_ is null until this call, and the row layout below adds it.
    buildGrid();

    auto* row = new QHBoxLayout;
    row->addLayout(form, 2);
    row->addWidget(grid_, 3);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addLayout(row, 1);

    showStored();
}

void PasswordsWindow::buildGrid()
{
    // The headers and widths are listed in GridColumn order; the ID column still holds each row's
    // id for the click handler.
    grid_ = widgets::recordGrid(
        this, "PasswordGrid", "Passwords",
        {{"ID", 0}, {"URLName", 150}, {"URL", 200}, {"UserID", 150}, {"Password", 0}, {"DateCreated", 150}});
    // The clicked row's ID cell goes to moveTo; when moveTo answers false the boxes keep what they
    // showed.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) {
        if (passwords_.moveTo(grid_->item(row, IdColumn)->data(Qt::DisplayRole)))
            showCurrent();
    });
}

void PasswordsWindow::refreshGrid()
{
    // Emptying first makes each call a full rebuild, so a deleted row drops out; the Password
    // column never gets an item.
    grid_->setRowCount(0);
    passwords_.forEachRow([this](const store::Table& rows) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        const auto cell = [&](int column, const QString& text) {
            grid_->setItem(row, column, new QTableWidgetItem(text));
        };
        cell(IdColumn, rows.field(PasswordID).toString());
        cell(NameColumn, rows.field(PasswordSiteName).toString());
        cell(UrlColumn, rows.field(PasswordSiteUrl).toString());
        cell(UserColumn, rows.field(PasswordUserID).toString());
        cell(DateColumn, dateTimeText(rows.field(PasswordDateCreated).toDateTime()));
    });
}

void PasswordsWindow::showCurrent()
{
    nameBox_->setText(passwords_.current(PasswordSiteName));
    urlBox_->setText(passwords_.current(PasswordSiteUrl));
    userIdBox_->setText(passwords_.current(PasswordUserID));
    dateLabel_->setText(dateTimeText(passwords_.currentDateCreated()));
    const QString id = passwords_.current(PasswordID);
    // Every row whose ID text equals the current id is selected; a new, unsaved row has no
    // matching grid row.
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->item(row, IdColumn)->text() == id)
            grid_->selectRow(row);
    }
    // The key is asked for only once the window is in use, not while the program starts.
    if (isVisible())
        showPassword();
}

// The current row's password into the box; a new row starts with an empty one.
void PasswordsWindow::showPassword()
{
    // A failed decryption leaves the box empty with a warning; clearing the modified flag makes
    // savePassword treat that empty box as untouched, so the stored encrypted value is kept.
    const Result<QString> revealed = cipher_.decryptPassword(passwords_.current(PasswordStored));
    passwordBox_->setText(revealed ? *revealed : QString());
    passwordBox_->setModified(false);
    if (!revealed)
        prompter_.warn(QStringLiteral("The password for %1 could not be read: %2. It is kept as it is stored "
                                      "until you save a new one.")
                           .arg(passwords_.current(PasswordSiteName), revealed.error()));
}

void PasswordsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    widgets::applyStyleGridColors(*grid_);
    // A login begun before any page was open takes the page shown now.
    if (passwords_.isNewRow() && nameBox_->text().isEmpty() && urlBox_->text().isEmpty()) {
        passwords_.addRow(hooks_.currentPage());
        showCurrent();
    }
    // Each showing decrypts again, and this is the first point at which the key is asked for.
    showPassword();
}

void PasswordsWindow::showStored()
{
    refreshGrid();
    showCurrent();
}

void PasswordsWindow::addPassword()
{
    passwords_.addRow(hooks_.currentPage());
    showCurrent();
    nameBox_->setFocus();
}

void PasswordsWindow::savePassword()
{
    // A password box left as it was keeps the stored value, also one that could not be read.
    std::optional<QString> stored;
    // A new row always gets an encrypted password, even an empty one; an untouched box on a stored
    // row passes no value, so save keeps the old one.
    if (passwordBox_->isModified() || passwords_.isNewRow()) {
        const Result<QString> sealed = cipher_.encryptPassword(passwordBox_->text());
        if (!sealed) {
            prompter_.warn(QStringLiteral("The password was not saved: ") + sealed.error());
            return;
        }
        stored = *sealed;
    }
    // After a failed save the warning shows, and the grid and boxes still reload from what
    // Passwords holds.
    if (const Result<void> saved =
            passwords_.save(nameBox_->text(), urlBox_->text(), userIdBox_->text(), stored);
        !saved)
        prompter_.warn(saved.error());
    refreshGrid();
    showCurrent();
}

void PasswordsWindow::deletePassword()
{
    // Answering no leaves the row and the view as they were.
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete Password for - ") + nameBox_->text() +
                            QStringLiteral(" ?")))
        return;
    passwords_.deleteCurrent();
    refreshGrid();
    showCurrent();
}

void PasswordsWindow::nextPassword()
{
    passwords_.next();
    showCurrent();
}

void PasswordsWindow::priorPassword()
{
    passwords_.prior();
    showCurrent();
}

void PasswordsWindow::goToSite()
{
    // A blank or whitespace-only address does nothing; otherwise the untrimmed text is opened
    // under the site name.
    if (urlBox_->text().trimmed().isEmpty())
        return;
    hooks_.open(urlBox_->text(), nameBox_->text());
}

void PasswordsWindow::toggleShown()
{
    // shown_ true means plain text, so the bulb goes unlit and its name and tooltip switch to Hide
    // Password.
    shown_ = !shown_;
    passwordBox_->setEchoMode(shown_ ? QLineEdit::Normal : QLineEdit::Password);
    bulb_->setIcon(bulb(!shown_));
    bulb_->setAccessibleName(shown_ ? QStringLiteral("Hide Password") : QStringLiteral("Show Password"));
    bulb_->setToolTip(bulb_->accessibleName());
}

} // namespace orvane::vault::ui
