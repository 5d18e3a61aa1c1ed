#pragma once

#include "app/StartUp.h"
#include "base/Prompter.h"
#include "base/SharedState.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QMainWindow;

namespace orvane::browse::ui {
class BrowserTabs;
class NavigationBar;
} // namespace orvane::browse::ui

namespace orvane::app::ui {

class PanelTabs;
class SessionRestore;
class StatusBar;

// The order of the first show: the window placed, then the first page started before anything it does not
// need (the page or shortcut of the command line, the restored tabs or the start pages); once that page has
// loaded, or has had its time, the Favorites folder scan and whatever else waited for it (finished()).
class StartUpOrder : public QObject
{
    Q_OBJECT
public:
    // The parts of the main window the start works in; they must outlive this object.
    struct Parts
    {
        QMainWindow& window;
        SharedState& state;
        Prompter& prompter;
        browse::ui::BrowserTabs& tabs;
        browse::ui::NavigationBar& navigation;
        PanelTabs& panels;
        StatusBar& status;
        SessionRestore& session;
    };
    // `arguments` are the program's own, without its name: the last one may name a page to open.
    StartUpOrder(Parts parts, const StartContext& start);

    void firstShow();
    // What a later start of the program was asked to open, as if this one had been started with it.
    void openHandedOver(const QStringList& arguments);
    // The window closed: nothing more is started.
    void abandon() { finished_ = true; }

signals:
    void finished();

private:
    void place();
    void finish();
    bool openCommandLine();
    void openStartPages();

    Parts parts_;
    QString commandLineFile_; // the program's last parameter
    QElapsedTimer launched_;
    bool finished_ = false;
};

} // namespace orvane::app::ui
