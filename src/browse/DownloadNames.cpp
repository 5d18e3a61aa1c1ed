#include "browse/DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane::browse {

namespace {

// Room for " (9999)" and the partial-file ending within the 255 bytes a file name may have.
constexpr qsizetype kMaxNameBytes = 200;
constexpr int kMaxNumber = 9999;

bool isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format: // direction overrides can make "exe" look like "txt"
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

QString withoutHiddenCharacters(const QString& text)
{
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (!isHidden(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

// Where the ending starts: ".pdf", or ".tar.gz" for a compressed archive; none for a name without one.
qsizetype endingStart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name.size();
    const qsizetype tar = name.lastIndexOf(QStringLiteral(".tar."), -1, Qt::CaseInsensitive);
    return tar > 0 && tar + 4 == dot ? tar : dot;
}

QString cutToLength(const QString& name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const qsizetype at = endingStart(name);
    QString ending = name.mid(at);
    if (ending.toUtf8().size() > kMaxNameBytes / 2)
        ending.clear();
    QString stem = name.left(at);
    while (!stem.isEmpty() && (stem + ending).toUtf8().size() > kMaxNameBytes)
        stem.chop(stem.back().isLowSurrogate() && stem.size() > 1 ? 2 : 1);
    return stem + ending;
}

// A file or link (even a dangling one) of that name.
bool isTaken(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

} // namespace

QString safeFileName(const QString& suggested)
{
    QString name = withoutHiddenCharacters(suggested);
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
    while (name.startsWith(u'.') || name.startsWith(u' '))
        name.remove(0, 1);
    name = cutToLength(name).trimmed();
    return name.isEmpty() ? QStringLiteral("download") : name;
}

QString numberedName(const QString& name, int n)
{
    const qsizetype at = endingStart(name);
    return name.left(at) + QStringLiteral(" (%1)").arg(n) + name.mid(at);
}

Result<QString> reserveFile(const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder))};
    const QString partialEnding = QString::fromLatin1(kPartialFileEnding);
    for (int n = 0; n <= kMaxNumber; ++n) {
        const QString path = QDir(folder).filePath(n == 0 ? name : numberedName(name, n));
        if (isTaken(path) || isTaken(path + partialEnding))
            continue;
        QFile file(path);
        // NewOnly fails on anything already there, a link included, so another writer cannot slip in.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!isTaken(path))
            return Failure{QStringLiteral("%1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString())};
    }
    return Failure{QStringLiteral("Every numbered name for %1 is taken in %2.")
                       .arg(name, QDir::toNativeSeparators(folder))};
}

} // namespace orvane::browse
