#include "app/ui/StartUpOrder.h"

#include "app/StartUp.h"
#include "app/WindowPlace.h"
#include "app/ui/PanelTabs.h"
#include "app/ui/SessionRestore.h"
#include "app/ui/StatusBar.h"
#include "base/Log.h"
#include "browse/CommandLineOpening.h"
#include "browse/Session.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/NavigationBar.h"
#include "favorites/ShortcutFile.h"
#include "favorites/ui/FavoritesPanel.h"

#include <QComboBox>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace orvane::app::ui {

namespace {
// The longest the panels wait for the first page before they are filled anyway.
constexpr int kFirstPageGraceMs = 2000;
} // namespace

StartUpOrder::StartUpOrder(Parts parts, const StartContext& start)
    : QObject(&parts.window), parts_(parts),
      commandLineFile_(start.arguments.isEmpty() ? QString() : start.arguments.last()),
      launched_(start.launched)
{
}

void StartUpOrder::firstShow()
{
    place();
    parts_.status.showTime();
    parts_.panels.setCurrentIndex(0);
    // The first page starts before anything it does not need.
    store::RunningOptions& options = parts_.state.options;
    options.restoreLastSession = browse::readRestoreChoice(parts_.state.settingsFile);
    const bool restored = parts_.session.restoreAtStart(options.restoreLastSession);
    if (!openCommandLine()) {
        if (!restored)
            openStartPages();
        parts_.navigation.addressBox().setFocus();
    }
    if (!parts_.tabs.activeTab()) {
        finish();
        return;
    }
    qCInfo(logApp) << "start-up: first page asked for" << launched_.elapsed() << "ms after the launch";
    connect(&parts_.tabs, &browse::ui::BrowserTabs::pageLoaded, this, &StartUpOrder::finish,
            Qt::SingleShotConnection);
    QTimer::singleShot(kFirstPageGraceMs, this, &StartUpOrder::finish);
}

// The stored place is the frame's corner and the inside's size; the frame as a whole must fit.
void StartUpOrder::place()
{
    QMainWindow& window = parts_.window;
    const store::RunningOptions& o = parts_.state.options;
    const store::RunningOptions defaults;
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QRect place = placeOnScreen(QRect(o.windowLeft, o.windowTop, o.windowWidth, o.windowHeight) +
                                          QMargins(0, 0, frame.width(), frame.height()),
                                      window.screen()->availableGeometry(),
                                      QSize(defaults.windowWidth, defaults.windowHeight) + frame);
    window.move(place.topLeft());
    window.resize(place.size() - frame);
}

// The Favorites panel, and what else waited for the first page.
void StartUpOrder::finish()
{
    if (finished_)
        return;
    finished_ = true;
    qCInfo(logApp) << "start-up: first page loaded or given up" << launched_.elapsed()
                   << "ms after the launch";
    parts_.panels.favorites().showFavorites();
    emit finished();
}

void StartUpOrder::openHandedOver(const QStringList& arguments)
{
    // Both copies start in the working folder, so a relative path names the same file here.
    if (arguments.isEmpty())
        return;
    commandLineFile_ = arguments.last();
    openCommandLine();
}

// A shortcut file, a web address or a local page named as the last parameter opens instead of the start
// pages.
bool StartUpOrder::openCommandLine()
{
    const browse::CommandLineOpening opening = browse::commandLineOpening(commandLineFile_);
    if (opening.kind == browse::CommandLineOpening::Address) {
        parts_.tabs.goToTyped(opening.text);
        return true;
    }
    if (opening.kind != browse::CommandLineOpening::Shortcut)
        return false;
    const Result<QString> address = favorites::addressToOpen(opening.text);
    if (!address) {
        parts_.prompter.warn(address.error());
        return false;
    }
    parts_.tabs.go(*address);
    return true;
}

void StartUpOrder::openStartPages()
{
    if (!parts_.state.options.showStartPages)
        return;
    for (const QString& page : parts_.state.options.startPages) {
        if (!page.isEmpty())
            parts_.tabs.goToTyped(page);
    }
}

} // namespace orvane::app::ui
