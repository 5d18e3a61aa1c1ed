#include "vault/KeychainKeyStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <algorithm>

namespace orvane::vault {

namespace {

const QString kService = QStringLiteral("Orvane");
const QString kEntry = QStringLiteral("passwords-key");

// Starts the job and waits for it, at most `timeout`. A job that has not finished by then cannot be
// stopped: it is left to delete itself whenever it does finish, and the answer is nullptr.
template <class Job>
std::unique_ptr<Job> finishedInTime(std::unique_ptr<Job> job, std::chrono::milliseconds timeout)
{
    if (!QCoreApplication::instance())
        return nullptr;
    job->setAutoDelete(false);
    job->setKey(kEntry);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start(); // queued: the job never finishes before the loop runs
    loop.exec();
    if (!finished) {
        job->setAutoDelete(true);
        job.release();
    }
    return job;
}

QString unavailableText(const QString& reason)
{
    return QStringLiteral("The system keyring does not answer (%1).").arg(reason);
}

QString refusedText(const QString& reason)
{
    return QStringLiteral("The system keyring refused the passwords key: %1").arg(reason);
}

bool meansNoKeyring(QKeychain::Error error)
{
    // Without a session bus or a keyring service QtKeychain reports one of these; a refusal by the user
    // or a locked keyring comes as AccessDenied*, which is an answer.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

} // namespace

KeychainKeyStore::KeychainKeyStore(std::chrono::milliseconds timeout, std::chrono::milliseconds promptTimeout)
    : timeout_(timeout), promptTimeout_(promptTimeout)
{
}

Result<SecretKey> KeychainKeyStore::key()
{
    Lookup lookup = lookUp();
    return lookup.status == Status::Missing ? create() : lookup.result;
}

KeychainKeyStore::Lookup KeychainKeyStore::lookUp(bool mayAsk) const
{
    const auto job = finishedInTime(std::make_unique<QKeychain::ReadPasswordJob>(kService),
                                    mayAsk ? promptTimeout_ : timeout_);
    if (!job)
        return {Status::Unavailable, Failure{unavailableText(QStringLiteral("no answer in time"))}};
    if (job->error() == QKeychain::EntryNotFound)
        return {Status::Missing, Failure{}};
    if (meansNoKeyring(job->error()))
        return {Status::Unavailable, Failure{unavailableText(job->errorString())}};
    if (job->error() != QKeychain::NoError)
        return {Status::Failed, Failure{refusedText(job->errorString())}};
    // QtKeychain keeps copies of the key bytes of its own, out of reach for wiping.
    const QByteArray bytes = job->binaryData();
    if (bytes.size() != qsizetype(SecretKey::kSize))
        return {Status::Failed,
                Failure{QStringLiteral("The passwords key in the system keyring is damaged (it "
                                       "has %1 bytes instead of %2); it is left as it is.")
                            .arg(bytes.size())
                            .arg(SecretKey::kSize)}};
    SecretKey key;
    std::copy(bytes.cbegin(), bytes.cend(), key.data());
    return {Status::Found, key};
}

Result<SecretKey> KeychainKeyStore::create() const
{
    if (!sodiumReady())
        return Failure{QStringLiteral("The cipher library cannot start.")};
    const SecretKey key = SecretKey::random();
    auto job = std::make_unique<QKeychain::WritePasswordJob>(kService);
    job->setBinaryData(QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(SecretKey::kSize)));
    const auto finished = finishedInTime(std::move(job), promptTimeout_);
    if (!finished)
        return Failure{unavailableText(QStringLiteral("no answer in time"))};
    if (finished->error() != QKeychain::NoError)
        return Failure{refusedText(finished->errorString())};
    return key;
}

} // namespace orvane::vault
