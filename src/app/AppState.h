#pragma once

#include "app/Folders.h"
#include "store/Options.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace orvane::app {

// A bookmark folder as the add-page dialog offers it: known by its parent's name and its own.
struct BookmarkFolderRef
{
    QString parent;
    QString folder;
    QString text() const { return parent + u'\\' + folder; } // "\News", "News\Sports"
};

// The main window's shared state: folders, the current page, the tab counters, the running options
// and the flags other windows read and write. Owned by the main window, passed by reference.
struct AppState
{
    Folders folders;
    QString FILE_DELIM;
    QChar FILE_DELIM2;
    QString ICON_TYPE;
    QString SETFOLDER;
    QString CURRBOOKMK_FLDER;
    QString CURWIN_URLNAME;
    QString CURWIN_URL;
    QString CURWIN_URLSRCH;
    int WKCOUNT = 0;
    int WKTABINDX = 0;
    QString HLDURLNAME;
    QString PARM_FILE;
    bool FIRST_TIME_FLG = false;
    int TOTFINDARR = 0;
    std::array<QString, 51> FILEFILTR_ARR;
    int TOTAL_FILTERS = 0;
    int WKTHMB_INDX = 0;
    bool STRTVIDCAP_FLG = false;
    bool RUNLIST_FLG = false;
    bool CANCEL_FLG = false;
    bool REFRESHLIST_FLG = false;
    int WKRECV_COUNT = 0;
    QStringList CMBFAVORITES;
    QStringList CMBLIST; // the list names the add-page dialog offers
    std::vector<BookmarkFolderRef>
        CMBBOOKMARKS; // the bookmark folders the add-page dialog offers // the Favorites folders the add-page
                      // dialog offers: "\" first, then the scan's
    QString HELP_FILE;
    store::RunningOptions options;
};

} // namespace orvane::app
