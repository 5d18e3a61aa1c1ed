/*
 * Pins the rules that decide which tethering peers pair and which of their profiles appear as
 * devices. Pairing takes only an exact text. Listing matches profile texts by prefix and keeps
 * both their order and any duplicates. A user name and a number make up this copy's own profile
 * text.
 */
#include "exchange/Tethering.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane::exchange;

namespace {

TEST(PairingRuleTest, OnlyTheExactManagerTextIsPaired)
{
    // Pairing compares the whole text, case included. A change of case, a blank at either end, an
    // extra or missing character, or an empty text each refuse.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("Orvane"), true},   {QStringLiteral("orvane"), false},
        {QStringLiteral("ORVANE"), false},  {QStringLiteral("Orvane "), false},
        {QStringLiteral(" Orvane"), false}, {QStringLiteral("Orvane1"), false},
        {QStringLiteral("Orvan"), false},   {QString(), false},
    };
    for (const auto& [text, paired] : cases)
        EXPECT_EQ(isPairable(text), paired) << '"' << text.toStdString() << '"';
}

// Only the profile text varies, and every profile gets the same id, so equal ids do not merge two
// entries.
ProfileInfo profile(const char* text)
{
    return ProfileInfo{QByteArray(16, 'm'), QStringLiteral("main"), QString::fromUtf8(text)};
}

QStringList texts(const QList<ProfileInfo>& profiles)
{
    QStringList list;
    for (const ProfileInfo& p : profiles)
        list << p.profileText;
    return list;
}

TEST(DeviceListRuleTest, ProfilesBeginningWithThePrefixAreListedInOrder)
{
    struct Case
    {
        const char* name;
        QList<ProfileInfo> remote;
        QStringList listed;
    };
    // Listing keeps the remote order and every match, equal texts included. The prefix must open
    // the text with its exact case. A text of the prefix alone is listed, but the shorter
    // OrvaneApp is not.
    const std::vector<Case> cases{
        {"the prefix alone and with more digits",
         {profile("OrvaneApp1"), profile("OrvaneApp10")},
         {u"OrvaneApp1"_s, u"OrvaneApp10"_s}},
        {"a shorter text is not a device",
         {profile("OrvaneApp"), profile("OrvaneApp1:Office 17")},
         {u"OrvaneApp1:Office 17"_s}},
        {"letter case counts", {profile("orvaneapp1:x"), profile("ORVANEAPP1:y")}, {}},
        {"the prefix must begin the text", {profile(" OrvaneApp1:x"), profile("xOrvaneApp1")}, {}},
        {"a non-matching profile first does not shift position 0",
         {profile("Other:1"), profile("OrvaneApp1:Office 17"), profile("Other:2"), profile("OrvaneApp1:17")},
         {u"OrvaneApp1:Office 17"_s, u"OrvaneApp1:17"_s}},
        {"equal texts from two machines both show",
         {profile("OrvaneApp1:Ann 5"), profile("OrvaneApp1:Ann 5")},
         {u"OrvaneApp1:Ann 5"_s, u"OrvaneApp1:Ann 5"_s}},
        {"nothing paired", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(listedDevices(c.remote)), c.listed) << c.name;
}

TEST(ProfileTextTest, UserNameBlankAndNumber)
{
    // The name is kept as stored, blanks included, then a space and the number. A name of blanks
    // only counts as none, so no space is added.
    const std::vector<std::tuple<QString, int, QString>> cases{
        {QStringLiteral("Office"), 17, QStringLiteral("OrvaneApp1:Office 17")},
        {QString(), 17, QStringLiteral("OrvaneApp1:17")},
        {QStringLiteral("   "), 0, QStringLiteral("OrvaneApp1:0")},
        {QStringLiteral(" Ann "), 149, QStringLiteral("OrvaneApp1: Ann  149")}, // the name as stored
    };
    for (const auto& [name, number, text] : cases)
        EXPECT_EQ(profileTextFor(name, number), text);
}

} // namespace
