#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane::favorites {

// The HTML bookmark file browsers exchange (<!DOCTYPE NETSCAPE-Bookmark-file-1>): folders as
// <DT><H3>name</H3><DL>…</DL>, bookmarks as <DT><A HREF=… ADD_DATE=…>title</A>.
struct BookmarkEntry
{
    QString title; // may be empty: the file gave none
    QString address;
    QDateTime added; // invalid when the file gave no date
};

struct BookmarkNode
{
    QString name;
    QDateTime added;
    std::vector<BookmarkEntry> bookmarks;
    std::vector<BookmarkNode> folders;
};

struct BookmarkFileRead
{
    BookmarkNode root;   // the file's top level: its name is empty
    QStringList leftOut; // addresses of bookmarks that are no web pages (javascript:, data:, …)
    int bookmarkCount = 0;
    int folderCount = 0;
};

int bookmarksIn(const BookmarkNode& node); // in the folder and every folder inside it
int foldersIn(const BookmarkNode& node);   // inside the folder, at any depth

// Whether an address is one the browser can open as a page: http, https, ftp or file.
bool isWebAddress(const QString& address);

// Reads the file's bytes in the character set it declares (UTF-8 when it declares none or one unknown
// here). Separators, descriptions and feeds are passed over; a missing </DL> ends its folder at the end
// of the file. Never fails: text that is no bookmark file gives an empty tree.
BookmarkFileRead readBookmarkFile(const QByteArray& bytes);

// The file for `root`'s folders and bookmarks, in UTF-8 with every title and address escaped.
QByteArray writeBookmarkFile(const BookmarkNode& root);

} // namespace orvane::favorites
