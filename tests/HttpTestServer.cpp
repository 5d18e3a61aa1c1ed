#include "HttpTestServer.h"

#include <QTcpSocket>

namespace orvane::test {

HttpTestServer::HttpTestServer(QMap<QString, QByteArray> pages) : pages_(std::move(pages))
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    listen(QHostAddress::LocalHost, 0);
}

QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void HttpTestServer::answer(QTcpSocket* socket)
{
    const QByteArray request = socket->peek(socket->bytesAvailable());
    if (!request.contains("\r\n\r\n"))
        return;
    socket->readAll();
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
    requests_ << request.left(request.indexOf("\r\n\r\n"));
    const bool found = pages_.contains(path);
    const QByteArray body = found ? pages_.value(path) : QByteArray("<html><body>Not found</body></html>");
    socket->write(answers_.contains(path)
                      ? answers_.value(path)
                      : (found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                            QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                                       "Content-Length: ") +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace orvane::test
