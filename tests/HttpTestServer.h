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

private:
    void answer(QTcpSocket* socket);
    QMap<QString, QByteArray> pages_;
};

} // namespace orvane::test
