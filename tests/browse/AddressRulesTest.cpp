#include "browse/AddressRules.h"

#include <gtest/gtest.h>

using namespace orvane::browse;

namespace {

TEST(AddressRules, SchemeAndDomainRules)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"news", "http://news.com"},
        {"news.org", "http://news.org"},
        {"http://news.org/a", "http://news.org/a"},
        {"HTTPNEWS", "HTTPNEWS.com"}, // no scheme in front, but still no dot
        {"Https://x.org", "Https://x.org"},
        {"file:///tmp/a.htm", "http://file:///tmp/a.htm"},
        {"File:/tmp/page", "File:/tmp/page"}, // opened unchanged
        {"", "http://.com"},
        {"localhost:8080", "http://localhost:8080.com"},
    };
    for (const auto& [box, expected] : cases)
        EXPECT_EQ(applyAddressRules(box), expected) << box.toStdString();
}

TEST(AddressRules, CaptionCore)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"http://h/a/b.htm", "h/a"},
        {"http://host", "http://host"},
        {"https://host", ""},
        {"https://host/path", "/host"},
        {"http://www.news.com/today/x", "news.com/today"},
        {"http://www.news.com", "http://www.news.com"},
    };
    for (const auto& [address, core] : cases)
        EXPECT_EQ(captionCore(address), core) << address.toStdString();
    EXPECT_EQ(tabCaption("http://h/a/b.htm"), "  h/a  ");
}

TEST(AddressRules, InStrRevAndEngineAddresses)
{
    EXPECT_EQ(lastPositionOf("a/b/c", u'/'), 4);
    EXPECT_EQ(lastPositionOf("abc", u'/'), -1);
    EXPECT_EQ(lastPositionOf("", u'/'), -1);

    EXPECT_EQ(engineUrl("File:/tmp/my page.htm"), QUrl::fromLocalFile("/tmp/my page.htm"));
    EXPECT_EQ(engineUrl("  http://news.com/a  "), QUrl("http://news.com/a"));
    EXPECT_TRUE(isFileAddress("File:/x"));
    EXPECT_FALSE(isFileAddress("file:/x"));
}

} // namespace
