/*
 * Declares TAddFav1, the dialog that adds the current page to Favorites, a list, bookmarks or the
 * toolbar. The Hooks struct carries the stores and actions it calls but does not own. Accessors
 * hand out its radio buttons, boxes, name field and status label.
 */
#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "favorites/BookMarks.h"
#include "lists/Lists.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvane::favorites::ui {

// "Add to Favorites or List": stores the current page as a favourite, a list site, a bookmark or a link.
class TAddFav1 : public QDialog
{
    Q_OBJECT
public:
    // The shown code calls each of these five hooks without checking that it is set, so every one
    // must be filled in.
    struct Hooks
    {
        // lists and bookMarks return references, so those stores live elsewhere and must outlive
        // the dialog.
        std::function<lists::Lists&()> lists;
        std::function<BookMarks&()> bookMarks;
        std::function<QString()> addToToolBar; // stores the page as a link, shows the strip; the status text
        std::function<void()> showHelp;
        std::function<void(const QString&)> warn;
    };
    TAddFav1(app::AppState& state, const app::Clock& clock, Hooks hooks, QWidget* parent = nullptr);

    void OKBtnClick();
    void NewFldrBtnClick();

    QRadioButton* RDFAVORITE() const { return rdFavorite_; }
    QRadioButton* RDLIST() const { return rdList_; }
    QRadioButton* RDBOOKMARK() const { return rdBookmark_; }
    QRadioButton* RDTOOLBAR() const { return rdToolbar_; }
    QComboBox* CMBFAVORITES() const { return cmbFavorites_; }
    QComboBox* CMBLIST() const { return cmbList_; }
    QComboBox* CMBBOOKMARKS() const { return cmbBookmarks_; }
    QLineEdit* Edit1() const { return edit1_; }
    QLabel* Label1() const { return label1_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTargets();
    void buildFolderRow();
    void showChoice();
    QString statusFor(const QComboBox* combo) const;
    void setFolderControlsVisible(bool visible);
    QString favoritesBase() const;

    // state_ and clock_ are references, so the caller keeps both alive as long as the dialog.
    app::AppState& state_;
    const app::Clock& clock_;
    Hooks hooks_;
    // Null only until the constructor builds the widgets; afterwards Qt parenting owns them.
    QRadioButton* rdFavorite_ = nullptr;
    QRadioButton* rdList_ = nullptr;
    QRadioButton* rdBookmark_ = nullptr;
    QRadioButton* rdToolbar_ = nullptr;
    QComboBox* cmbFavorites_ = nullptr;
    QComboBox* cmbList_ = nullptr;
    QComboBox* cmbBookmarks_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* newFolderBtn_ = nullptr;
    QLabel* label1_ = nullptr;
};

} // namespace orvane::favorites::ui
