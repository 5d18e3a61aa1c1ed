#pragma once

#include "exchange/Wire.h"
#include "vault/KeyStore.h"

#include <QByteArray>
#include <QCborMap>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QSslSocket;

namespace orvane::exchange {

// A connection between two paired managers: TLS 1.3 with the pair key as external pre-shared key, so
// only the two holders of the key can open it, and frames of CBOR maps inside. There is no certificate:
// the client drops a session that is not TLS 1.3 or in which the server showed one. A link that does not
// finish its hand-shake in 10 s, or stays idle for 30 s, is closed.
class PeerLink : public QObject
{
    Q_OBJECT
public:
    using KeyLookup = std::function<std::optional<vault::SecretKey>(const QByteArray& pairId)>;

    // Connects to the manager at `address`:`port`, naming the key by its pair id.
    PeerLink(const QHostAddress& address, quint16 port, const QByteArray& pairId, const vault::SecretKey& key,
             QObject* parent = nullptr);
    // Takes over an accepted connection whose first byte starts a TLS hand-shake; `keys` gives the key
    // of a pair id, none for an unknown one (and then the hand-shake fails).
    PeerLink(QSslSocket* accepted, KeyLookup keys, QObject* parent = nullptr);
    ~PeerLink() override;

    const QByteArray& pairId() const { return pairId_; }
    bool isReady() const { return ready_; }
    // Sends `message`, once the link is ready.
    void send(const QCborMap& message);
    // Closes once everything sent has gone.
    void close();

    // The identity a client names its key by in the hand-shake.
    static QByteArray identityOf(const QByteArray& pairId) { return pairId.toHex(); }

signals:
    void ready();
    void received(const QCborMap& message);
    void closed(const QString& reason); // once; empty reason for an orderly end

private:
    void configure(QSslSocket& socket);
    void wire();
    void checkSession(bool client);
    void readFrames();
    void touch();
    void finish(const QString& reason);
    void fail(const QString& reason);

    QSslSocket* socket_;
    FrameReader reader_{kMaxFrameSize};
    QByteArray pairId_;
    QList<QByteArray> waiting_;
    QTimer handshakeTimer_;
    QTimer idleTimer_;
    bool ready_ = false;
    bool finished_ = false;
};

} // namespace orvane::exchange
