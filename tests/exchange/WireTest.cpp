#include "exchange/Wire.h"

#include "exchange/Limits.h"

#include <QBuffer>
#include <QCborArray>
#include <QHostAddress>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace orvane::exchange;

namespace {

QCborMap sample(const QByteArray& bytes)
{
    QCborMap map;
    map[QStringLiteral("k")] = QStringLiteral("stream");
    map[QStringLiteral("b")] = bytes;
    return map;
}

// Feeds `bytes` to a reader in pieces of `piece` bytes; answers the frames read.
std::vector<QCborMap> readInPieces(FrameReader& reader, const QByteArray& bytes, qsizetype piece)
{
    std::vector<QCborMap> frames;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        QByteArray chunk = bytes.mid(at, piece);
        QBuffer device(&chunk);
        device.open(QIODevice::ReadOnly);
        for (QCborMap& frame : reader.read(device))
            frames.push_back(std::move(frame));
    }
    return frames;
}

TEST(FrameReaderTest, FramesSurviveAnyCuttingOfTheStream)
{
    const QByteArray stream =
        encodeFrame(sample("one")) + encodeFrame(sample(QByteArray(3000, 'x'))) + encodeFrame(sample({}));
    for (const qsizetype piece : {1, 3, 4, 5, 1000, 100'000}) {
        FrameReader reader(kMaxFrameSize);
        const std::vector<QCborMap> frames = readInPieces(reader, stream, piece);
        ASSERT_EQ(frames.size(), 3u) << piece;
        EXPECT_EQ(frames[0], sample("one"));
        EXPECT_EQ(frames[1], sample(QByteArray(3000, 'x')));
        EXPECT_EQ(frames[2], sample({}));
        EXPECT_FALSE(reader.broken());
    }
}

TEST(FrameReaderTest, OversizeAndMalformedFramesBreakTheStream)
{
    QCborArray notAMap{1, 2};
    QCborValue deep(1);
    for (int i = 0; i < 12; ++i)
        deep = QCborArray{deep};
    const QByteArray mapBody = sample("x").toCborValue().toCbor();
    const auto framed = [](const QByteArray& body) {
        QByteArray header(4, '\0');
        header[0] = char(body.size() >> 24);
        header[1] = char(body.size() >> 16);
        header[2] = char(body.size() >> 8);
        header[3] = char(body.size());
        return header + body;
    };
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"a length of zero", QByteArray(4, '\0')},
        {"one byte over the bound", QByteArray::fromHex("00000201")},
        {"four gibibytes", QByteArray::fromHex("ffffffff")},
        {"no CBOR", framed("hello")},
        {"a CBOR array", framed(notAMap.toCborValue().toCbor())},
        {"bytes after the map", framed(mapBody + "x")},
        {"a map cut short", framed(mapBody.left(mapBody.size() - 1))},
        {"arrays nested twelve deep", framed(QCborMap{{QStringLiteral("k"), deep}}.toCborValue().toCbor())},
    };
    for (const auto& [name, bytes] : cases) {
        FrameReader reader(512);
        EXPECT_TRUE(readInPieces(reader, bytes, bytes.size()).empty()) << name;
        EXPECT_TRUE(reader.broken()) << name;
    }
}

// A frame of a million one-byte items would be many times its size once built: it is refused uncounted.
TEST(FrameReaderTest, AFrameOfTinyItemsIsRefusedBeforeItIsBuilt)
{
    QByteArray body = QByteArray::fromHex("a2616b6673747265616d6162"); // {"k": "stream", "b": ...
    body += QByteArray::fromHex("9a000f4240") + QByteArray(1'000'000, '\0'); // an array of 10^6 zeros
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(body.size()), frame.data());
    FrameReader reader(kMaxFrameSize);
    EXPECT_TRUE(readInPieces(reader, frame + body, frame.size() + body.size()).empty());
    EXPECT_TRUE(reader.broken());

    FrameReader sound(kMaxFrameSize);
    EXPECT_EQ(readInPieces(sound, encodeFrame(sample(QByteArray(1'000'000, 'x'))), 1 << 20).size(), 1u);
}

// A large frame is announced long before its bytes: the reader keeps only what has come.
TEST(FrameReaderTest, AnAnnouncedFrameGetsNoBufferBeforeItsBytes)
{
    FrameReader reader(kMaxFrameSize);
    QByteArray header = QByteArray::fromHex("00ffffff");
    QBuffer device(&header);
    device.open(QIODevice::ReadOnly);
    EXPECT_TRUE(reader.read(device).empty());
    EXPECT_FALSE(reader.broken());
}

Datagram announcement()
{
    Datagram datagram;
    datagram.managerId = QByteArray(kIdSize, 'i');
    datagram.managerText = QStringLiteral("Orvane");
    datagram.tcpPort = 40000;
    return datagram;
}

TEST(DatagramTest, EveryKindTravelsWhole)
{
    Datagram goodbye = announcement();
    goodbye.kind = Datagram::Kind::Bye;
    goodbye.pairId = QByteArray(kIdSize, 'p');
    goodbye.tag = QByteArray(kGoodbyeTagSize, 't');
    Datagram query = announcement();
    query.kind = Datagram::Kind::Query;
    query.managerText = QStringLiteral("Orvane "); // texts stay as sent: the pairing rule judges them
    for (const Datagram& sent : {announcement(), query, goodbye}) {
        const QByteArray bytes = encodeDatagram(sent);
        EXPECT_LE(bytes.size(), kMaxDatagramSize);
        const std::optional<Datagram> read = decodeDatagram(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, sent.kind);
        EXPECT_EQ(read->managerId, sent.managerId);
        EXPECT_EQ(read->managerText, sent.managerText);
        EXPECT_EQ(read->tcpPort, sent.tcpPort);
        EXPECT_EQ(read->pairId, sent.pairId);
        EXPECT_EQ(read->tag, sent.tag);
    }
}

TEST(DatagramTest, AnythingElseIsDropped)
{
    const QByteArray good = encodeDatagram(announcement());
    const auto with = [](auto change) {
        Datagram datagram = announcement();
        change(datagram);
        return encodeDatagram(datagram);
    };
    QByteArray otherVersion = good;
    otherVersion.replace(QByteArray::fromHex("617601"), QByteArray::fromHex("617602")); // "v": 1 -> 2
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"empty", {}},
        {"over 512 bytes", good + QByteArray(kMaxDatagramSize, '\0')},
        {"another program's", "XXXX" + good.mid(4)},
        {"another version", otherVersion},
        {"no CBOR", good.left(4) + "garbage"},
        {"cut short", good.left(good.size() - 3)},
        {"a short id", with([](Datagram& d) { d.managerId = "short"; })},
        {"a long manager text", with([](Datagram& d) { d.managerText = QString(65, u'O'); })},
        {"port zero", with([](Datagram& d) { d.tcpPort = 0; })},
        {"a goodbye without its tag", with([](Datagram& d) { d.kind = Datagram::Kind::Bye; })},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(decodeDatagram(bytes).has_value()) << name;
}

TEST(RateLimiterTest, CountsPerKeyAndWindow)
{
    RateLimiter limiter(2, Millis(1000), 2);
    EXPECT_TRUE(limiter.allow("a", 0));
    EXPECT_TRUE(limiter.allow("a", 10));
    EXPECT_FALSE(limiter.allow("a", 20));
    EXPECT_TRUE(limiter.allow("b", 20));   // another key has its own count
    EXPECT_FALSE(limiter.allow("c", 30));  // no room for a third key while the windows run
    EXPECT_TRUE(limiter.allow("a", 1000)); // a new window
    EXPECT_TRUE(limiter.allow("c", 1030)); // b's window has ended: room again
}

TEST(FailureLimiterTest, ThreeFailuresInAWindowPauseTheKey)
{
    FailureLimiter limiter(3, Millis(10'000), Millis(5'000));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(limiter.begin("a", 100 * i));
        limiter.end("a", true, 100 * i);
    }
    EXPECT_TRUE(limiter.paused("a", 300));
    EXPECT_FALSE(limiter.begin("a", 4'000));
    EXPECT_TRUE(limiter.begin("b", 4'000)); // others go on
    EXPECT_TRUE(limiter.begin("a", 5'300)); // the pause has ended
}

TEST(FailureLimiterTest, SuccessesDoNotCountAndOldFailuresExpire)
{
    FailureLimiter limiter(3, Millis(10'000), Millis(5'000));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(limiter.begin("a", i));
        limiter.end("a", false, i);
    }
    ASSERT_TRUE(limiter.begin("a", 0));
    limiter.end("a", true, 0);
    ASSERT_TRUE(limiter.begin("a", 1));
    limiter.end("a", true, 1);
    ASSERT_TRUE(limiter.begin("a", 20'000)); // the two failures are out of the window
    limiter.end("a", true, 20'000);
    EXPECT_FALSE(limiter.paused("a", 20'000));
}

// Attempts run side by side count from their start, so a burst cannot pass the limit unseen.
TEST(FailureLimiterTest, RunningAttemptsCount)
{
    FailureLimiter limiter(3, Millis(10'000), Millis(5'000));
    EXPECT_TRUE(limiter.begin("a", 0));
    EXPECT_TRUE(limiter.begin("a", 0));
    EXPECT_TRUE(limiter.begin("a", 0));
    EXPECT_FALSE(limiter.begin("a", 0));
    limiter.end("a", false, 1);
    EXPECT_TRUE(limiter.begin("a", 2));
}

// A key that reaches its limit again soon after a pause waits twice as long each time, up to the longest
// pause; after that long without reaching it, the pause starts short again.
TEST(FailureLimiterTest, APauseReachedAgainGrowsUntilAQuietSpell)
{
    constexpr qint64 kMinute = 60'000;
    FailureLimiter limiter(2, Millis(10 * kMinute), Millis(5 * kMinute), Millis(60 * kMinute));
    // Each round: the time the key fails twice, and how long it then waits.
    const std::vector<std::pair<qint64, qint64>> rounds{
        {0, 5},           {5, 10},          {15, 20},  {35, 40}, {75, 60},
        {135, 60},        {195 + 60, 5}, // a quiet hour after the last pause: short again
        {260 + 59, 10},                  // within the hour: growing again
    };
    for (const auto& [start, waits] : rounds) {
        const qint64 at = start * kMinute;
        for (int failure = 0; failure < 2; ++failure) {
            ASSERT_TRUE(limiter.begin("all", at)) << start;
            limiter.end("all", true, at);
        }
        EXPECT_TRUE(limiter.paused("all", at + waits * kMinute - 1)) << start;
        EXPECT_FALSE(limiter.paused("all", at + waits * kMinute)) << start;
    }
    // A successful attempt in between does not reset the growth.
    ASSERT_TRUE(limiter.begin("all", 330 * kMinute));
    limiter.end("all", false, 330 * kMinute);
    for (int failure = 0; failure < 2; ++failure) {
        ASSERT_TRUE(limiter.begin("all", 331 * kMinute));
        limiter.end("all", true, 331 * kMinute);
    }
    EXPECT_TRUE(limiter.paused("all", (331 + 19) * kMinute));
}

// Without a longest pause every pause is as long as the first.
TEST(FailureLimiterTest, AFixedPauseDoesNotGrow)
{
    FailureLimiter limiter(1, Millis(10'000), Millis(5'000));
    for (const qint64 at : {0, 5'000, 10'000}) {
        ASSERT_TRUE(limiter.begin("a", at));
        limiter.end("a", true, at);
        EXPECT_FALSE(limiter.paused("a", at + 5'000)) << at;
    }
}

TEST(LimitKeyTest, AnIpv6NetworkIsOneKey)
{
    EXPECT_EQ(limitKey(QHostAddress(QStringLiteral("fd00:1:2:3::1"))),
              limitKey(QHostAddress(QStringLiteral("fd00:1:2:3:ffff::9"))));
    EXPECT_NE(limitKey(QHostAddress(QStringLiteral("fd00:1:2:3::1"))),
              limitKey(QHostAddress(QStringLiteral("fd00:1:2:4::1"))));
    EXPECT_NE(limitKey(QHostAddress(QStringLiteral("192.168.1.2"))),
              limitKey(QHostAddress(QStringLiteral("192.168.1.3"))));
}

} // namespace
