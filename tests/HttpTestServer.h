#pragma once

#include <QMap>
#include <QTcpServer>

namespace orvane::test {

// A small HTTP server on 127.0.0.1 that answers GET requests with the pages it was given.
class HttpTestServer : public QTcpServer
{
public:
    explicit HttpTestServer(QMap<QString, QByteArray> pages);
    QString url(const QString& path) const;
    // The whole answer to a path, status line and headers included, given instead of a page.
    void setAnswer(const QString& path, QByteArray answer) { answers_.insert(path, std::move(answer)); }
    // The request line and headers of every request, in the order they came.
    const QList<QByteArray>& requests() const { return requests_; }
    // The path answers only a request signed in with this "user:password" (HTTP Basic); others are refused
    // with a page of the server's own.
    void requireSignIn(const QString& path, const QByteArray& userAndPassword)
    {
        signIns_.insert(path, userAndPassword);
    }
    // The beginning of an answer, after which the connection stays open and silent: a transfer under way.
    void setStalledAnswer(const QString& path, QByteArray beginning)
    {
        stalledAnswers_.insert(path, std::move(beginning));
    }
    // Speaks HTTPS with this certificate and key (PEM files) from the next connection on.
    void useTls(const QString& certificateFile, const QString& keyFile);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void answer(QTcpSocket* socket);
    QMap<QString, QByteArray> pages_;
    QMap<QString, QByteArray> answers_;
    QList<QByteArray> requests_;
    QMap<QString, QByteArray> signIns_;
    QMap<QString, QByteArray> stalledAnswers_;
    QString certificateFile_;
    QString keyFile_;
};

} // namespace orvane::test
