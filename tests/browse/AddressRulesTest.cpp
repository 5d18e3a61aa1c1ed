/*
 * Pins down the address rules with tables of input and expected output: how typed text gains a
 * scheme and an ending, how an address is cut to a caption, and how an address becomes the
 * engine's URL. Each failed case prints its input.
 */
#include "browse/AddressRules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane::browse;

namespace {

TEST(AddressRules, SchemeAndDomainRules)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"news"_s, u"http://news.com"_s},
        {u"news.org"_s, u"http://news.org"_s},
        {u"http://news.org/a"_s, u"http://news.org/a"_s},
        {u"HTTPNEWS"_s, u"HTTPNEWS.com"_s}, // no scheme in front, but still no dot
        {u"Https://x.org"_s, u"Https://x.org"_s},
        {u"file:///tmp/a.htm"_s, u"http://file:///tmp/a.htm"_s},
        {u"File:/tmp/page"_s, u"File:/tmp/page"_s}, // opened unchanged
        {u""_s, u"http://.com"_s},
        {u"localhost:8080"_s, u"http://localhost:8080.com"_s},
    };
    for (const auto& [box, expected] : cases)
        EXPECT_EQ(applyAddressRules(box), expected) << box.toStdString();
}

TEST(AddressRules, CaptionCore)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"http://h/a/b.htm"_s, u"h/a"_s},
        {u"http://host"_s, u"http://host"_s},
        {u"https://host"_s, u""_s},
        {u"https://host/path"_s, u"/host"_s},
        {u"http://www.news.com/today/x"_s, u"news.com/today"_s},
        {u"http://www.news.com"_s, u"http://www.news.com"_s},
    };
    for (const auto& [address, core] : cases)
        EXPECT_EQ(captionCore(address), core) << address.toStdString();
    EXPECT_EQ(tabCaption(u"http://h/a/b.htm"_s), u"  h/a  "_s);
}

TEST(AddressRules, InStrRevAndEngineAddresses)
{
    // Positions count from one, so the slash at index 3 of "a/b/c" reports 4; none found gives -1.
    EXPECT_EQ(lastPositionOf(u"a/b/c"_s, u'/'), 4);
    EXPECT_EQ(lastPositionOf(u"abc"_s, u'/'), -1);
    EXPECT_EQ(lastPositionOf(u""_s, u'/'), -1);

    EXPECT_EQ(engineUrl(u"File:/tmp/my page.htm"_s), QUrl::fromLocalFile(u"/tmp/my page.htm"_s));
    EXPECT_EQ(engineUrl(u"  http://news.com/a  "_s), QUrl(u"http://news.com/a"_s));
    EXPECT_TRUE(isFileAddress(u"File:/x"_s));
    EXPECT_FALSE(isFileAddress(u"file:/x"_s));
}

} // namespace
