/*
 * Tests where the password key is kept. KeyFileStore makes a key file readable only by the user,
 * and refuses a file of the wrong size or a looser mode. userKeyStore chooses between the desktop
 * keyring and that file. UserKeyStoreTest clears the bus, display and runtime variables so no
 * keyring can be reached. RealKeyringTest starts its own session bus with dbus-daemon, and
 * optionally an unlocked gnome-keyring-daemon, in a private home. Keys are compared by sealing a
 * password with PasswordCipher under one store and opening it under another.
 */
#include "vault/KeyStore.h"

#include "vault/PasswordCipher.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <csignal>
#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::vault;

namespace {

int modeOf(const QString& path)
{
    struct stat status = {};
    // Permission bits of path, including setuid, setgid and sticky, or -1 if stat fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Whether a password stored under the key of `writer` reads back under the key of `reader`.
bool sameKey(KeyStore& writer, KeyStore& reader)
{
    const Result<QString> sealed = PasswordCipher(writer).encryptPassword(QStringLiteral("pässwörd 🔑"));
    // A failed seal is passed through as the result, so sameKey answers false.
    const Result<QString> revealed = sealed ? PasswordCipher(reader).decryptPassword(*sealed) : sealed;
    return revealed && *revealed == QStringLiteral("pässwörd 🔑");
}

class KeyStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Neither config nor Orvane exists at first, so the store has to make the folder itself.
    QString folder = dir.filePath(QStringLiteral("config/Orvane"));
    QString keyPath = folder + QStringLiteral("/passwords.key");
};

TEST_F(KeyStoreTest, TheFirstUseCreatesAKeyForTheUserAlone)
{
    KeyFileStore store(folder);
    EXPECT_FALSE(QFile::exists(keyPath)); // nothing happens before the key is needed
    const Result<SecretKey> first = store.key();
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_EQ(store.path(), keyPath);
    // The key file is kSize bytes with mode 0600 in a 0700 folder. No other file, hidden ones
    // included, is left beside it.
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
    // A key of the right size, which the cases use as is, cut short, lengthened or given a looser
    // mode.
    const QByteArray fitting(SecretKey::kSize, 'k');
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int mode;
    };
    // Sizes off by one either way, and modes that let the group or others read or write, are each
    // refused.
    const std::vector<Case> cases{
        {"empty", QByteArray(), 0600},           {"one byte short", fitting.chopped(1), 0600},
        {"one byte more", fitting + 'k', 0600},  {"readable by the group", fitting, 0640},
        {"readable by everyone", fitting, 0644}, {"writable by others", fitting, 0602},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(orvane::test::writeFile(keyPath, c.bytes));
        ASSERT_EQ(::chmod(QFile::encodeName(keyPath).constData(), mode_t(c.mode)), 0);
        const Result<SecretKey> result = KeyFileStore(folder).key();
        EXPECT_FALSE(result.ok()) << c.what;
        // The error names the key file.
        EXPECT_TRUE(result.error().contains(keyPath)) << c.what << ": " << result.error().toStdString();
        // A refusal leaves both bytes and mode as they were.
        EXPECT_EQ(orvane::test::readFile(keyPath), c.bytes) << c.what;
        EXPECT_EQ(modeOf(keyPath), c.mode) << c.what;
    }
}

TEST_F(KeyStoreTest, AFolderInPlaceOfTheKeyFileIsRefused)
{
    // mkpath makes a folder at the key file's own path.
    ASSERT_TRUE(QDir().mkpath(keyPath));
    const Result<SecretKey> result = KeyFileStore(folder).key();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().isEmpty());
}

// Runs with no keyring service to be found: no session bus address, no display to start one for, and
// an empty runtime folder. Restores the environment afterwards.
class UserKeyStoreTest : public KeyStoreTest
{
protected:
    void SetUp() override
    {
        // Each variable's prior value, or its absence, is saved for TearDown before being unset.
        // XDG_RUNTIME_DIR is then pointed at an empty temporary folder.
        for (const char* name :
             {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
            saved_.push_back(
                {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            qunsetenv(name);
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        // The QCoreApplication is made after the environment changes, so it starts in the cleared
        // environment.
        app_.emplace(argc_, argv_);
    }
    void TearDown() override
    {
        // The application ends before the environment is restored.
        app_.reset();
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // The key, answered within `deadline` (well below the keyring's own time-out).
    Result<SecretKey> keyWithin(KeyStore& store, qint64 deadlineMs = 2500)
    {
        QElapsedTimer clock;
        clock.start();
        Result<SecretKey> result = store.key();
        // Going past the deadline is recorded as a failure; the call itself is not cut short.
        EXPECT_LT(clock.elapsed(), deadlineMs);
        return result;
    }

private:
    QTemporaryDir runtime_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
    int argc_ = 1;
    // A writable name buffer for argv, since QCoreApplication takes char**. argc_ and argv_ are
    // declared before app_, so they outlive it as QCoreApplication requires.
    char name_[16] = "KeyStoreTest";
    char* argv_[2] = {name_, nullptr};
    std::optional<QCoreApplication> app_;
};

TEST_F(UserKeyStoreTest, WithoutAKeyringTheKeyFileIsUsedAndFoundAgain)
{
    const auto store = userKeyStore(folder);
    EXPECT_FALSE(QFile::exists(keyPath));
    const Result<SecretKey> result = keyWithin(*store);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(modeOf(keyPath), 0600);

    const auto again = userKeyStore(folder);
    KeyFileStore file(folder);
    // A second userKeyStore and a plain KeyFileStore on the same folder both reach the same key.
    // Without a keyring, the key file is that key.
    EXPECT_TRUE(sameKey(*store, *again));
    EXPECT_TRUE(sameKey(file, *again));
}

TEST_F(UserKeyStoreTest, AKeyKeptInTheKeyringIsNeverReplacedByANewKeyFile)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // The passwords-key-in-keyring file marks the key as kept in the keyring. With no keyring
    // reachable, the store must fail with a message naming the keyring instead of making a new key
    // file.
    ASSERT_TRUE(
        orvane::test::writeFile(folder + QStringLiteral("/passwords-key-in-keyring"), "in the keyring\n"));
    const auto store = userKeyStore(folder);
    const Result<SecretKey> result = keyWithin(*store);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error().contains(QStringLiteral("keyring"))) << result.error().toStdString();
    EXPECT_FALSE(QFile::exists(keyPath));
}

// The desktop's own keyring daemon on a session bus of the test's own, started on demand by the bus as a
// desktop starts it: either never set up (no login keyring, as on an account that never unlocked it) or
// with a login keyring made and unlocked.
class RealKeyringTest : public UserKeyStoreTest
{
protected:
    enum class Keyring
    {
        NeverSetUp,
        Unlocked
    };

    void start(Keyring keyring)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders each point at an owner-only folder inside session_, so the
        // daemons see a fresh account.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = session_.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(QDir().mkpath(path));
            QFile::setPermissions(path,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), path);
        }
        env.remove(QStringLiteral("DISPLAY"));
        // dbus-daemon forks and prints its address and then its pid, one per line, to standard
        // output.
        const QString address =
            run(env, QStringLiteral("dbus-daemon"),
                {u"--session"_s, u"--fork"_s, u"--print-address=1"_s, u"--print-pid=1"_s});
        const QStringList lines = address.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << address.toStdString();
        busPid_ = lines[1].toLongLong();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), lines[0]);
        // Also set in this process, so the store under test reaches the new bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", lines[0].toUtf8());
        // With --unlock, gnome-keyring-daemon reads the login password from standard input and
        // unlocks the login keyring with it.
        if (keyring == Keyring::Unlocked)
            run(env, QStringLiteral("gnome-keyring-daemon"),
                {u"--unlock"_s, u"--components=secrets"_s, u"--daemonize"_s}, "login password");
    }

    void TearDown() override
    {
        if (busPid_ > 0)
            ::kill(pid_t(busPid_), SIGTERM); // the keyring daemon ends with its bus
        UserKeyStoreTest::TearDown();
    }

    QString run(const QProcessEnvironment& env, const QString& program, const QStringList& arguments,
                const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        process.write(input);
        // Closing the write channel after the input gives a daemon reading standard input its end
        // of input.
        process.closeWriteChannel();
        // Waits up to 10 s. With --fork or --daemonize, the launched program exits once its daemon
        // runs in the background.
        EXPECT_TRUE(process.waitForFinished(10000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList told;
    // Collects every notice the store gives. The store is built with the fixture, before SetUp
    // clears the environment and before start launches the bus.
    std::unique_ptr<KeyStore> store = userKeyStore(folder, [this](const QString& text) { told << text; });

private:
    QTemporaryDir session_;
    qint64 busPid_ = 0;
};

// A keyring that answers but has no keyring to keep the key in: the key file keeps it, the user is told
// once where, and every later start uses that one key.
TEST_F(RealKeyringTest, AKeyringNeverSetUpLeavesTheKeyToTheKeyFileAndSaysSoOnce)
{
    start(Keyring::NeverSetUp);
    // 30 s leaves time for the bus to start the keyring daemon on demand.
    const Result<SecretKey> result = keyWithin(*store, 30000);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(modeOf(keyPath), 0600);
    // Exactly one notice, naming the key file.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(keyPath)) << told.first().toStdString();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/passwords-key-in-keyring")));

    QStringList toldLater;
    const auto later = userKeyStore(folder, [&](const QString& text) { toldLater << text; });
    EXPECT_TRUE(sameKey(*store, *later));
    // A later store finds the existing key file and gives no notice.
    EXPECT_TRUE(toldLater.isEmpty());
}

// An unlocked login keyring keeps the key: no key file is made, and the next start finds the same key.
TEST_F(RealKeyringTest, AWorkingKeyringKeepsTheKeyAndGivesItBack)
{
    start(Keyring::Unlocked);
    const Result<SecretKey> result = keyWithin(*store, 30000);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_FALSE(QFile::exists(keyPath));
    // The marker file records that the key lives in the keyring, and no key file is made.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/passwords-key-in-keyring")));
    EXPECT_TRUE(told.isEmpty());
    const auto later = userKeyStore(folder);
    EXPECT_TRUE(sameKey(*store, *later));
    EXPECT_FALSE(QFile::exists(keyPath));
}

} // namespace
