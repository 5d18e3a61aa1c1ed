/*
 * Checks the help index against the manual bundled as the ":/help" Qt resource. It covers the
 * type-ahead topic search and the fixed page slots. It checks that every page named by a topic, by
 * a window's Help button or by the help window's Index is bundled, and that links inside bundled
 * pages lead only to bundled files. It also checks that a help folder is filled from the bundle
 * and searched without regard to letter case.
 */
#include "help/HelpIndex.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::help;

namespace {

// The pages the windows' Help buttons ask for.
const char* const kWindowPages[] = {
    "index.htm",
    "running_a_web_site_list.htm",
    "creating_and_using_favorite_list.htm",
    "creating_new_folders_for_favorit.htm",
    "creating_and_using_book_marks.htm",
    "creating_and_using_favorites.htm",
    "creating_and_saving_passwords.htm",
    "email_configuration.htm",
    "email_address_list.htm",
    "receiving_pictures_by_email.htm",
    "viewing_web_page_source_code.htm",
    "deleting_and_renaming_favorites.htm",
    "set_orvane_option.htm",
};

QStringList allNamedPages()
{
    // Topic pages, window pages and the help window's own Index; repeats do no harm, since each
    // name is only checked for existence.
    QStringList pages;
    for (const HelpTopic& topic : helpTopics())
        pages << QString::fromUtf8(topic.page);
    for (const char* page : kWindowPages)
        pages << QString::fromUtf8(page);
    pages << QStringLiteral("Index.htm"); // the help window's own Index
    return pages;
}

TEST(HelpIndexTest, TheSearchSelectsTheFirstTopicStartingWithTheTypedText)
{
    // Each case is (typed text, expected topic index or none). Matching ignores case and takes the
    // first topic whose text starts with what was typed. Topic 28 is "Set Orvane Colors", so "sEt
    // OrVaNe C" still selects it, while "set orvane o" no longer matches it and moves on to 29.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", 0}, // the empty text starts every topic
        {"set", 28},
        {"SET", 28},
        {"Set o", 28},
        {"sEt OrVaNe C", 28},
        {"set orvane o", 29},
        {"t", 33},
        {"e-mail f", 13},
        {"index.htm", std::nullopt}, // a page's name is not a topic
        {"Viewer Window ", std::nullopt},
    };
    for (const auto& [typed, topic] : cases)
        EXPECT_EQ(findTopic(QString::fromUtf8(typed)), topic) << typed;
    EXPECT_STREQ(helpTopics()[28].text, "Set Orvane Colors");
    EXPECT_STREQ(helpTopics()[0].text, "About Orvane");
}

TEST(HelpIndexTest, TheSlotsHoldTheIndexPagesAndStayEmptyAfterThem)
{
    // 58 slots in all: the first kTopicCount hold pages, the rest stay empty.
    const std::array<QString, kPageSlots> pages = helpPageSlots();
    EXPECT_EQ(pages.size(), 58u);
    EXPECT_EQ(pages[4], u"index.htm"_s);
    // "index.htm" and "Index.htm" take separate slots, differing only in letter case.
    EXPECT_EQ(pages[33], u"Index.htm"_s);
    EXPECT_EQ(pages[39], u"web_browser_window.htm"_s);
    for (size_t i = kTopicCount; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].isEmpty()) << i;
}

TEST(HelpIndexTest, EveryPageTheIndexAndTheWindowsNameIsInTheBundleInSomeLetterCase)
{
    const QStringList bundled = QDir(QStringLiteral(":/help")).entryList(QDir::Files);
    // Compared without case, since a name may differ in case from the bundled file.
    for (const QString& page : allNamedPages())
        EXPECT_TRUE(bundled.contains(page, Qt::CaseInsensitive)) << page.toStdString();
}

// The manual's pages lead only to pages and pictures that ship with it.
TEST(HelpIndexTest, EveryLinkAndPictureOfTheBundledPagesIsInTheBundle)
{
    const QDir bundle(QStringLiteral(":/help"));
    // Captures the double-quoted target of each href or src, up to any '#' fragment.
    const QRegularExpression reference(QStringLiteral(R"((?:href|src)\s*=\s*"([^"#]*)(?:#[^"]*)?")"),
                                       QRegularExpression::CaseInsensitiveOption);
    int pages = 0;
    for (const QString& name : bundle.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        ++pages;
        QFile page(bundle.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << name.toStdString();
        for (auto match = reference.globalMatch(html); match.hasNext();) {
            // Percent escapes are decoded so the target can be compared with file names in the
            // bundle.
            const QString target = QUrl::fromPercentEncoding(match.next().captured(1).toUtf8());
            if (target.isEmpty() || target.contains(u':'))
                continue; // within the page, or a web address
            EXPECT_TRUE(QFileInfo::exists(bundle.filePath(target)))
                << name.toStdString() << " leads to " << target.toStdString();
        }
    }
    // A floor on the page count, so a bundle with no pages cannot pass the loop without checking
    // anything.
    EXPECT_GE(pages, 23);
}

class HelpFolderTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.path() + u'/'; }
    QTemporaryDir dir;
};

TEST_F(HelpFolderTest, MissingPagesAndPicturesComeFromTheBundleAndChangedOnesStay)
{
    // The first install returns an empty list; after it, every named page and every bundled
    // picture must exist in the folder.
    EXPECT_EQ(installBundledHelp(folder()), QStringList());
    for (const QString& page : allNamedPages())
        EXPECT_TRUE(QFileInfo::exists(helpPageFile(folder(), page))) << page.toStdString();
    int pictures = 0;
    for (QDirIterator it(QStringLiteral(":/help/images"), QDir::Files); it.hasNext(); ++pictures)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"images/"_s + QFileInfo(it.next()).fileName())));
    EXPECT_GT(pictures, 0);

    // A deleted page is copied again, while a page the user changed keeps its content.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"index.htm"_s)));
    ASSERT_TRUE(test::writeFile(dir.filePath(u"about_orvane.htm"_s), "mine"));
    EXPECT_EQ(installBundledHelp(folder()), QStringList());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"index.htm"_s)));
    EXPECT_EQ(test::readFile(dir.filePath(u"about_orvane.htm"_s)), "mine");
    // The copies can be replaced by their owner.
    EXPECT_TRUE(QFileInfo(dir.filePath(u"index.htm"_s)).isWritable());
}

TEST_F(HelpFolderTest, PagesAreFoundWhateverTheLetterCaseOfTheirName)
{
    ASSERT_TRUE(test::writeFile(dir.filePath(u"index.htm"_s), "contents"));
    // The lookup ignores letter case and surrounding blanks.
    for (const char* asked : {"index.htm", "Index.htm", " INDEX.HTM "})
        EXPECT_EQ(helpPageFile(folder(), QString::fromUtf8(asked)), dir.filePath(u"index.htm"_s)) << asked;
    // A page that is not there still gives the path it would have in the folder.
    EXPECT_EQ(helpPageFile(folder(), QStringLiteral("none.htm")), dir.filePath(u"none.htm"_s));
}

} // namespace
