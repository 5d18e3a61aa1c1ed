#pragma once

#include "base/Prompter.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace orvane::favorites::ui {

class FavoritesPanel;

// "Rename or Delete Favorite": works on the tile selected when it was opened.
class RenameFavoriteDialog : public QDialog
{
    Q_OBJECT
public:
    RenameFavoriteDialog(Prompter& prompter, std::function<void()> showHelp, QWidget* parent = nullptr);

    // Shows the dialog modally for the tile at `row` of the panel.
    void editTile(FavoritesPanel& panel, int row);

    void applyRename();
    void deleteFavoriteFile();
    QLineEdit* nameBox() const { return nameBox_; }

private:
    void fillNameBox();

    Prompter& prompter_;
    std::function<void()> showHelp_;
    QLineEdit* nameBox_;
    FavoritesPanel* panel_ = nullptr;
    int row_ = -1;
};

} // namespace orvane::favorites::ui
