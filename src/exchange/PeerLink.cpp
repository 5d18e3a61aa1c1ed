/*
 * Carries framed CBOR messages over TLS 1.3 authenticated by a pair key instead of certificates.
 * The connecting side names its pair id as the key identity, and the accepting side looks up the
 * key from the identity it receives. Messages sent before checkSession accepts the session wait in
 * waiting_ and go out in order, while readFrames ignores data until then. A handshake timer and an
 * idle timer, restarted by each send and read once ready, bound the link. finish emits closed
 * once, and fail also aborts the socket.
 */
#include "exchange/PeerLink.h"

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>

namespace orvane::exchange {

namespace {

constexpr int kHandshakeTime = 10'000;
constexpr int kIdleTime = 30'000;

// Copies all kSize bytes of the key into the form the authenticator takes.
QByteArray keyBytes(const vault::SecretKey& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.data()), qsizetype(vault::SecretKey::kSize));
}

} // namespace

PeerLink::PeerLink(const QHostAddress& address, quint16 port, const QByteArray& pairId,
                   const vault::SecretKey& key, QObject* parent)
    : QObject(parent), socket_(new QSslSocket(this)), pairId_(pairId)
{
    configure(*socket_);
    connect(socket_, &QSslSocket::preSharedKeyAuthenticationRequired, this,
            [this, key](QSslPreSharedKeyAuthenticator* authenticator) {
                authenticator->setIdentity(identityOf(pairId_));
                authenticator->setPreSharedKey(keyBytes(key));
            });
    connect(socket_, &QSslSocket::encrypted, this, [this] { checkSession(true); });
    wire();
    // The handshake starts at once; its outcome arrives through encrypted, errorOccurred or the
    // handshake timer.
    socket_->connectToHostEncrypted(address.toString(), port);
}

PeerLink::PeerLink(QSslSocket* accepted, KeyLookup keys, QObject* parent) : QObject(parent), socket_(accepted)
{
    // Parented to the link so the accepted socket is deleted with it.
    socket_->setParent(this);
    configure(*socket_);
    connect(socket_, &QSslSocket::preSharedKeyAuthenticationRequired, this,
            [this, keys = std::move(keys)](QSslPreSharedKeyAuthenticator* authenticator) {
                const QByteArray identity = authenticator->identity();
                // The identity must be twice kIdSize characters because it is read back as hex;
                // any other length leaves the authenticator without a key.
                if (identity.size() != 2 * kIdSize)
                    return;
                pairId_ = QByteArray::fromHex(identity);
                // pairId_ is set even when no key is known for it, and then no key is given.
                if (const std::optional<vault::SecretKey> key = keys(pairId_))
                    authenticator->setPreSharedKey(keyBytes(*key));
            });
    connect(socket_, &QSslSocket::encrypted, this, [this] { checkSession(false); });
    wire();
    socket_->startServerEncryption();
}

PeerLink::~PeerLink()
{
    // send, readFrames, close and finish all return early once this is set.
    finished_ = true;
}

void PeerLink::configure(QSslSocket& socket)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_3);
    // No certificate is checked; the pair key is what authenticates both sides.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setCaCertificates({});
    config.setCiphers({QSslCipher(QStringLiteral("TLS_AES_128_GCM_SHA256")),
                       QSslCipher(QStringLiteral("TLS_CHACHA20_POLY1305_SHA256"))});
    // Session tickets are turned off, so each connection performs a full handshake with the pair
    // key.
    config.setSslOption(QSsl::SslOptionDisableSessionTickets, true);
    socket.setSslConfiguration(config);
}

void PeerLink::wire()
{
    connect(socket_, &QSslSocket::readyRead, this, &PeerLink::readFrames);
    connect(socket_, &QSslSocket::disconnected, this, [this] { finish({}); });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Once the link is ready, the other side closing is left to the disconnected handler,
        // which ends the link without a reason; before that point it counts as a failure.
        if (error != QAbstractSocket::RemoteHostClosedError || !ready_)
            fail(socket_->errorString());
    });
    handshakeTimer_.setSingleShot(true);
    connect(&handshakeTimer_, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The other device did not finish the hand-shake.")); });
    handshakeTimer_.start(kHandshakeTime);
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &PeerLink::close);
}

void PeerLink::checkSession(bool client)
{
    // Both sides require the negotiated protocol to be TLS 1.3, and the client also rejects a peer
    // that presented a certificate.
    if (socket_->sessionProtocol() != QSsl::TlsV1_3 || (client && !socket_->peerCertificate().isNull())) {
        fail(QStringLiteral("The other device did not use TLS 1.3 with the pair key."));
        return;
    }
    ready_ = true;
    handshakeTimer_.stop();
    // Queued frames are written in the order they were sent, and the queue is emptied.
    for (const QByteArray& frame : std::exchange(waiting_, {}))
        socket_->write(frame);
    touch();
    emit ready();
}

void PeerLink::send(const QCborMap& message)
{
    if (finished_)
        return;
    const QByteArray frame = encodeFrame(message);
    if (!ready_) {
        // Held until the handshake succeeds; nothing is written before then.
        waiting_.append(frame);
        return;
    }
    socket_->write(frame);
    touch();
}

void PeerLink::readFrames()
{
    if (!ready_ || finished_)
        return;
    touch();
    // A receiver of received may delete this link, so the loop stops once it is gone or finished.
    const QPointer<PeerLink> alive(this);
    for (const QCborMap& frame : reader_.read(*socket_)) {
        emit received(frame);
        if (!alive || finished_)
            return;
    }
    // A broken frame fails the link with the reader's message.
    if (reader_.broken())
        fail(reader_.problem());
}

void PeerLink::touch()
{
    idleTimer_.start(kIdleTime);
}

void PeerLink::close()
{
    if (finished_)
        return;
    // A ready, connected link closes gracefully; otherwise it is aborted without a reason.
    if (socket_->state() == QAbstractSocket::ConnectedState && ready_)
        socket_->disconnectFromHost();
    else
        fail({});
}

void PeerLink::finish(const QString& reason)
{
    if (finished_)
        return;
    finished_ = true;
    handshakeTimer_.stop();
    idleTimer_.stop();
    emit closed(reason);
}

void PeerLink::fail(const QString& reason)
{
    finish(reason);
    // closed is emitted before the abort, and any disconnected that the abort causes finds
    // finished_ already set.
    socket_->abort();
}

} // namespace orvane::exchange
