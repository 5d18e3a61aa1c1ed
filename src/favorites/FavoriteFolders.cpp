/*
 * Builds the folder list lazily on the first call to all(), and lets add() extend it afterwards
 * without another scan.
 */
#include "favorites/FavoriteFolders.h"

#include "base/Log.h"
#include "favorites/FavoritesFolder.h"
#include "favorites/ShortcutFile.h"

#include <QElapsedTimer>

namespace orvane::favorites {

const QStringList& FavoriteFolders::all()
{
    if (!scanned_) {
        scanned_ = true;
        QElapsedTimer scan;
        scan.start();
        folders_ = QStringList{state_.separator} +
                   scanFavoritesFolders(state_.folders.favoritesFolder, state_.separator, kMaxScannedFolders);
        // The separator at the front stands for the top folder, so the count logged leaves it out.
        qCInfo(logFavorites) << "scanned" << folders_.size() - 1 << "Favorites folders in" << scan.elapsed()
                             << "ms";
    }
    return folders_;
}

void FavoriteFolders::add(const QString& folder)
{
    if (scanned_ && !folders_.contains(folder))
        folders_ << folder;
}

} // namespace orvane::favorites
