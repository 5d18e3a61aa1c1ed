#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

// What travels between copies of the program: discovery datagrams and length-prefixed frames. Both
// are CBOR maps whose size is checked before anything is allocated or parsed.
namespace orvane::exchange {

constexpr qsizetype kMaxDatagramSize = 512;
// Frames before a peer has proved the pair key (the pairing messages) are small.
constexpr qsizetype kMaxPairingFrameSize = 512;
// Frames on an authenticated connection carry whole table files.
constexpr qsizetype kMaxFrameSize = 16 * 1024 * 1024;
constexpr qsizetype kMaxStreamSize = kMaxFrameSize - 4096; // room for the description and the map
constexpr int kMaxDescriptionLength = 256;
constexpr int kIdSize = 16; // manager ids and pair ids: random bytes
constexpr int kGoodbyeTagSize = 32;

// A frame: 4-byte big-endian length, then the CBOR map.
QByteArray encodeFrame(const QCborMap& message);

// The CBOR map that is the whole of `bytes`, or nothing when the bytes are no single CBOR map or hold more
// items or deeper nesting than any message does (counted before anything is built).
std::optional<QCborMap> decodeMap(const QByteArray& bytes);

// Cuts a byte stream into frames. A length of zero or above the bound breaks the stream; so does a
// frame that is not one CBOR map. The body is gathered as it arrives, so a peer that announces a
// large frame gets no large buffer before it sends the bytes.
class FrameReader
{
public:
    explicit FrameReader(qsizetype maxFrameSize) : maxFrameSize_(maxFrameSize) {}

    // Reads what `device` holds and answers the frames completed by it.
    std::vector<QCborMap> read(QIODevice& device);
    bool broken() const { return !problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

private:
    bool readHeader(QIODevice& device);

    qsizetype maxFrameSize_;
    qsizetype expected_ = -1; // the body's length once the header is read
    QByteArray header_;
    QByteArray body_;
    QString problem_;
};

// The text field `key` of `message` when it is a text of at most `maxLength` characters.
std::optional<QString> textField(const QCborMap& message, const QString& key, qsizetype maxLength);
// The byte field `key` of `message` when it holds exactly `size` bytes (any size when `size` < 0).
std::optional<QByteArray> bytesField(const QCborMap& message, const QString& key, qsizetype size = -1);
// A message of `kind` (its "k" field), for the fields to be added to.
QCborMap messageOf(const QString& kind);
// What kind of message `message` is: its "k" field, empty when it has none.
QString kindOf(const QCborMap& message);

// The kinds of message on a link between paired managers: the question for the profiles and its answer,
// a stream and the word that it was received.
inline const QString kProfilesQuestion = QStringLiteral("profiles?");
inline const QString kProfiles = QStringLiteral("profiles");
inline const QString kStream = QStringLiteral("stream");
inline const QString kReceived = QStringLiteral("received");

// Discovery datagrams: hints where a manager may be found, never trusted for more than an address.
struct Datagram
{
    enum class Kind
    {
        Announce, // here I am
        Query,    // who is there? (answered with an announcement to the sender)
        Bye,      // I end: carries a pair id and a tag under that pair's key
    };
    Kind kind = Kind::Announce;
    QByteArray managerId;
    QString managerText;
    quint16 tcpPort = 0;
    QByteArray pairId; // Bye only
    QByteArray tag;    // Bye only
};

QByteArray encodeDatagram(const Datagram& datagram);
// The datagram in `bytes`, or nothing for anything else: too large, another program's, another
// version, a missing or oversized field.
std::optional<Datagram> decodeDatagram(const QByteArray& bytes);

} // namespace orvane::exchange
