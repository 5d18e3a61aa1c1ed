/*
 * Moves bookmarks between the two bookmark tables and the HTML bookmark file. Loading checks the
 * size before reading, and saving goes through a save file. Importing walks the read tree
 * depth-first. It adds a folder record for each named folder not yet stored and a detail record
 * for each bookmark whose parent, folder and address are not yet keyed. It then writes both tables
 * once and rebuilds the view. Exporting reads every record of both tables once into hashes and
 * builds the tree from them by following parent names downwards.
 */
#include "favorites/BookmarkTransfer.h"

#include "base/Log.h"
#include "history/History.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

namespace orvane::favorites {

// The size is checked before the open, so an oversized file is never read; a missing path has size
// 0 and is refused by isFile.
Result<LoadedBookmarkFile> loadBookmarkFile(const QString& path)
{
    QFile file(path);
    const QFileInfo info(path);
    if (info.size() > kMaxBookmarkFileSize)
        return Failure{QStringLiteral("The file %1 is too large for a bookmark file.").arg(path)};
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString())};
    return LoadedBookmarkFile{file.readAll(), info.lastModified().date()};
}

Result<void> saveBookmarkFile(const QString& path, const BookmarkNode& root)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed write
    // leaves the old file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(writeBookmarkFile(root)) >= 0 && file.commit())
        return {};
    qCWarning(logFavorites).noquote()
        << "the bookmark file" << path << "could not be written:" << file.errorString();
    return Failure{QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString())};
}

QString importFolderName(const QDate& fileDate)
{
    return QStringLiteral("Imported ") + fileDate.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

using FolderKey = std::pair<QString, QString>; // parent name, folder name

class Importer
{
public:
    // Every stored bookmark is keyed up front, so duplicates are found in the hash instead of by a
    // locate per bookmark; new ones are inserted too, so an address listed twice in one folder of
    // the file is stored once.
    Importer(Bookmarks& bookmarks, const QDateTime& now, int total, const CountProgress& progress)
        : folders_(bookmarks.folderTable), details_(bookmarks.bookmarkTable), now_(now), total_(total),
          progress_(progress)
    {
        for (details_.first(); !details_.eof(); details_.next())
            present_.insert(key(details_.field(BookmarkParent).toString(),
                                details_.field(BookmarkFolder).toString(),
                                details_.field(BookmarkURL).toString()));
    }

    // The folder's bookmarks are stored under (parent, name), and its sub-folders get `name` as
    // their parent, because a sub-folder is found by its parent's name alone. Called with the
    // file's unnamed root and the target pair, the file's top-level bookmarks land in the target
    // folder and its top folders below it.
    void node(const BookmarkNode& node, const QString& parent, const QString& name, const QDateTime& added)
    {
        folder(parent, name, added);
        for (const BookmarkEntry& entry : node.bookmarks)
            bookmark(parent, name, entry);
        for (const BookmarkNode& child : node.folders)
            this->node(child, name, child.name, child.added);
    }

    BookmarkImport result;

private:
    // The zero characters keep the parts apart, so ("a", "bc") and ("ab", "c") give different
    // keys.
    static QString key(const QString& parent, const QString& folder, const QString& url)
    {
        return parent + QChar(0) + folder + QChar(0) + url;
    }

    void folder(const QString& parent, const QString& name, const QDateTime& added)
    {
        // The top level is no folder of its own: it has no record.
        if (name.isEmpty() || folders_.locate(QStringLiteral("ParentFldr;Folder"), {parent, name}))
            return;
        // A folder that exists already gets no second record but still receives the bookmarks
        // filed under it.
        folders_.append();
        folders_.setField(FolderParent, parent);
        folders_.setField(FolderName, name);
        folders_.setField(FolderDateCreated, added.isValid() ? added : now_);
        folders_.post();
    }

    void bookmark(const QString& parent, const QString& folder, const BookmarkEntry& entry)
    {
        if (present_.contains(key(parent, folder, entry.address))) {
            ++result.alreadyThere;
        } else {
            present_.insert(key(parent, folder, entry.address));
            details_.append();
            details_.setField(BookmarkParent, parent);
            details_.setField(BookmarkFolder, folder);
            // A bookmark shows by its name, so one without a title shows its address.
            details_.setField(BookmarkName, entry.title.isEmpty() ? entry.address : entry.title);
            details_.setField(BookmarkURL, entry.address);
            details_.setField(BookmarkDate, history::timeStamp(entry.added.isValid() ? entry.added : now_));
            details_.post();
            ++result.added;
        }
        // Counts kept and skipped bookmarks alike, but not left-out ones. With 250 bookmarks this
        // reports at 100 and 200, and importBookmarkFile reports 250 of 250 at the end.
        const int done = result.added + result.alreadyThere;
        if (progress_ && done % 100 == 0)
            progress_(done, total_);
    }

    store::Table& folders_;
    store::Table& details_;
    QDateTime now_;
    int total_;
    const CountProgress& progress_;
    QSet<QString> present_;
};

// The folder table goes first; when it fails, the bookmark table is not written and the folder
// table's error is returned.
Result<void> writeBoth(Bookmarks& bookmarks)
{
    if (Result<void> written = bookmarks.folderTable.writeToFile(); !written)
        return written;
    return bookmarks.bookmarkTable.writeToFile();
}

} // namespace

BookmarkImport importBookmarkFile(Bookmarks& bookmarks, const BookmarkFileRead& file, const QString& parent,
                                  const QString& folder, const QDateTime& now, const CountProgress& progress)
{
    Importer importer(bookmarks, now, file.bookmarkCount, progress);
    // The root has no name or date, so `now` serves as the target folder's date when it has to be
    // made.
    importer.node(file.root, parent, folder, now);
    // This is the file's folder count, not the number of new folder records.
    importer.result.folders = file.folderCount;
    importer.result.leftOut = file.leftOut;
    // The records stay in the tables even when writing fails; the view and the dialog's folder
    // list are rebuilt either way.
    importer.result.error = writeBoth(bookmarks).error();
    if (progress)
        progress(file.bookmarkCount, file.bookmarkCount);
    bookmarks.showFolders();
    bookmarks.showBookmarks();
    bookmarks.refillBookmarkFolders();
    return importer.result;
}

QString bookmarksInFolders(int bookmarks, int folders)
{
    // bookmarksInFolders(1, 3) gives "1 bookmark in 3 folders".
    return QStringLiteral("%1 %2 in %3 %4")
        .arg(bookmarks)
        .arg(bookmarks == 1 ? QStringLiteral("bookmark") : QStringLiteral("bookmarks"))
        .arg(folders)
        .arg(folders == 1 ? QStringLiteral("folder") : QStringLiteral("folders"));
}

QString importReportText(const BookmarkImport& import)
{
    QString text = bookmarksInFolders(import.added, import.folders) + QStringLiteral(" imported");
    if (import.alreadyThere > 0)
        text += QStringLiteral(", %1 already there").arg(import.alreadyThere);
    if (!import.leftOut.isEmpty()) {
        QStringList shown;
        // At most five addresses are shown, each cut to 40 characters plus an ellipsis. With seven
        // left out, the report ends with ", 7 left out: a, b, c, d, e, …".
        for (const QString& address : import.leftOut.mid(0, 5))
            shown << (address.size() > 40 ? address.left(40) + QChar(0x2026) : address);
        if (import.leftOut.size() > 5)
            shown << QString(QChar(0x2026));
        text += QStringLiteral(", %1 left out: %2")
                    .arg(import.leftOut.size())
                    .arg(shown.join(QStringLiteral(", ")));
    }
    return text;
}

namespace {

// What the imports and the adding operations store as a bookmark's date, read back.
QDateTime storedDate(const QString& text)
{
    // The compact stamp is tried first. Otherwise the text is read as the locale writes a date:
    // its short date, a space, and its long time without the time-zone letter 't'. Text matching
    // neither gives an invalid date, which writeBookmarkFile leaves out of ADD_DATE.
    const QDateTime stamp = QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmmss"));
    if (stamp.isValid())
        return stamp;
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    return locale.toDateTime(text, locale.dateFormat(QLocale::ShortFormat) + u' ' + timeFormat.trimmed());
}

// Every record read once, so the tree is built without moving the tables' cursors.
class TreeBuilder
{
public:
    explicit TreeBuilder(Bookmarks& bookmarks)
    {
        store::Table& folders = bookmarks.folderTable;
        for (folders.first(); !folders.eof(); folders.next()) {
            const QString parent = folders.field(FolderParent).toString();
            const QString name = folders.field(FolderName).toString();
            // Sub-folders are grouped by their parent's name alone, while dates and bookmarks are
            // keyed by the (parent, folder) pair.
            children_[parent].push_back({parent, name});
            dates_.insert({parent, name}, folders.field(FolderDateCreated).toDateTime());
        }
        store::Table& details = bookmarks.bookmarkTable;
        for (details.first(); !details.eof(); details.next())
            entries_[{details.field(BookmarkParent).toString(), details.field(BookmarkFolder).toString()}]
                .push_back({details.field(BookmarkName).toString(), details.field(BookmarkURL).toString(),
                            storedDate(details.field(BookmarkDate).toString())});
    }

    // A folder is found by its parent's name and its own, and holds every folder whose parent has its
    // name; a folder named as one around it would hold itself, so its sub-folders are not walked again.
    BookmarkNode folder(const FolderKey& key, QStringList& around) const
    {
        BookmarkNode node{key.second, dates_.value(key), entries_.value(key), {}};
        // Folder "A" at the top with a folder "A" under it: walking ("", "A") puts "A" in
        // `around`, so ("A", "A") is built with its bookmarks but not walked further. The size
        // test stops the walk below kMaxDepth levels.
        if (around.contains(key.second) || around.size() > Bookmarks::kMaxDepth)
            return node;
        around << key.second;
        for (const FolderKey& child : children_.value(key.second))
            node.folders.push_back(folder(child, around));
        around.removeLast();
        return node;
    }

    BookmarkNode top() const
    {
        // Top-level bookmarks are the records whose parent and folder names are both empty.
        BookmarkNode root{{}, {}, entries_.value({QString(), QString()}), {}};
        QStringList around;
        for (const FolderKey& child : children_.value(QString()))
            root.folders.push_back(folder(child, around));
        return root;
    }

private:
    QHash<QString, std::vector<FolderKey>> children_;
    QHash<FolderKey, QDateTime> dates_;
    QHash<FolderKey, std::vector<BookmarkEntry>> entries_;
};

} // namespace

BookmarkNode bookmarkTree(Bookmarks& bookmarks, const std::vector<BookmarkFolderRef>& chosen)
{
    const TreeBuilder builder(bookmarks);
    if (chosen.empty())
        return builder.top();
    BookmarkNode root;
    QStringList around;
    // `around` can be shared by the chosen folders because folder() removes what it added before
    // returning.
    for (const BookmarkFolderRef& ref : chosen)
        root.folders.push_back(builder.folder({ref.parent, ref.folder}, around));
    return root;
}

} // namespace orvane::favorites
