#include "vault/KeyStore.h"

#include "vault/PasswordCipher.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <sys/stat.h>

using namespace orvane::vault;

namespace {

int modeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Whether a password stored under the key of `writer` reads back under the key of `reader`.
bool sameKey(KeyStore& writer, KeyStore& reader)
{
    const Concealed concealed = PasswordCipher(writer).encryptPassword(QStringLiteral("pässwörd 🔑"));
    return concealed.error.isEmpty() &&
           PasswordCipher(reader).decryptPassword(concealed.stored).password == QStringLiteral("pässwörd 🔑");
}

class KeyStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("config/Orvane"));
    QString keyPath = folder + QStringLiteral("/passwords.key");
};

TEST_F(KeyStoreTest, TheFirstUseCreatesAKeyForTheUserAlone)
{
    KeyFileStore store(folder);
    EXPECT_FALSE(QFile::exists(keyPath)); // nothing happens before the key is needed
    const KeyResult first = store.key();
    ASSERT_TRUE(first.key) << first.error.toStdString();
    EXPECT_EQ(store.path(), keyPath);
    EXPECT_EQ(QFile(keyPath).size(), qint64(SecretKey::kSize));
    EXPECT_EQ(modeOf(keyPath), 0600);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("passwords.key")});
}

TEST_F(KeyStoreTest, ASecondStoreFindsTheSameKey)
{
    KeyFileStore first(folder);
    KeyFileStore second(folder);
    EXPECT_TRUE(sameKey(first, second));
}

TEST_F(KeyStoreTest, AnUnfitKeyFileIsRefusedAndLeftAsItIs)
{
    const QByteArray fitting(SecretKey::kSize, 'k');
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int mode;
    };
    const std::vector<Case> cases{
        {"empty", QByteArray(), 0600},           {"one byte short", fitting.chopped(1), 0600},
        {"one byte more", fitting + 'k', 0600},  {"readable by the group", fitting, 0640},
        {"readable by everyone", fitting, 0644}, {"writable by others", fitting, 0602},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(orvane::test::writeFile(keyPath, c.bytes));
        ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), mode_t(c.mode)), 0);
        const KeyResult result = KeyFileStore(folder).key();
        EXPECT_FALSE(result.key) << c.what;
        EXPECT_TRUE(result.error.contains(keyPath)) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(orvane::test::readFile(keyPath), c.bytes) << c.what;
        EXPECT_EQ(modeOf(keyPath), c.mode) << c.what;
    }
}

TEST_F(KeyStoreTest, AFolderInPlaceOfTheKeyFileIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(keyPath));
    const KeyResult result = KeyFileStore(folder).key();
    EXPECT_FALSE(result.key);
    EXPECT_FALSE(result.error.isEmpty());
}

// Runs with no keyring service to be found: no session bus address, no display to start one for, and
// an empty runtime folder. Restores the environment afterwards.
class UserKeyStoreTest : public KeyStoreTest
{
protected:
    void SetUp() override
    {
        for (const char* name :
             {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
            saved_.push_back(
                {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            qunsetenv(name);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        app_.emplace(argc_, argv_);
    }
    void TearDown() override
    {
        app_.reset();
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // The key, answered within `deadline` (well below the keyring's own time-out).
    KeyResult keyWithin(KeyStore& store, qint64 deadlineMs = 2500)
    {
        QElapsedTimer clock;
        clock.start();
        KeyResult result = store.key();
        EXPECT_LT(clock.elapsed(), deadlineMs);
        return result;
    }

private:
    QTemporaryDir runtime_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
    int argc_ = 1;
    char name_[16] = "KeyStoreTest";
    char* argv_[2] = {name_, nullptr};
    std::optional<QCoreApplication> app_;
};

TEST_F(UserKeyStoreTest, WithoutAKeyringTheKeyFileIsUsedAndFoundAgain)
{
    const auto store = userKeyStore(folder);
    EXPECT_FALSE(QFile::exists(keyPath));
    const KeyResult result = keyWithin(*store);
    ASSERT_TRUE(result.key) << result.error.toStdString();
    EXPECT_EQ(modeOf(keyPath), 0600);

    const auto again = userKeyStore(folder);
    KeyFileStore file(folder);
    EXPECT_TRUE(sameKey(*store, *again));
    EXPECT_TRUE(sameKey(file, *again));
}

TEST_F(UserKeyStoreTest, AKeyKeptInTheKeyringIsNeverReplacedByANewKeyFile)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        orvane::test::writeFile(folder + QStringLiteral("/passwords-key-in-keyring"), "in the keyring\n"));
    const auto store = userKeyStore(folder);
    const KeyResult result = keyWithin(*store);
    EXPECT_FALSE(result.key);
    EXPECT_TRUE(result.error.contains(QStringLiteral("keyring"))) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(keyPath));
}

} // namespace
