/*
 * Exercises reading and writing the exchange settings file through a PasswordCipher backed by an
 * in-memory key store. A read reports problems in an error text, plus a separate passwordError,
 * and keeps the default for any value it cannot use. The pairing password is never left readable
 * in the file. It is written encrypted, and a plain one found there is replaced by its encrypted
 * form when the file is read.
 */
#include "exchange/ExchangeSettings.h"

#include "TestSupport.h"
#include "vault/PasswordCipher.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::exchange;

namespace {

class ExchangeSettingsTest : public ::testing::Test
{
protected:
    // Each test gets its own empty folder, so the settings file starts out absent.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("exchange.ini"));
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
};

TEST_F(ExchangeSettingsTest, WithoutAFileEveryDefaultHolds)
{
    const SettingsRead read = readExchangeSettings(path, cipher);
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_TRUE(read.settings.pairingPassword.isEmpty()); // none until the user sets their own
    EXPECT_EQ(read.settings.multicastGroup, QHostAddress(QStringLiteral("239.255.76.79")));
    EXPECT_TRUE(read.settings.peerAddresses.isEmpty());
    EXPECT_EQ(keys.asked, 0); // no key is needed for the default
}

TEST_F(ExchangeSettingsTest, APasswordSetAloneKeepsTheOtherSettings)
{
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Discovery/Port"), 40123);
    }
    // The port written beforehand must survive a password write.
    ASSERT_EQ(writePairingPassword(path, QStringLiteral("kitchen-laptop 7"), cipher).error(), QString());
    // The raw bytes of the file must not hold the password text.
    EXPECT_FALSE(test::readFile(path).contains("kitchen-laptop"));
    const SettingsRead read = readExchangeSettings(path, cipher);
    EXPECT_EQ(read.settings.pairingPassword, QStringLiteral("kitchen-laptop 7"));
    EXPECT_EQ(read.settings.discoveryPort, 40123);
}

TEST_F(ExchangeSettingsTest, ThePasswordIsStoredEncryptedAndReadBack)
{
    ExchangeSettings settings;
    settings.pairingPassword = QStringLiteral("kitchen-laptop 7");
    settings.discoveryPort = 40123;
    settings.interfaces = {QStringLiteral("eth0")};
    settings.peerAddresses = {QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5:40000")};
    ASSERT_TRUE(writeExchangeSettings(path, settings, cipher));
    EXPECT_FALSE(test::readFile(path).contains("kitchen-laptop"));
    const SettingsRead read = readExchangeSettings(path, cipher);
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.settings.pairingPassword, settings.pairingPassword);
    EXPECT_EQ(read.settings.discoveryPort, 40123);
    EXPECT_EQ(read.settings.interfaces, settings.interfaces);
    EXPECT_EQ(read.settings.peerAddresses, settings.peerAddresses);
}

TEST_F(ExchangeSettingsTest, APasswordTypedIntoTheFileIsUsedAndStoredEncryptedInItsPlace)
{
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Pairing/Password"), QStringLiteral("our own word"));
    }
    // The first read returns the typed password and rewrites the file, which afterwards no longer
    // holds the plain text.
    EXPECT_EQ(readExchangeSettings(path, cipher).settings.pairingPassword, QStringLiteral("our own word"));
    EXPECT_FALSE(test::readFile(path).contains("our own word"));
    // A second read must decrypt what the first one stored, without an error.
    const SettingsRead again = readExchangeSettings(path, cipher);
    EXPECT_TRUE(again.error.isEmpty()) << again.error.toStdString();
    EXPECT_EQ(again.settings.pairingPassword, QStringLiteral("our own word"));
}

TEST_F(ExchangeSettingsTest, UnreadableValuesAreReportedAndKeepTheirDefaults)
{
    {
        QSettings file(path, QSettings::IniFormat);
        // Each of these three values is unusable: a password that does not decrypt, a port that is
        // not a number, and a group address outside the IPv4 multicast range.
        file.setValue(QStringLiteral("Pairing/Password"), QStringLiteral("v1:AAAA")); // damaged
        file.setValue(QStringLiteral("Discovery/Port"), QStringLiteral("port"));
        file.setValue(QStringLiteral("Discovery/MulticastGroup"), QStringLiteral("10.0.0.1"));
    }
    const SettingsRead read = readExchangeSettings(path, cipher);
    EXPECT_TRUE(read.error.contains(QStringLiteral("pairing password cannot be read")))
        << read.error.toStdString();
    EXPECT_TRUE(read.error.contains(QStringLiteral("no IPv4 multicast address"))) << read.error.toStdString();
    EXPECT_TRUE(read.passwordError.contains(QStringLiteral("pairing password cannot be read")));
    EXPECT_TRUE(read.settings.pairingPassword.isEmpty()); // never a public value in its place
    // Only the password and group errors are looked for in the text, but the bad port must still
    // fall back to its default.
    EXPECT_EQ(read.settings.discoveryPort, ExchangeSettings().discoveryPort);
}

// Entries are trimmed, and a missing port takes the given default of 47683. Port 0 and ports above
// 65535 are refused, as are host names, IPv6 addresses and an empty entry.
TEST(PeerAddressTest, AddressWithOrWithoutPort)
{
    using Peer = std::optional<std::pair<QHostAddress, quint16>>;
    const std::vector<std::pair<QString, Peer>> cases{
        {QStringLiteral("192.168.1.20"),
         std::pair{QHostAddress(QStringLiteral("192.168.1.20")), quint16(47683)}},
        {QStringLiteral(" 10.0.0.5:40000 "),
         std::pair{QHostAddress(QStringLiteral("10.0.0.5")), quint16(40000)}},
        {QStringLiteral("10.0.0.5:0"), std::nullopt},
        {QStringLiteral("10.0.0.5:70000"), std::nullopt},
        {QStringLiteral("printer.local"), std::nullopt},
        {QStringLiteral("fe80::1"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [entry, peer] : cases)
        EXPECT_EQ(parsePeerAddress(entry, 47683), peer) << entry.toStdString();
}

} // namespace
