/*
 * Keeps the help index as a fixed table of topic texts and page names, and the file work around
 * it. helpTopics and helpPageSlots expose the table, findTopic searches it by prefix, helpPageFile
 * resolves a page name in the help folder whatever its letter case, and installBundledHelp copies
 * the pages held in the program's resources into that folder where they are missing.
 */
#include "help/HelpIndex.h"

#include "base/Text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace orvane::help {

namespace {

// The window lists the entries in this order and findTopic returns the first prefix match, so the
// order decides which topic a partial search selects.
constexpr std::array<HelpTopic, kTopicCount> kTopics{{
    {"About Orvane", "about_orvane.htm"},
    {"Assigning Web Sites to Toolbar Buttons and Function Keys", "assigning_buttons_to_web_sites.htm"},
    {"Browsing the Web", "web_browser_window.htm"},
    {"Color Settings", "set_orvane_colors.htm"},
    {"Contents", "index.htm"},
    {"Creating and Using Favorite Lists", "creating_and_using_favorite_list.htm"},
    {"Creating and Using Favorites", "creating_and_using_favorites.htm"},
    {"Creating New Folders for Favorites", "creating_new_folders_for_favorit.htm"},
    {"Deleting and Renaming Favorites", "deleting_and_renaming_favorites.htm"},
    {"Displaying Web Page History", "displaying_web_page_history.htm"},
    {"Displaying Web Sites automatically", "set_orvane_option.htm"},
    {"E-Mail Address Book", "e-mail address list.htm"},
    {"E-Mail Address List", "e-mail address list.htm"},
    {"E-Mail Files over the Internet", "sending files over the internet.htm"},
    {"Favorite Lists of Web Sites", "creating_and_using_favorite_list.htm"},
    {"Favorite Web Sites", "creating_and_using_favorites.htm"},
    {"Favorites Folder Creation", "creating_new_folders_for_favorit.htm"},
    {"File Properties", "web_browser_window.htm"},
    {"General Overview of Orvane", "welcome_to_orvane.htm"},
    {"Getting Started", "using_orvane.htm"},
    {"Installing and Removing the Program", "installing_and_removing_the_prog.htm"},
    {"Introduction", "welcome_to_orvane.htm"},
    {"Orvane", "using_orvane.htm"},
    {"Orvane Options", "set_orvane_option.htm"},
    {"New Folders for Favorites", "creating_new_folders_for_favorit.htm"},
    {"Program Options", "set_orvane_option.htm"},
    {"Renaming Favorites", "deleting_and_renaming_favorites.htm"},
    {"Running a Web Site List", "running_a_web_site_list.htm"},
    {"Set Orvane Colors", "set_orvane_colors.htm"},
    {"Set Orvane Options", "set_orvane_option.htm"},
    {"Set Program Colors", "set_orvane_colors.htm"},
    {"Set Window Colors", "set_orvane_colors.htm"},
    {"Setting Program Options", "set_orvane_option.htm"},
    {"Table of Contents", "Index.htm"},
    {"The Web Browser Window", "web_browser_window.htm"},
    {"Toolbar Buttons and Function Keys", "assigning_buttons_to_web_sites.htm"},
    {"UnInstall Program", "installing_and_removing_the_prog.htm"},
    {"Using Favorite Lists", "creating_and_using_favorite_list.htm"},
    {"Using Orvane", "using_orvane.htm"},
    {"Viewer Window", "web_browser_window.htm"},
}};

// Owner may read and write; group and others may only read.
constexpr auto kPageFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

} // namespace

const std::array<HelpTopic, kTopicCount>& helpTopics()
{
    return kTopics;
}

std::array<QString, kPageSlots> helpPageSlots()
{
    std::array<QString, kPageSlots> pages;
    // Only the first kTopicCount slots are filled; the rest stay empty strings.
    for (int i = 0; i < kTopicCount; ++i)
        pages[i] = QString::fromUtf8(kTopics[i].page);
    return pages;
}

std::optional<int> findTopic(const QString& typed)
{
    for (int i = 0; i < kTopicCount; ++i) {
        // A linear scan in table order: typing "set" finds "Set Orvane Colors" before "Set Orvane
        // Options".
        if (QString::fromUtf8(kTopics[i].text).startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return std::nullopt;
}

QString helpPageFile(const QString& helpFolder, const QString& page)
{
    const QString name = trimmedText(page);
    const QDir folder(helpFolder);
    // The exact name is checked first, so a page named as on disk needs no folder listing.
    if (QFileInfo::exists(folder.filePath(name)))
        return folder.filePath(name);
    for (const QString& entry : folder.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // With no match the path is still built, so callers get a path to a missing file rather than
    // an empty string.
    return folder.filePath(name);
}

QStringList installBundledHelp(const QString& helpFolder)
{
    QStringList failed;
    // ":/help" is a Qt resource path; the iterator walks it with subfolders, and relativeFilePath
    // keeps that subfolder structure under the target folder.
    const QDir bundle(QStringLiteral(":/help"));
    for (QDirIterator it(bundle.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = bundle.relativeFilePath(it.next());
        const QString target = QDir(helpFolder).filePath(relative);
        // Existing files are never overwritten, so a page the user replaced stays.
        if (QFileInfo::exists(target))
            continue;
        // The bundle's files are read-only; the copies may be replaced by the user.
        if (QDir().mkpath(QFileInfo(target).path()) && QFile::copy(it.filePath(), target))
            QFile::setPermissions(target, kPageFilePermissions);
        else
            failed << relative;
    }
    return failed;
}

} // namespace orvane::help
