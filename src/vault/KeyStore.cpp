#include "vault/KeyStore.h"

#include "base/Log.h"
#include "vault/KeychainKeyStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::vault {

namespace {

constexpr QFileDevice::Permissions kUserOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates `folder` (and the folders above it) when missing, the last one open to the user alone.
Result<void> makePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return {};
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kUserOnlyFile | QFileDevice::ExeOwner))
        return Failure{QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder))};
    return {};
}

// Writes `bytes` as the whole file at `path`, readable and writable by the user alone from the start.
Result<void> writeUserOnlyFile(const QString& path, const QByteArray& bytes)
{
    if (Result<void> folder = makePrivateFolder(QFileInfo(path).path()); !folder)
        return folder;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kUserOnlyFile) ||
        file.write(bytes) != bytes.size() || !file.commit())
        return Failure{QStringLiteral("%1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString())};
    return {};
}

// Why the key file described by `status` may not be used; empty when it may.
QString keyFileProblem(const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is no plain file");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users can reach it; make it readable by you alone (chmod 600)");
    if (status.st_size != off_t(SecretKey::kSize))
        return QStringLiteral("it holds %1 bytes instead of %2").arg(status.st_size).arg(SecretKey::kSize);
    return {};
}

// Reads the key straight into `key`, so no other buffer ever holds it; answers why it could not, or
// nothing. The open never waits: a named pipe put in the key file's place would block it until a writer
// comes.
QString readKeyFile(const QString& path, SecretKey& key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat status = {};
    QString problem = ::fstat(fd, &status) != 0 ? qt_error_string(errno) : keyFileProblem(status);
    if (problem.isEmpty() && ::read(fd, key.data(), SecretKey::kSize) != ssize_t(SecretKey::kSize))
        problem = QStringLiteral("it cannot be read whole");
    ::close(fd);
    return problem;
}

// The keyring holds the key when this file sits beside the (absent) key file. Without it, a session in
// which the keyring does not answer would make a new key file, and from then on the passwords stored
// under the keyring's key could no longer be read.
const QString kKeyringMarker = QStringLiteral("passwords-key-in-keyring");

// Where the key of this user lives, decided on first use and then kept for the run:
// 1. a key file exists: the file (whatever the keyring holds);
// 2. the keyring holds the key: the keyring;
// 3. the keyring answers that it holds none: a new key in the keyring, and the marker file beside it;
// 4. the keyring cannot keep one (no default keyring, locked, its question dismissed or unanswered) or no
//    keyring answers: the key file, created when missing.
// Whenever the marker says the key is in the keyring, a keyring that cannot give it gives its error
// instead, and is asked again next time: no second key is ever made.
class UserKeyStore final : public KeyStore
{
public:
    UserKeyStore(const QString& configFolder, std::function<void(const QString&)> tell)
        : file_(configFolder), markerPath_(QDir(configFolder).filePath(kKeyringMarker)), tell_(std::move(tell))
    {
    }

    Result<SecretKey> key() override
    {
        if (chosen_)
            return chosen_->key();
        if (file_.exists())
            return use(file_);
        // The keyring's questions keep the windows working, so a second save may come meanwhile.
        if (asking_)
            return Failure{QStringLiteral("The system keyring is waiting for an answer. Save again when it "
                                          "has been given.")};
        asking_ = true;
        Result<SecretKey> result = choose();
        asking_ = false;
        return result;
    }

private:
    Result<SecretKey> choose()
    {
        const bool inKeyring = QFileInfo::exists(markerPath_);
        KeychainKeyStore::Lookup lookup = keyring_.lookUp(inKeyring);
        qCDebug(logVault) << "passwords key: keyring answered" << int(lookup.status) << "key file kept before"
                          << inKeyring;
        switch (lookup.status) {
        case KeychainKeyStore::Status::Found:
            chosen_ = &keyring_;
            return lookup.result;
        case KeychainKeyStore::Status::Missing:
            return createInKeyring();
        case KeychainKeyStore::Status::Failed:
            break;
        case KeychainKeyStore::Status::Unavailable:
            if (!inKeyring)
                return use(file_);
            break;
        }
        if (inKeyring)
            return Failure{lookup.result.error() + QStringLiteral(" The passwords key is kept there.")};
        return useFileInstead(lookup.result.error());
    }

    Result<SecretKey> use(KeyStore& store)
    {
        chosen_ = &store;
        return store.key();
    }

    // The keyring answered but cannot keep the key: the key file does, and the user learns so once (from
    // then on the file exists and is used first).
    Result<SecretKey> useFileInstead(const QString& why)
    {
        Result<SecretKey> result = use(file_);
        if (result && tell_)
            tell_(QStringLiteral("%1\nThe key of the stored passwords is kept in %2 instead, readable by you "
                                 "alone. Keep it with your backups: without it the stored passwords cannot be "
                                 "read.")
                      .arg(why, QDir::toNativeSeparators(file_.path())));
        return result;
    }

    // The marker goes first: a key in the keyring is never left without it.
    Result<SecretKey> createInKeyring()
    {
        if (Result<void> marked = writeUserOnlyFile(
                markerPath_, "The key of the stored passwords is kept in the system keyring.\n");
            !marked)
            return Failure{marked.error()};
        Result<SecretKey> created = keyring_.create();
        if (created) {
            chosen_ = &keyring_;
            return created;
        }
        QFile::remove(markerPath_);
        return useFileInstead(created.error());
    }

    KeyFileStore file_;
    KeychainKeyStore keyring_;
    QString markerPath_;
    std::function<void(const QString&)> tell_;
    KeyStore* chosen_ = nullptr;
    bool asking_ = false;
};

} // namespace

bool sodiumReady()
{
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

SecretKey::~SecretKey()
{
    ::sodium_memzero(bytes_.data(), bytes_.size());
}

SecretKey SecretKey::random()
{
    SecretKey key;
    ::randombytes_buf(key.data(), kSize);
    return key;
}

KeyFileStore::KeyFileStore(const QString& folder)
    : path_(QDir(folder).filePath(QStringLiteral("passwords.key")))
{
}

Result<SecretKey> KeyFileStore::key()
{
    return exists() ? read() : create();
}

bool KeyFileStore::exists() const
{
    return QFileInfo(path_).exists() || QFileInfo(path_).isSymLink();
}

Result<SecretKey> KeyFileStore::read() const
{
    SecretKey key;
    const QString problem = readKeyFile(path_, key);
    if (problem.isEmpty())
        return key;
    return Failure{QStringLiteral("The passwords key file %1 is not used: %2. It is left as it is.")
                       .arg(QDir::toNativeSeparators(path_), problem)};
}

Result<SecretKey> KeyFileStore::create() const
{
    if (!sodiumReady())
        return Failure{QStringLiteral("The cipher library cannot start.")};
    const SecretKey key = SecretKey::random();
    QByteArray bytes(reinterpret_cast<const char*>(key.data()), qsizetype(SecretKey::kSize));
    const Result<void> written = writeUserOnlyFile(path_, bytes);
    ::sodium_memzero(bytes.data(), size_t(bytes.size()));
    if (!written)
        return Failure{written.error()};
    return key;
}

std::unique_ptr<KeyStore> userKeyStore(const QString& configFolder, std::function<void(const QString&)> tell)
{
    return std::make_unique<UserKeyStore>(configFolder, std::move(tell));
}

} // namespace orvane::vault
