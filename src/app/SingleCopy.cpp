#include "app/SingleCopy.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace orvane::app {

namespace {

constexpr int kRetryMs = 100; // between tries while the copy holding the folder has no socket yet
constexpr qint64 kMaxHandOver = 64 * 1024; // a few paths or addresses

} // namespace

QString SingleCopy::socketName(const QString& workingFolder)
{
    // In the user's runtime folder, which no other user can enter, so nobody else can take the name first.
    const QByteArray folder = QDir(workingFolder).canonicalPath().toUtf8();
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/orvane-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

QString SingleCopy::lockFileName(const QString& workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("Orvane.lock"));
}

SingleCopy::SingleCopy(QString name, const QString& lockFile, QObject* parent)
    : QObject(parent), name_(std::move(name)), lock_(lockFile)
{
    lock_.setStaleLockTime(0); // a lock is stale only when its copy is gone, never for its age
}

bool SingleCopy::claim(const QStringList& arguments, int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    while (!lock_.tryLock(kRetryMs)) {
        // A folder where no lock can be made holds no table that could be written either.
        if (lock_.error() == QLockFile::PermissionError)
            return true;
        if (handToRunningCopy(arguments, deadline) || deadline.hasExpired())
            return false;
    }
    return true;
}

// Answers whether the arguments went to the copy: it reads them when its event loop comes to them.
bool SingleCopy::handToRunningCopy(const QStringList& arguments, const QDeadlineTimer& deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kRetryMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << arguments;
    socket.write(message);
    // The running copy closes the connection once it has read the whole message.
    const int left = int(deadline.remainingTime());
    if (socket.waitForBytesWritten(left) && socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return true;
}

// A socket file nobody listens on refuses a connection; a live copy's accepts it.
bool SingleCopy::socketIsStale() const
{
    QLocalSocket probe;
    probe.connectToServer(name_);
    probe.waitForConnected(kRetryMs);
    return probe.error() == QLocalSocket::ConnectionRefusedError;
}

bool SingleCopy::listen()
{
    // Listening puts a new socket in place of whatever is there, so what is there is asked first.
    if (QFileInfo::exists(name_)) {
        if (!socketIsStale())
            return false;
        QLocalServer::removeServer(name_);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleCopy::take);
    return true;
}

void SingleCopy::take()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxHandOver) {
                socket->abort();
                return;
            }
            QDataStream stream(socket);
            stream.startTransaction();
            QStringList arguments;
            stream >> arguments;
            if (!stream.commitTransaction())
                return; // the rest is still on its way
            socket->disconnectFromServer();
            emit argumentsArrived(arguments);
        });
    }
}

} // namespace orvane::app
