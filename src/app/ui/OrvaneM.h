#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "app/StartUp.h"

#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QComboBox;
class QKeyEvent;
class QToolButton;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace orvane::browse::ui {
class BrowserTabs;
}
namespace orvane::history::ui {
class HistoryPanel;
}
namespace orvane::favorites::ui {
class FavoritesPanel;
}
namespace orvane::lists::ui {
class ListsPanel;
}
namespace orvane::quick::ui {
class QuickList;
class VideoCapture;
} // namespace orvane::quick::ui

namespace orvane::app::ui {

class AppWindows;

// What the program was started with.
struct StartContext
{
    QString currentDir;
    QStringList arguments; // without the program's own name
    PathStyle style = PathStyle::native();
};

// The main window: tool bar, link strip, the four panels, the browser tabs and the status bar.
class TOrvane1 : public QMainWindow
{
    Q_OBJECT
public:
    TOrvane1(const StartContext& start, Prompter& prompter, const Clock& clock);
    ~TOrvane1() override;

    void setWindows(AppWindows* windows);

    AppState& state() { return state_; }
    QComboBox* Edit1() const { return edit1_; }
    browse::ui::BrowserTabs& browserTabs() const { return *browserTabs_; }
    QTabWidget* TabControl1() const { return tabControl1_; }
    QTabWidget* TabControl2() const { return tabControl2_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Image3() const { return image3_; }
    QWidget* ToolBar2() const { return toolBar2_; }
    const QTimer& Timer1() const { return timer1_; }

    void Timer1Timer();
    void FormResize();
    void OpenBtnClick();
    void TabControl1Change(int index);
    // Puts an address into the address box and runs Go: how panels open pages.
    void openAddress(const QString& address);
    history::ui::HistoryPanel* historyPanel() const { return historyPanel_; }
    favorites::ui::FavoritesPanel* favoritesPanel() const { return favoritesPanel_; }
    lists::ui::ListsPanel* listsPanel() const { return listsPanel_; }
    quick::ui::QuickList* ListBox1() const { return listBox1_; } // the thumbnails
    quick::ui::QuickList* ListBox2() const { return listBox2_; } // the link strip
    void ThumbBtnClick();
    QString AddToToolBar(); // the current page as a link of the strip, which is then shown
    void setVideoCapture(std::unique_ptr<quick::ui::VideoCapture> camera);

    QImage Image2; // the scratch picture of the thumbnail being made
    // Closes as the user would, but without questions: for a logout or a kill.
    void closeUnattended();
    // Where Open asks for a file; answers an empty text when the user cancels.
    std::function<QString()> chooseFile;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const StartContext& start);
    void FormShow();
    void FormCloseQuery();
    void applyOptions();
    void buildLayout();
    QToolBar* buildToolBar1();
    QToolButton* addButton(QToolBar* bar, const char* name, const char* caption, const char* hint);
    void wireButtons();
    void wireAddressBox();
    void openStartPages();
    bool openCommandLineShortcut();
    void LoadThumbs();
    void StartVideoCapture();
    void Edit1KeyUp(const QKeyEvent& key);

    Prompter& prompter_;
    const Clock& clock_;
    AppState state_;
    MainTables tables_;
    AppWindows* windows_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool unattended_ = false;

    QComboBox* edit1_ = nullptr;
    QWidget* toolBar2_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabControl1_ = nullptr;
    QTabWidget* tabControl2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* image3_ = nullptr;
    history::ui::HistoryPanel* historyPanel_ = nullptr;
    favorites::ui::FavoritesPanel* favoritesPanel_ = nullptr;
    lists::ui::ListsPanel* listsPanel_ = nullptr;
    quick::ui::QuickList* listBox1_ = nullptr;
    quick::ui::QuickList* listBox2_ = nullptr;
    std::unique_ptr<quick::ui::VideoCapture> VideoCamera;
    QLabel* folderLabel_ = nullptr;
    QTimer timer1_;
    std::unique_ptr<browse::ui::BrowserTabs> browserTabs_;
};

} // namespace orvane::app::ui
