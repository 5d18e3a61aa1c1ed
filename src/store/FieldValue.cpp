/*
 * Converts and compares field values according to their column type. normalised coerces a value
 * into its type's QVariant form and leaves null as null. sameValue and compareValues compare text
 * through its string form, so null and empty text match. For the other types, null sorts before
 * any value.
 */
#include "store/FieldValue.h"

#include <QByteArray>
#include <QDateTime>

namespace orvane::store {

QVariant normalised(const QVariant& value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Text:
        return value.toString();
    case FieldType::AutoInc:
    case FieldType::Integer:
        return value.toInt();
    case FieldType::SmallInt:
        // The value is cut to 16 bits: 40000 becomes -25536.
        return int(qint16(value.toInt()));
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::DateTime:
        return value.toDateTime();
    case FieldType::Picture:
        return value.toByteArray();
    }
    // Reached only for a type outside the listed ones, which gives null.
    return {};
}

namespace {

// The text a value holds, without copying it when it already is one.
QStringView textOf(const QVariant& v, QString& scratch)
{
    // A stored QString is viewed in place; anything else is converted into `scratch`, which must
    // outlive the view. That is why callers keep sa and sb as locals.
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    scratch = v.toString();
    return scratch;
}

} // namespace

bool sameValue(const QVariant& a, const QVariant& b, FieldType type)
{
    if (type == FieldType::Text) {
        QString sa, sb;
        return textOf(a, sa) == textOf(b, sb);
    }
    // For types other than text, null equals only null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return compareValues(a, b, type) == 0;
}

namespace {
template <typename T> int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int compareValues(const QVariant& a, const QVariant& b, FieldType type)
{
    if (type == FieldType::Text) {
        QString sa, sb;
        return textOf(a, sa).compare(textOf(b, sb), Qt::CaseSensitive);
    }
    if (a.isNull() || b.isNull())
        return order(!a.isNull(), !b.isNull());
    switch (type) {
    case FieldType::Boolean:
        return order(a.toBool(), b.toBool());
    case FieldType::DateTime:
        return order(a.toDateTime(), b.toDateTime());
    case FieldType::Picture:
        return order(a.toByteArray(), b.toByteArray());
    default:
        // AutoInc, Integer and SmallInt are compared as 64-bit integers.
        return order(a.toLongLong(), b.toLongLong());
    }
}

} // namespace orvane::store
