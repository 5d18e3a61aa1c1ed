/*
 * A modal dialog that renames or deletes one favorites tile. editTile stores the panel and row,
 * fills the name box with that tile's notes and runs the dialog. The OK and Delete buttons then
 * act on the stored panel and row, so applyRename and deleteFavoriteFile depend on editTile having
 * set them first. Help calls the function given at construction.
 */
#include "favorites/ui/RenameFavoriteDialog.h"

#include "favorites/ui/FavoritesPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvane::favorites::ui {

RenameFavoriteDialog::RenameFavoriteDialog(Prompter& prompter, std::function<void()> showHelp,
                                           QWidget* parent)
    : QDialog(parent), prompter_(prompter), showHelp_(std::move(showHelp)), nameBox_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("RenameFavoriteDialog"));
    setWindowTitle(QStringLiteral("Rename or Delete Favorite"));
    auto* label = new QLabel(QStringLiteral("Rename Favorite"), this);
    label->setBuddy(nameBox_);
    nameBox_->setObjectName(QStringLiteral("NameBox"));
    nameBox_->setAccessibleName(label->text());
    const auto button = [this](const char* name, const char* caption, auto handler) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Auto-default is off on every button, so none becomes the default button that Enter in
        // the name box would press.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(nameBox_, 1, 0, 1, 3);
    grid->addWidget(button("OKBtn", "OK", [this] { applyRename(); }), 2, 0);
    grid->addWidget(button("CloseBtn", "Close", [this] { reject(); }), 2, 1);
    grid->addWidget(button("HelpBtn", "Help", [this] { showHelp_(); }), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("- Or -"), this), 3, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(button("DelFavBtn", "Delete", [this] { deleteFavoriteFile(); }), 4, 1);
}

void RenameFavoriteDialog::editTile(FavoritesPanel& panel, int row)
{
    // An out-of-range row shows nothing and leaves the stored panel and row as they were.
    if (row < 0 || row >= panel.tiles().rowCount())
        return;
    panel_ = &panel;
    row_ = row;
    fillNameBox();
    exec();
}

void RenameFavoriteDialog::fillNameBox()
{
    nameBox_->setText(panel_->tiles().tiles()[size_t(row_)].notes);
}

void RenameFavoriteDialog::applyRename()
{
    // After a failed rename the box keeps what was typed, so it can be mended.
    const Result<Tile> renamed = panel_->renameTile(row_, nameBox_->text());
    if (renamed)
        nameBox_->setText(renamed->notes);
    else
        prompter_.warn(renamed.error());
}

void RenameFavoriteDialog::deleteFavoriteFile()
{
    panel_->deleteTile(row_);
    // Deleting closes the dialog with accept, so exec in editTile returns Accepted; Close returns
    // Rejected.
    accept();
}

} // namespace orvane::favorites::ui
