#pragma once

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Prompter.h"
#include "app/StartUp.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QToolButton;
class QSplitter;
class QTabWidget;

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

    void setWindows(AppWindows* windows) { windows_ = windows; }

    AppState& state() { return state_; }
    MainTables& tables() { return tables_; }
    QLineEdit* Edit1() const { return edit1_; }
    QTabWidget* TabControl1() const { return tabControl1_; }
    QTabWidget* TabControl2() const { return tabControl2_; }
    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Image3() const { return image3_; }
    QWidget* ToolBar2() const { return toolBar2_; }
    const QTimer& Timer1() const { return timer1_; }

    void Timer1Timer();
    void FormResize();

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
    QWidget* buildToolBar1();
    QToolButton* addButton(QWidget* bar, const char* name, const char* caption, const char* hint);
    void wireButtons();

    Prompter& prompter_;
    const Clock& clock_;
    AppState state_;
    MainTables tables_;
    AppWindows* windows_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;

    QLineEdit* edit1_ = nullptr;
    QWidget* toolBar2_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabControl1_ = nullptr;
    QTabWidget* tabControl2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* image3_ = nullptr;
    QTimer timer1_;
};

} // namespace orvane::app::ui
