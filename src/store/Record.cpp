/*
 * Packs a record's variants into one byte block, each as a kind byte and a body written by put,
 * and reads one back with take. offsetOf skips whole values without decoding them, so reading or
 * replacing the value at position n walks the n values before it. Lengths take seven bits a byte,
 * the high bit marking that more follow.
 */
#include "store/Record.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>

namespace orvane::store {
namespace {

// Each value is a kind byte, then for a number its four bytes, for a text or bytes a length and the bytes,
// and for anything else (moments) its stream form with a length.
enum Kind : char
{
    Null,
    Text,
    Int,
    False,
    True,
    Bytes,
    Streamed
};

// For 300: 300 & 0x7f is 44, written as 0xAC with the high bit set, then 2 is written as 0x02;
// zero still writes one byte.
void putLength(QByteArray& out, quint64 n)
{
    do {
        const char low = char(n & 0x7f);
        n >>= 7;
        out.append(n ? char(low | 0x80) : low);
    } while (n);
}

// 0xAC then 0x02 gives 44 + (2 << 7) = 300, leaving `at` just past the last length byte.
quint64 takeLength(const QByteArray& in, qsizetype& at)
{
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(in[at++]);
        n |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return n;
    }
}

void putBlock(QByteArray& out, Kind kind, QByteArrayView bytes)
{
    out.append(kind);
    putLength(out, quint64(bytes.size()));
    out.append(bytes);
}

// The stream version is fixed so unstreamed reads the same format back.
QByteArray streamed(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << value;
    return bytes;
}

QVariant unstreamed(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    QVariant value;
    stream >> value;
    return value;
}

void put(QByteArray& out, const QVariant& value)
{
    // Invalid and null variants of any type share the Null kind and read back as an invalid
    // variant.
    if (!value.isValid() || value.isNull()) {
        out.append(Null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const auto* text = static_cast<const QString*>(value.constData());
        // A text that is not whole UTF-16 would not come back the same from UTF-8.
        if (QStringView(*text).isValidUtf16()) {
            putBlock(out, Text, text->toUtf8());
            return;
        }
        break;
    }
    // Only an exact int takes this form; other integer types are streamed. The bytes are in the
    // machine's own order, as take copies them back.
    case QMetaType::Int: {
        const qint32 n = value.toInt();
        out.append(Int);
        out.append(reinterpret_cast<const char*>(&n), sizeof n);
        return;
    }
    case QMetaType::Bool:
        out.append(value.toBool() ? True : False);
        return;
    case QMetaType::QByteArray:
        putBlock(out, Bytes, *static_cast<const QByteArray*>(value.constData()));
        return;
    default:
        break;
    }
    putBlock(out, Streamed, streamed(value));
}

// The value at `at`, which is moved past it.
QVariant take(const QByteArray& in, qsizetype& at)
{
    const char kind = in[at++];
    switch (kind) {
    case Int: {
        qint32 n;
        std::memcpy(&n, in.constData() + at, sizeof n);
        at += sizeof n;
        return n;
    }
    case False:
        return false;
    case True:
        return true;
    case Text:
    case Bytes:
    case Streamed: {
        const auto length = qsizetype(takeLength(in, at));
        const char* bytes = in.constData() + at;
        at += length;
        if (kind == Text)
            return QString::fromUtf8(bytes, length);
        if (kind == Bytes)
            return QByteArray(bytes, length);
        return unstreamed(QByteArray::fromRawData(bytes, length));
    }
    default:
        return {};
    }
}

} // namespace

RecordValues::RecordValues(const QVariantList& values)
{
    for (const QVariant& value : values)
        append(value);
}

// For [Int 5, Text "ab"], offsetOf(1) is 1 + 4 = 5 and offsetOf(2) is 5 + 1 + 1 + 2 = 9: kind
// byte, length byte, two text bytes.
qsizetype RecordValues::offsetOf(qsizetype position) const
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < position; ++i) {
        const char kind = packed_[at++];
        if (kind == Int)
            at += sizeof(qint32);
        else if (kind == Text || kind == Bytes || kind == Streamed)
            at += qsizetype(takeLength(packed_, at));
    }
    return at;
}

QVariant RecordValues::value(qsizetype position) const
{
    if (position < 0 || position >= count_)
        return {};
    qsizetype at = offsetOf(position);
    return take(packed_, at);
}

void RecordValues::set(qsizetype position, const QVariant& value)
{
    if (position < 0 || position >= count_)
        return;
    const qsizetype start = offsetOf(position);
    const qsizetype end = offsetOf(position + 1);
    QByteArray replacement;
    put(replacement, value);
    // Only this value's bytes are swapped; those after it shift but are not encoded again.
    packed_.replace(start, end - start, replacement);
}

void RecordValues::append(const QVariant& value)
{
    put(packed_, value);
    ++count_;
}

void RecordValues::appendText(QByteArrayView utf8)
{
    putBlock(packed_, Text, utf8);
    ++count_;
}

void RecordValues::clear()
{
    packed_.truncate(0);
    count_ = 0;
}

RecordValues RecordValues::compacted() const
{
    RecordValues copy;
    // Built from the bytes alone, the copy's array holds only their size, not the room packed_
    // grew to.
    copy.packed_ = QByteArray(packed_.constData(), packed_.size());
    copy.count_ = count_;
    return copy;
}

} // namespace orvane::store
