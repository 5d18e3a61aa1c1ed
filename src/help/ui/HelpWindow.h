#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "help/HelpIndex.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QComboBox;
class QListWidget;
class QWebEngineView;

namespace orvane::help::ui {

// "Help with Orvane": the help pages in a browser of their own, the page a window asked for each time the
// window is shown, and a Find panel over the browser with the index and its search box.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> openAddress; // in the main window's browser
    };
    HelpWindow(SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);

    // The page a window asks for, shown each time the help window is shown.
    void setPage(const QString& page) { page_ = page; }
    const QString& page() const { return page_; }
    void showHelpPage();
    void loadHelpIndex();
    void showIndexPage();
    void toggleFind();
    void openSelectedTopic();
    void searchIndex(const QString& typed);
    void about();

    // The settings key of the companion app's page, which About opens; no address is set at first.
    static QString companionPageKey() { return QStringLiteral("Help/CompanionAppPage"); }

    QUrl requestedPage() const { return requestedPage_; } // the page the browser was last told to show
    QWebEngineView* browser() const { return browser_; }
    QWidget* findPanel() const { return findPanel_; }
    QComboBox* searchBox() const { return searchBox_; }
    QListWidget* indexList() const { return indexList_; }
    bool findShown() const { return findShown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildFindPanel();
    void placeFindPanel();

    SharedState& state_;
    QString page_;
    Prompter& prompter_;
    Hooks hooks_;
    bool findShown_ = false;
    std::array<QString, kPageSlots> pageSlots_;
    QUrl requestedPage_;
    QWidget* browserArea_ = nullptr;
    QWebEngineView* browser_ = nullptr;
    QWidget* findPanel_ = nullptr;
    QComboBox* searchBox_ = nullptr;
    QListWidget* indexList_ = nullptr;
};

} // namespace orvane::help::ui
