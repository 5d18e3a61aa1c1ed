#pragma once

#include "base/Prompter.h"
#include "browse/Session.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QTabWidget;

namespace orvane::browse::ui {
class BrowserTab;
}

namespace orvane::app::ui {

// Keeps the open tabs in the session file while the program runs, and brings them back at the next start.
class SessionRestore : public QObject
{
    Q_OBJECT
public:
    // Opens a tab for an address (null when none could be opened).
    using OpenTab = std::function<browse::ui::BrowserTab*(const QString& address)>;

    SessionRestore(QTabWidget& tabs, const QString& path, Prompter& prompter, OpenTab openTab);

    // At start: the last session's tabs, when the user chose that in the options (`automatic`) or answers
    // so after an end that was not clean. True when they were opened, in place of the start pages.
    bool restoreAtStart(bool automatic);
    void follow(browse::ui::BrowserTab* tab); // saves again when its page changes
    void saveAtEnd(bool orderly);
    browse::Session current() const;

private:
    void reopen(const browse::Session& session);
    void changed();
    void save(bool endedCleanly);

    QTabWidget& tabs_;
    browse::SessionFile file_;
    Prompter& prompter_;
    OpenTab openTab_;
    QTimer saveTimer_;
    bool ended_ = false;
};

} // namespace orvane::app::ui
