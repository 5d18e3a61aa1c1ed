// Writes the profile of a long-time user for the start-up benchmark:
//   orvane_profile_fixture WORKING_FOLDER HOME_FOLDER VISITS FOLDERS
// puts VISITS visits into WORKING_FOLDER/History.cds (through the program's own table code) and FOLDERS
// folders, a shortcut in each, into HOME_FOLDER/Favorites: a hundred folders at the top, the rest below them.
#include "favorites/ShortcutFile.h"

#include "HistoryFixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace orvane;

namespace {

constexpr int kTopFolders = 100;

bool writeFavoritesFolders(const QString& favorites, int count)
{
    QDir root(favorites);
    for (int i = 0; i < count; ++i) {
        const int top = i % kTopFolders;
        QString folder = QStringLiteral("Topic %1").arg(top);
        if (i >= kTopFolders)
            folder += QStringLiteral("/Subject %1").arg(i);
        const QString site = QStringLiteral("https://www.site%1.com/").arg(i);
        if (!root.mkpath(folder) ||
            !favorites::writeShortcutFile(root.filePath(folder + QStringLiteral("/Site %1.url").arg(i)), site))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fputs("usage: orvane_profile_fixture WORKING_FOLDER HOME_FOLDER VISITS FOLDERS\n", stderr);
        return 2;
    }
    SharedState state;
    app::prepareState(state, args[1], PathStyle::linuxStyle(), args[2]);
    bench::writeHistoryFixture(state, args[3].toInt());
    return writeFavoritesFolders(state.folders.favoritesFolder, args[4].toInt()) ? 0 : 1;
}
