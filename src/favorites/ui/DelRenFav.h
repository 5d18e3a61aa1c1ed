#pragma once

#include "app/Prompter.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace orvane::favorites::ui {

class FavoritesPanel;

// "Rename or Delete Favorite": works on the tile selected when it was opened.
class TDelRenFav1 : public QDialog
{
    Q_OBJECT
public:
    TDelRenFav1(app::Prompter& prompter, std::function<void()> showHelp, QWidget* parent = nullptr);

    // Shows the dialog modally for the tile at `row` of the panel.
    void editTile(FavoritesPanel& panel, int row);

    void OKBtnClick();
    void DelFavBtnClick();
    QLineEdit* Edit1() const { return edit1_; }

private:
    void FormShow();

    app::Prompter& prompter_;
    std::function<void()> showHelp_;
    QLineEdit* edit1_;
    FavoritesPanel* panel_ = nullptr;
    int row_ = -1;
};

} // namespace orvane::favorites::ui
