#include "app/SingleCopy.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace orvane::app {

namespace {

constexpr int kAnswerMs = 2000;
constexpr qint64 kMaxHandOver = 64 * 1024; // a few paths or addresses

} // namespace

QString SingleCopy::socketName(const QString& workingFolder)
{
    // In the user's runtime folder, which no other user can enter, so nobody else can take the name first.
    const QByteArray folder = QDir(workingFolder).canonicalPath().toUtf8();
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/orvane-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

SingleCopy::SingleCopy(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

bool SingleCopy::handToRunningCopy(const QStringList& arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << arguments;
    socket.write(message);
    // The running copy closes the connection once it has read the whole message.
    return socket.waitForBytesWritten(kAnswerMs) &&
           (socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kAnswerMs));
}

bool SingleCopy::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A copy that ended without closing leaves its socket file behind; nobody answered on it.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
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
