/*
 * Checks the stored side of quick links against real table files in a temporary folder. Thumbnails
 * are kept one per address with their picture bytes preserved, while toolbar links may repeat an
 * address. Each test fills a table inside a scope so the table closes and writes its file, then
 * opens a fresh table on the same path and inspects what came back.
 */
#include "quick/QuickLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::quick;

namespace {

TEST(QuickLinks, OneThumbnailPerAddressWithItsPictureKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Thumbs.cds"_s);
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(500, '\x42');
    std::vector<QuickItem> items;
    {
        store::Table thumbs(store::layouts::thumbs());
        EXPECT_TRUE(openThumbs(thumbs, path, items));
        EXPECT_TRUE(items.empty());
        // Record ids start at 1 on an empty file and count up with each add.
        EXPECT_EQ(*addThumbRecord(thumbs, u"http://b.com/"_s, u"http://b.com/"_s, png,
                                  QDateTime::currentDateTime()),
                  1);
        EXPECT_EQ(*addThumbRecord(thumbs, u"http://a.com/"_s, u"http://a.com/"_s, "x",
                                  QDateTime::currentDateTime()),
                  2);
        // An address already stored gives 0 and adds nothing, whatever the name or picture, so the
        // record count stays at 2.
        EXPECT_EQ(*addThumbRecord(thumbs, u"again"_s, u"http://b.com/"_s, "y", QDateTime::currentDateTime()),
                  0);
        EXPECT_EQ(thumbs.recordCount(), 2);
        EXPECT_TRUE(deleteByAddress(thumbs, u"http://a.com/"_s));
        // Deleting an address that is no longer stored reports false.
        EXPECT_FALSE(deleteByAddress(thumbs, u"http://a.com/"_s));
    } // the delete reaches the file as the table closes
    store::Table thumbs(store::layouts::thumbs());
    EXPECT_TRUE(openThumbs(thumbs, path, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].address, u"http://b.com/"_s);
    EXPECT_EQ(items[0].picture, png);
    // The reopened thumbs table is indexed on its URL field.
    EXPECT_EQ(thumbs.indexFieldNames(), u"URL"_s);
}

TEST(QuickLinks, LinksMayShareAnAddressAndComeBackInTheOrderAdded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Toolbar.cds"_s);
    std::vector<QuickItem> items;
    {
        store::Table toolbar(store::layouts::toolbar());
        EXPECT_TRUE(openLinks(toolbar, path, items));
        for (const QString& name : {u"Zeta"_s, u"Alpha"_s, u"Alpha again"_s})
            ASSERT_TRUE(addLinkRecord(toolbar, name,
                                      name[0] == u'Z' ? u"http://z.com/"_s : u"http://a.com/"_s,
                                      QDateTime::currentDateTime()));
        EXPECT_TRUE(deleteByAddress(toolbar, u"http://a.com/"_s));
        // Three records less one: the delete removed a single record for the shared address, not
        // both.
        EXPECT_EQ(toolbar.recordCount(), 2);
    }
    store::Table toolbar(store::layouts::toolbar());
    EXPECT_TRUE(openLinks(toolbar, path, items));
    ASSERT_EQ(items.size(), 2u);
    // Zeta coming first shows the order of adding, not of name.
    EXPECT_EQ(items[0].name, u"Zeta"_s);
    EXPECT_EQ(items[1].address, u"http://a.com/"_s);
}

} // namespace
