#include "quick/QuickLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::quick;

namespace {

TEST(QuickLinks, OneThumbnailPerAddressWithItsPictureKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Thumbs.cds");
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(500, '\x42');
    std::vector<QuickItem> items;
    {
        store::Table thumbs(store::layouts::thumbs());
        EXPECT_TRUE(openThumbs(thumbs, path, items));
        EXPECT_TRUE(items.empty());
        EXPECT_EQ(addThumbRecord(thumbs, "http://b.com/", "http://b.com/", png, QDateTime::currentDateTime()),
                  1);
        EXPECT_EQ(addThumbRecord(thumbs, "http://a.com/", "http://a.com/", "x", QDateTime::currentDateTime()),
                  2);
        EXPECT_EQ(addThumbRecord(thumbs, "again", "http://b.com/", "y", QDateTime::currentDateTime()), 0);
        EXPECT_EQ(thumbs.recordCount(), 2);
        EXPECT_TRUE(deleteByAddress(thumbs, "http://a.com/"));
        EXPECT_FALSE(deleteByAddress(thumbs, "http://a.com/"));
    } // the delete reaches the file as the table closes
    store::Table thumbs(store::layouts::thumbs());
    EXPECT_TRUE(openThumbs(thumbs, path, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].address, "http://b.com/");
    EXPECT_EQ(items[0].picture, png);
    EXPECT_EQ(thumbs.indexFieldNames(), "URL");
}

TEST(QuickLinks, LinksMayShareAnAddressAndComeBackInTheOrderAdded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Toolbar.cds");
    std::vector<QuickItem> items;
    {
        store::Table toolbar(store::layouts::toolbar());
        EXPECT_TRUE(openLinks(toolbar, path, items));
        for (const char* name : {"Zeta", "Alpha", "Alpha again"})
            ASSERT_TRUE(addLinkRecord(toolbar, name, name[0] == 'Z' ? "http://z.com/" : "http://a.com/",
                                      QDateTime::currentDateTime()));
        EXPECT_TRUE(deleteByAddress(toolbar, "http://a.com/"));
        EXPECT_EQ(toolbar.recordCount(), 2);
    }
    store::Table toolbar(store::layouts::toolbar());
    EXPECT_TRUE(openLinks(toolbar, path, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Zeta");
    EXPECT_EQ(items[1].address, "http://a.com/");
}

} // namespace
