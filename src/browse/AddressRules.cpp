/*
 * Helpers for the address box: the rules that complete a typed address, the URL handed to the
 * engine, and a tab caption taken from the address.
 */
#include "browse/AddressRules.h"

#include "base/Text.h"

namespace orvane::browse {

int lastPositionOf(const QString& text, QChar c)
{
    const qsizetype at = text.lastIndexOf(c);
    // Turns Qt's 0-based index into a 1-based position: '/' in "a/b" gives 2.
    return at < 0 ? -1 : int(at) + 1;
}

bool isFileAddress(const QString& boxText)
{
    return boxText.startsWith(QStringLiteral("File:"));
}

QString applyAddressRules(const QString& boxText)
{
    // "File" is matched with its case as written, while the "http" check lowercases first.
    const bool file = boxText.left(4) == QStringLiteral("File");
    QString t = boxText;
    if (t.left(4).toLower().trimmed() != QStringLiteral("http") && !file)
        t = QStringLiteral("http://") + t;
    if (!t.contains(u'.') && !file)
        t += QStringLiteral(".com");
    return t;
}

QUrl engineUrl(const QString& address)
{
    if (isFileAddress(address))
        return QUrl::fromLocalFile(address.mid(5));
    return QUrl(address.trimmed(), QUrl::TolerantMode);
}

QString captionCore(const QString& t)
{
    const QString u = t.mid(7);
    const int slash = lastPositionOf(u, u'/');
    QString core = slash < 0 ? t : u.left(slash - 1);
    if (core.startsWith(QStringLiteral("www.")))
        core.remove(0, 4);
    return core;
}

QString tabCaption(const QString& t)
{
    return QStringLiteral("  ") + captionCore(t) + QStringLiteral("  ");
}

} // namespace orvane::browse
