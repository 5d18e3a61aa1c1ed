#include "app/ui/SessionRestore.h"

#include "browse/ui/BrowserTabs.h"

#include <QDataStream>
#include <QIODevice>
#include <QTabBar>
#include <QTabWidget>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace orvane::app::ui {

namespace {
// Often enough that a crash loses little, seldom enough that a page full of redirects is one write.
constexpr int kSaveDelayMs = 1000;
} // namespace

SessionRestore::SessionRestore(QTabWidget& tabs, const QString& path, Prompter& prompter, OpenTab openTab)
    : tabs_(tabs), file_(path), prompter_(prompter), openTab_(std::move(openTab))
{
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { save(false); });
    // The tab bar's own signals: closing a tab quiets the tab widget's.
    connect(tabs_.tabBar(), &QTabBar::currentChanged, this, &SessionRestore::changed);
    connect(tabs_.tabBar(), &QTabBar::tabMoved, this, &SessionRestore::changed);
}

bool SessionRestore::restoreAtStart(bool automatic)
{
    browse::Session last;
    const store::OpenReport report = file_.read(last);
    if (const QString problem = browse::sessionProblemText(report, file_.path()); !problem.isEmpty())
        prompter_.warn(problem);
    const bool restore =
        store::fileWasRead(report) && !last.tabs.empty() &&
        (automatic ||
         (!last.endedCleanly && prompter_.askChoice(QStringLiteral("Restore the tabs of the last session?"),
                                                    QStringLiteral("Restore"), QStringLiteral("Start new"))));
    if (restore)
        reopen(last);
    save(false); // from now on an end without saving is one the next start notices
    return restore;
}

void SessionRestore::reopen(const browse::Session& session)
{
    for (const browse::SessionTab& saved : session.tabs) {
        browse::ui::BrowserTab* tab = openTab_(saved.address);
        if (!tab || saved.history.isEmpty())
            continue;
        QDataStream in(saved.history);
        in >> *tab->browser->history();
    }
    if (session.active >= 0 && session.active < tabs_.count())
        tabs_.setCurrentIndex(session.active);
}

void SessionRestore::follow(browse::ui::BrowserTab* tab)
{
    connect(tab->browser, &QWebEngineView::urlChanged, this, &SessionRestore::changed);
    connect(tab, &QObject::destroyed, this, &SessionRestore::changed);
    changed();
}

void SessionRestore::changed()
{
    if (!ended_ && !saveTimer_.isActive())
        saveTimer_.start();
}

browse::Session SessionRestore::current() const
{
    browse::Session session;
    for (int i = 0; i < tabs_.count(); ++i) {
        auto* tab = qobject_cast<browse::ui::BrowserTab*>(tabs_.widget(i));
        if (!tab)
            continue;
        const QUrl shown = tab->browser->url();
        browse::SessionTab saved{shown.isEmpty() ? tab->address : shown.toString(), {}};
        QDataStream out(&saved.history, QIODevice::WriteOnly);
        out << *tab->browser->history();
        if (i == tabs_.currentIndex())
            session.active = int(session.tabs.size());
        session.tabs.push_back(std::move(saved));
    }
    return session;
}

void SessionRestore::save(bool endedCleanly)
{
    browse::Session session = current();
    session.endedCleanly = endedCleanly;
    // A failure to save is logged where it happens; the next start offers the tabs saved before.
    [[maybe_unused]] const Result<void> written = file_.write(session);
}

void SessionRestore::saveAtEnd(bool orderly)
{
    saveTimer_.stop();
    save(orderly);
    ended_ = true; // the tabs closing now are no change of the session
}

} // namespace orvane::app::ui
