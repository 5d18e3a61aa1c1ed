/*
 * Tests PasswordCipher through an in-memory key store that counts how often its key is asked for
 * and can be set to fail. Each test encrypts with encryptPassword, usually through the stored()
 * helper, and checks what decryptPassword gives back. The cases cover round trips of awkward text,
 * a different stored value on each encryption, stored values that do not show the password,
 * damaged or foreign values being rejected, and the key being fetched lazily and fetched again
 * after a failure.
 */
#include "vault/PasswordCipher.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvane;
using namespace orvane::vault;

namespace {

class PasswordCipherTest : public ::testing::Test
{
protected:
    // The tests read and set its asked counter, failure message and secret directly.
    orvane::test::MemoryKeyStore keys;
    PasswordCipher cipher{keys};

    // Records a non-fatal failure and returns an empty string if encryption fails, so the calling
    // test goes on and fails on its own comparison.
    QString stored(const QString& password)
    {
        const Result<QString> sealed = cipher.encryptPassword(password);
        EXPECT_TRUE(sealed.ok()) << sealed.error().toStdString();
        return sealed ? *sealed : QString();
    }
};

TEST_F(PasswordCipherTest, EveryCharacterSurvivesTheRoundTrip)
{
    // The list covers quoting, whitespace, non-ASCII text, surrogate pairs, control characters,
    // the empty string and a 1001-character value ending in a non-Latin character.
    const std::vector<QString> passwords{
        QStringLiteral("correct horse battery staple"),
        QStringLiteral(" leading and trailing "),
        QStringLiteral("\"double\" and 'single' quotes"),
        QStringLiteral("\"'\"'"),
        QStringLiteral("é ß 日本"),
        QStringLiteral("key 🔑 and 😀"), // characters outside the 16-bit range: surrogate pairs
        QStringLiteral("tab\tand\nline"),
        QString(),
        QString(1000, QChar(u'x')) + QStringLiteral("日"),
    };
    for (const QString& password : passwords) {
        const Result<QString> revealed = cipher.decryptPassword(stored(password));
        ASSERT_TRUE(revealed.ok()) << revealed.error().toStdString();
        EXPECT_EQ(*revealed, password);
    }
}

// Encrypting the same text twice must give different stored values, and each must still decrypt to
// the original.
TEST_F(PasswordCipherTest, TheSamePasswordIsStoredDifferentlyEachTime)
{
    const QString first = stored(QStringLiteral("same"));
    const QString second = stored(QStringLiteral("same"));
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.decryptPassword(second).value(), QStringLiteral("same"));
}

TEST_F(PasswordCipherTest, TheStoredFormNeverHoldsThePassword)
{
    for (const QString& password : {QStringLiteral("hunter2hunter2"), QStringLiteral("日本語のパスワード"),
                                    QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAA")}) {
        const QString value = stored(password);
        // Searches both the UTF-8 bytes and the text ignoring case, so neither a raw copy nor a
        // case-changed copy of the password passes.
        EXPECT_FALSE(value.toUtf8().contains(password.toUtf8())) << value.toStdString();
        EXPECT_FALSE(value.contains(password, Qt::CaseInsensitive)) << value.toStdString();
    }
}

TEST_F(PasswordCipherTest, ADamagedValueGivesAnErrorAndNoPassword)
{
    const QString good = stored(QStringLiteral("secret password"));
    QString flipped = good;
    const qsizetype middle = good.size() / 2;
    // Picks 'B' when the middle character is already 'A', so the copy always differs in exactly
    // one character.
    flipped[middle] = good[middle] == u'A' ? u'B' : u'A';
    orvane::test::MemoryKeyStore otherKeys;
    // A second key store is expected to give a different key, so this value must not decrypt under
    // the fixture's key.
    const QString underAnotherKey = PasswordCipher(otherKeys).encryptPassword(QStringLiteral("x")).value();

    // Every entry must fail with a non-empty message; for example, 30 bytes after "v1:" is
    // expected to be too short to hold a nonce and a tag.
    const std::vector<std::pair<const char*, QString>> cases{
        {"one character changed", flipped},
        {"cut short", good.chopped(4)},
        {"only the version", QStringLiteral("v1:")},
        {"shorter than nonce and tag",
         QStringLiteral("v1:") + QString::fromLatin1(QByteArray(30, 'k').toBase64())},
        {"not base64", good.left(10) + QStringLiteral("*%$") + good.mid(13)},
        {"non-Latin-1 inside", good.left(10) + QStringLiteral("日") + good.mid(11)},
        {"unknown version", QStringLiteral("v2:") + good.mid(3)},
        {"no version at all", QStringLiteral("secret password")},
        {"another key", underAnotherKey},
    };
    for (const auto& [what, value] : cases) {
        const Result<QString> revealed = cipher.decryptPassword(value);
        EXPECT_FALSE(revealed.ok()) << what;
        EXPECT_FALSE(revealed.error().isEmpty()) << what;
    }
}

// Empty text passes through both ways without fetching the key, and two real encryptions fetch it
// once, so the key is kept after the first fetch.
TEST_F(PasswordCipherTest, TheKeyIsAskedForOnFirstUseOnly)
{
    EXPECT_EQ(keys.asked, 0);
    EXPECT_EQ(cipher.decryptPassword(QString()).value(), QString()); // a row without a password
    EXPECT_EQ(cipher.encryptPassword(QString()).value(), QString());
    EXPECT_EQ(keys.asked, 0);
    stored(QStringLiteral("one"));
    stored(QStringLiteral("two"));
    EXPECT_EQ(keys.asked, 1);
}

// A failed fetch returns the store's message unchanged and is not kept: asked counts the failed
// encrypt, the failed decrypt and the successful decrypt, giving 3. goodKeys shares the secret, so
// its value decrypts once the failure is cleared.
TEST_F(PasswordCipherTest, AKeyThatCannotBeHadIsAnErrorAndAskedForAgain)
{
    keys.failure = QStringLiteral("The system keyring refused the passwords key.");
    const Result<QString> sealed = cipher.encryptPassword(QStringLiteral("secret"));
    EXPECT_FALSE(sealed.ok());
    EXPECT_EQ(sealed.error(), keys.failure);
    orvane::test::MemoryKeyStore goodKeys;
    goodKeys.secret = keys.secret;
    const QString value = PasswordCipher(goodKeys).encryptPassword(QStringLiteral("secret")).value();
    EXPECT_EQ(cipher.decryptPassword(value).error(), keys.failure);

    keys.failure.clear();
    EXPECT_EQ(cipher.decryptPassword(value).value(), QStringLiteral("secret"));
    EXPECT_EQ(keys.asked, 3);
}

} // namespace
