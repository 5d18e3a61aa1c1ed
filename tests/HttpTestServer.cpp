/*
 * A local test server that reads each request until its blank line, records the head, and answers
 * by path in a fixed order: a Basic sign-in check, a stalled partial answer, a whole scripted
 * answer, then a page or a Not found page. After useTls, each new connection is wrapped in a
 * server-side TLS socket before it is queued, so one newConnection handler serves both kinds.
 * Every answer except a stalled one closes the connection.
 */
#include "HttpTestServer.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace orvane::test {

HttpTestServer::HttpTestServer(QMap<QString, QByteArray> pages) : pages_(std::move(pages))
{
    // Drains every pending connection per signal; each socket is the context of its own handlers
    // and deletes itself once disconnected.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system choose a free port, which url() reads back through serverPort().
    listen(QHostAddress::LocalHost, 0);
}

QString HttpTestServer::url(const QString& path) const
{
    const QString scheme = certificateFile_.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(serverPort()).arg(path);
}

void HttpTestServer::useTls(const QString& certificateFile, const QString& keyFile)
{
    certificateFile_ = certificateFile;
    keyFile_ = keyFile;
}

void HttpTestServer::incomingConnection(qintptr socketDescriptor)
{
    if (certificateFile_.isEmpty()) {
        QTcpServer::incomingConnection(socketDescriptor);
        return;
    }
    // The handshake starts before the socket is queued; requests then arrive decrypted through
    // readyRead.
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    socket->setLocalCertificate(certificateFile_);
    socket->setPrivateKey(keyFile_);
    socket->startServerEncryption();
    addPendingConnection(socket);
}

namespace {
bool signedIn(const QByteArray& request, const QByteArray& userAndPassword)
{
    // The header must match exactly, with CRLF on both sides and this spelling of the name.
    return request.contains("\r\nAuthorization: Basic " + userAndPassword.toBase64() + "\r\n");
}
} // namespace

void HttpTestServer::answer(QTcpSocket* socket)
{
    // peek leaves the bytes in the socket, so a request split over several readyRead signals is
    // reread whole once its blank line arrives; only then does readAll discard it.
    const QByteArray request = socket->peek(socket->bytesAvailable());
    if (!request.contains("\r\n\r\n"))
        return;
    socket->readAll();
    // The path is the request line's second word: "GET /a HTTP/1.1" gives "/a", a query string
    // included.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
    requests_ << request.left(request.indexOf("\r\n\r\n"));
    if (signIns_.contains(path) && !signedIn(request, signIns_.value(path))) {
        const QByteArray refused = "<html><body>Sign-in refused</body></html>";
        socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Test area\"\r\n"
                      "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(refused.size()) + "\r\n\r\n" + refused);
        socket->disconnectFromHost();
        return;
    }
    // No disconnect follows, so the client keeps waiting for the rest.
    if (stalledAnswers_.contains(path)) {
        socket->write(stalledAnswers_.value(path));
        return;
    }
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
