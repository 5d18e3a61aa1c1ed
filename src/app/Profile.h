#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "favorites/Bookmarks.h"
#include "favorites/FavoriteFolders.h"
#include "history/History.h"
#include "lists/Lists.h"
#include "mail/Contacts.h"
#include "quick/QuickLinks.h"
#include "store/Table.h"
#include "vault/Passwords.h"

#include <QStringList>

#include <vector>

namespace orvane::app {

// Everything the user keeps in the working folder, each collection with its table. Options, thumbnails
// and toolbar links are opened at the start (the window shows them at once); every other collection is
// read from its file when first asked for, and its problems reported then. The windows show what the
// profile holds; the profile writes and closes it all at the end.
class Profile
{
public:
    // The state, prompter and clock must outlive the profile.
    Profile(SharedState& state, Prompter& prompter, const Clock& clock);

    // Opens options, thumbnails and toolbar links, loading the options into the state.
    void openStartTables();

    store::Table& history();
    // Records a page loaded now in the history and writes it at once; until the history is read, straight
    // into its file.
    Result<void> recordVisit(const history::Visit& visit, const QDateTime& now);
    // How many visits the history holds, counted in its file while it is not read.
    int historyCount();
    lists::Lists& lists();
    favorites::Bookmarks& bookmarks();
    favorites::FavoriteFolders& favoriteFolders() { return favoriteFolders_; }
    vault::Passwords& passwords();
    mail::Contacts& contacts();
    // EMailCfg.cds: the mail and setup windows show it, and accounts received from other devices are
    // stored through it. Opened by the mail code itself, which reads the file again whenever it shows it.
    store::Table& mailAccounts() { return mailAccounts_; }

    // Closes every table, writing those that changed; answers what could not be written. A collection never
    // asked for has no changes and stays as it is.
    QStringList closeAll();

    store::Table options;
    store::Table thumbs;
    store::Table toolbar;
    std::vector<quick::QuickItem> storedThumbs; // as opened, in the order they were added
    std::vector<quick::QuickItem> storedLinks;

private:
    void report(const store::OpenReport& outcome, const store::Table* table);

    SharedState& state_;
    Prompter& prompter_;
    store::Table history_;
    QString searchUrl_; // the search form of the last visit recorded
    lists::Lists lists_;
    favorites::Bookmarks bookmarks_;
    favorites::FavoriteFolders favoriteFolders_;
    vault::Passwords passwords_;
    mail::Contacts contacts_;
    store::Table mailAccounts_;
    bool historyRead_ = false;
    bool listsRead_ = false;
    bool bookmarksRead_ = false;
    bool passwordsRead_ = false;
    bool contactsRead_ = false;
};

} // namespace orvane::app
