#pragma once

#include "base/Prompter.h"
#include "lists/RunList.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWebEngineView;

namespace orvane::lists::ui {

// "Run List": shows the sites of a list one after another in one tab, each for the chosen time.
class RunListWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<QStringList()> listNames;
        std::function<int(const QString&)> findList;         // position in the Lists tree, -1 when none
        std::function<QStringList(int)> siteAddresses;       // the sites of the list at a position
        std::function<QWebEngineView*(const QString&)> open; // a tab of the run's own; null when none opened
        std::function<bool(QWebEngineView*)> tabIsOpen;
        std::function<void(const QString&)> status; // the main window's status label
        std::function<void()> showHelp;
    };
    RunListWindow(Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);

    void runOrStop();
    void showTime();

    QComboBox* listBox() const { return listBox_; }
    QComboBox* timeBox() const { return timeBox_; }
    QCheckBox* repeatBox() const { return repeatBox_; }
    QPushButton* runButton() const { return runButton_; }
    const QTimer& timer() const { return timer_; }
    const RunList& run() const { return run_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void endRun();

    Prompter& prompter_;
    Hooks hooks_;
    RunList run_;
    QPointer<QWebEngineView> browser_; // the tab the run drives
    QComboBox* listBox_;
    QComboBox* timeBox_;
    QCheckBox* repeatBox_;
    QPushButton* runButton_;
    QTimer timer_;
};

} // namespace orvane::lists::ui
