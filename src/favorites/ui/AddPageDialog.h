/*
 * Declares a dialog that stores the page from the currentPage hook into the target chosen by one
 * of four radio buttons: a Favorites folder, a list, a bookmark folder or the tool bar link strip.
 * Every store it touches is reached through the Hooks callbacks, so the dialog keeps no data of
 * its own. The accessors expose its controls to callers.
 */
#pragma once

#include "base/Clock.h"
#include "base/SharedState.h"
#include "favorites/Bookmarks.h"
#include "favorites/FavoriteFolders.h"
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
class AddPageDialog : public QDialog
{
    Q_OBJECT
public:
    // Each callback is called by the dialog whenever it needs that store or action, so each must
    // stay callable for as long as the dialog exists.
    struct Hooks
    {
        std::function<CurrentPage()> currentPage; // the page OK adds
        std::function<FavoriteFolders&()> favoriteFolders;
        std::function<lists::Lists&()> lists;
        std::function<Bookmarks&()> bookmarks;
        std::function<QString()> addToToolBar; // stores the page as a link, shows the strip; the status text
        std::function<void()> showHelp;
        std::function<void(const QString&)> warn;
    };
    AddPageDialog(SharedState& state, const Clock& clock, Hooks hooks, QWidget* parent = nullptr);

    void addPage();
    void createFolder();

    QRadioButton* favoritesChoice() const { return favoritesChoice_; }
    QRadioButton* listChoice() const { return listChoice_; }
    QRadioButton* bookmarkChoice() const { return bookmarkChoice_; }
    QRadioButton* toolbarChoice() const { return toolbarChoice_; }
    QComboBox* favoritesBox() const { return favoritesBox_; }
    QComboBox* listBox() const { return listBox_; }
    QComboBox* bookmarksBox() const { return bookmarksBox_; }
    QLineEdit* folderNameBox() const { return folderNameBox_; }
    QLabel* statusLabel() const { return statusLabel_; }

signals:
    void listSiteAdded(); // the Lists tree no longer shows every site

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

    // Held by reference, so the SharedState passed to the constructor must outlive the dialog.
    SharedState& state_;
    // Held by reference, so the Clock passed to the constructor must outlive the dialog.
    const Clock& clock_;
    // Copied in at construction, so anything the callbacks capture by reference must stay alive
    // while the dialog does.
    Hooks hooks_;
    // The control pointers start null and stay null until the dialog builds its controls.
    QRadioButton* favoritesChoice_ = nullptr;
    QRadioButton* listChoice_ = nullptr;
    QRadioButton* bookmarkChoice_ = nullptr;
    QRadioButton* toolbarChoice_ = nullptr;
    QComboBox* favoritesBox_ = nullptr;
    QComboBox* listBox_ = nullptr;
    QComboBox* bookmarksBox_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLineEdit* folderNameBox_ = nullptr;
    QPushButton* createFolderButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
};

} // namespace orvane::favorites::ui
