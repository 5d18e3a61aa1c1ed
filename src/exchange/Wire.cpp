/*
 * Encodes and checks everything that crosses the network between managers: length-prefixed CBOR
 * frames on connections and magic-prefixed CBOR datagrams for discovery. Every decoder bounds its
 * input before building anything. decodeMap first walks the bytes with fewItems to cap item count
 * and nesting, and only then builds the map. FrameReader refuses a bad length from the 4-byte
 * header before gathering a body, and decodeDatagram refuses an oversized or foreign datagram
 * before decodeMap runs. The field readers answer nothing for a missing, mistyped or out-of-bound
 * value, and the decoders then drop the whole message.
 */
#include "exchange/Wire.h"

#include <QCborStreamReader>
#include <QCborValue>
#include <QIODevice>
#include <QtEndian>

namespace orvane::exchange {

namespace {

constexpr qsizetype kHeaderSize = 4;
constexpr int kMaxManagerTextLength = 64;
// decodeDatagram checks this prefix before any CBOR parsing, so bytes without it are dropped
// unparsed.
const QByteArray kDatagramMagic = QByteArrayLiteral("OrvX");
// A datagram whose "v" differs is refused; so is one without "v", since toInteger then gives 0.
constexpr qint64 kDatagramVersion = 1;

const QString kKind = QStringLiteral("k");
// Every message holds a few dozen items at most (a profile list is the largest); a frame of a million
// one-byte items would take many times its size in memory once built.
constexpr int kMaxCborItems = 1024;
// A value inside more than eight containers is refused: the top map is at depth 0 and its keys and
// values are at depth 1.
constexpr int kMaxCborDepth = 8;

// Walks one CBOR value without building it: false once it holds more than `left` items, nests deeper
// than kMaxCborDepth or is malformed.
bool fewItems(QCborStreamReader& reader, int& left, int depth)
{
    // Each value costs one item, container or not. For example, the map {"k": "x"} costs 3: the
    // map, the key and the value.
    if (--left < 0 || depth > kMaxCborDepth)
        return false;
    // next() skips a scalar and reports false on a malformed one.
    if (!reader.isContainer())
        return reader.next();
    if (!reader.enterContainer())
        return false;
    // A map's keys and values are walked alike, each as its own value one level deeper.
    while (reader.lastError() == QCborError::NoError && reader.hasNext())
        if (!fewItems(reader, left, depth + 1))
            return false;
    return reader.leaveContainer();
}

QString datagramKindName(Datagram::Kind kind)
{
    switch (kind) {
    case Datagram::Kind::Announce:
        return QStringLiteral("announce");
    case Datagram::Kind::Query:
        return QStringLiteral("query");
    case Datagram::Kind::Bye:
        return QStringLiteral("bye");
    }
    // Reached only for a value outside the enumerators; the empty name then matches no kind in
    // datagramKind.
    return {};
}

std::optional<Datagram::Kind> datagramKind(const QString& name)
{
    // Inverts datagramKindName by trying each kind, so an unknown "k" gives nullopt and
    // decodeDatagram drops the datagram.
    for (const Datagram::Kind kind : {Datagram::Kind::Announce, Datagram::Kind::Query, Datagram::Kind::Bye})
        if (datagramKindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::optional<quint16> portField(const QCborMap& message, const QString& key)
{
    const QCborValue value = message.value(key);
    // 0 and negatives are refused, as are values above 65535; a CBOR float such as 80.0 is no
    // integer and is refused too.
    if (!value.isInteger() || value.toInteger() < 1 || value.toInteger() > 65535)
        return std::nullopt;
    return quint16(value.toInteger());
}

// Fills the fields every datagram carries; false when one is missing or out of bounds.
bool readCommonFields(const QCborMap& map, Datagram& datagram)
{
    const std::optional<QByteArray> id = bytesField(map, QStringLiteral("id"), kIdSize);
    const std::optional<QString> text = textField(map, QStringLiteral("m"), kMaxManagerTextLength);
    const std::optional<quint16> port = portField(map, QStringLiteral("p"));
    if (!id || !text || !port)
        return false;
    datagram.managerId = *id;
    datagram.managerText = *text;
    datagram.tcpPort = *port;
    return true;
}

} // namespace

QByteArray encodeFrame(const QCborMap& message)
{
    const QByteArray body = message.toCborValue().toCbor();
    QByteArray frame(kHeaderSize, '\0');
    // Example: a 300-byte body gets the header bytes 00 00 01 2C.
    qToBigEndian(quint32(body.size()), frame.data());
    return frame + body;
}

std::optional<QCborMap> decodeMap(const QByteArray& bytes)
{
    // This first reader only counts; the map is built from a second reader over the same bytes,
    // once the count has passed.
    QCborStreamReader counter(bytes);
    int left = kMaxCborItems;
    if (!fewItems(counter, left, 0))
        return std::nullopt;
    QCborStreamReader reader(bytes);
    const QCborValue value = QCborValue::fromCbor(reader);
    // fewItems walks only the first value, so trailing bytes after the map are caught here by the
    // offset check.
    if (reader.lastError() != QCborError::NoError || !value.isMap() || reader.currentOffset() != bytes.size())
        return std::nullopt;
    return value.toMap();
}

bool FrameReader::readHeader(QIODevice& device)
{
    // Reads only the header bytes still missing, so a header split over several reads is gathered
    // across calls.
    header_ += device.read(kHeaderSize - header_.size());
    if (header_.size() < kHeaderSize)
        return false;
    const quint32 length = qFromBigEndian<quint32>(header_.constData());
    // Cleared before the length is checked; a refused length sets problem_, which ends the loop in
    // read() for this and every later call.
    header_.clear();
    if (length == 0 || qint64(length) > maxFrameSize_) {
        problem_ = QStringLiteral("A frame of %1 bytes is refused.").arg(length);
        return false;
    }
    expected_ = qsizetype(length);
    return true;
}

std::vector<QCborMap> FrameReader::read(QIODevice& device)
{
    std::vector<QCborMap> frames;
    while (!broken() && device.bytesAvailable() > 0) {
        // An incomplete header answers false with no problem set; the loop then rechecks
        // bytesAvailable and ends once the device is drained.
        if (expected_ < 0 && !readHeader(device))
            continue;
        // Reading no more than the body still lacks leaves the next frame's header in the device
        // for the next pass.
        body_ += device.read(expected_ - body_.size());
        if (body_.size() < expected_)
            continue;
        std::optional<QCborMap> map = decodeMap(body_);
        // Reset before the map is checked, so the reader sits at a frame boundary; a bad map still
        // breaks the reader, but frames completed earlier in this call are returned.
        body_.clear();
        expected_ = -1;
        if (!map) {
            problem_ = QStringLiteral("A frame that is no CBOR map is refused.");
            break;
        }
        frames.push_back(std::move(*map));
    }
    return frames;
}

std::optional<QString> textField(const QCborMap& message, const QString& key, qsizetype maxLength)
{
    const QCborValue value = message.value(key);
    // The length counts UTF-16 code units, as QString::size does.
    if (!value.isString() || value.toString().size() > maxLength)
        return std::nullopt;
    return value.toString();
}

std::optional<QByteArray> bytesField(const QCborMap& message, const QString& key, qsizetype size)
{
    const QCborValue value = message.value(key);
    // A negative size lets any length pass, empty included.
    if (!value.isByteArray() || (size >= 0 && value.toByteArray().size() != size))
        return std::nullopt;
    return value.toByteArray();
}

QCborMap messageOf(const QString& kind)
{
    QCborMap message;
    message[kKind] = kind;
    return message;
}

QString kindOf(const QCborMap& message)
{
    // A missing or non-text "k" gives an empty string, which equals none of the message kinds.
    return message.value(kKind).toString();
}

QByteArray encodeDatagram(const Datagram& datagram)
{
    QCborMap map;
    map[QStringLiteral("v")] = kDatagramVersion;
    map[kKind] = datagramKindName(datagram.kind);
    map[QStringLiteral("id")] = datagram.managerId;
    map[QStringLiteral("m")] = datagram.managerText;
    map[QStringLiteral("p")] = datagram.tcpPort;
    // Only a Bye carries the pair id and tag; decodeDatagram requires them there and ignores them
    // on other kinds.
    if (datagram.kind == Datagram::Kind::Bye) {
        map[QStringLiteral("s")] = datagram.pairId;
        map[QStringLiteral("t")] = datagram.tag;
    }
    return kDatagramMagic + map.toCborValue().toCbor();
}

std::optional<Datagram> decodeDatagram(const QByteArray& bytes)
{
    // Size and prefix are checked before any parsing, so a 513-byte input is refused unread.
    if (bytes.size() > kMaxDatagramSize || !bytes.startsWith(kDatagramMagic))
        return std::nullopt;
    const std::optional<QCborMap> map = decodeMap(bytes.mid(kDatagramMagic.size()));
    if (!map || map->value(QStringLiteral("v")).toInteger() != kDatagramVersion)
        return std::nullopt;
    const std::optional<Datagram::Kind> kind = datagramKind(kindOf(*map));
    Datagram datagram;
    // An unknown kind or any bad common field drops the whole datagram.
    if (!kind || !readCommonFields(*map, datagram))
        return std::nullopt;
    datagram.kind = *kind;
    if (datagram.kind == Datagram::Kind::Bye) {
        const std::optional<QByteArray> pairId = bytesField(*map, QStringLiteral("s"), kIdSize);
        const std::optional<QByteArray> tag = bytesField(*map, QStringLiteral("t"), kGoodbyeTagSize);
        if (!pairId || !tag)
            return std::nullopt;
        datagram.pairId = *pairId;
        datagram.tag = *tag;
    }
    return datagram;
}

} // namespace orvane::exchange
