// Feeds arbitrary bytes to the bookmark-file reader: any file a user picks must give a tree (maybe empty),
// never a crash, an endless loop or a read outside the bytes; and what it gives must survive being written
// and read again.
#include "favorites/BookmarkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orvane::favorites;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const BookmarkFileRead read = readBookmarkFile(bytes);
    if (bookmarksIn(read.root) != read.bookmarkCount || foldersIn(read.root) != read.folderCount)
        __builtin_trap();
    const BookmarkFileRead again = readBookmarkFile(writeBookmarkFile(read.root));
    if (again.bookmarkCount != read.bookmarkCount || again.folderCount != read.folderCount ||
        !again.leftOut.isEmpty())
        __builtin_trap();
    return 0;
}
