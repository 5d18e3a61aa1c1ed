/*
 * Reads and writes Internet shortcut files and checks file names and extensions for them. Reading
 * opens only regular files without blocking and reads at most kMaxShortcutFileSize bytes. It
 * decodes them and takes the address from the first URL or BASEURL line. Writing puts the address
 * under both [Default] and [InternetShortcut] in one atomic save.
 */
#include "favorites/ShortcutFile.h"

#include "base/Log.h"
#include "base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::favorites {

namespace {

// The extension of a file name: from its last dot, dot included; empty when there is none.
QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Opens `path` for reading only when it is a regular file, after following links. The open itself never
// waits: a named pipe would block it until a writer comes, and a device can be read without end.
QString openRegularFile(QFile& file, const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat status = {};
    // fstat on the open descriptor checks the very file that will be read, not whatever the path
    // names afterwards.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("it is no plain file");
    }
    // With AutoCloseHandle the QFile owns fd once opened; only on failure is it closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
}

QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as Latin-1 instead, which maps every byte to a
    // character.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

bool passesFilter(const QString& fileName, int slot, const std::array<QString, 51>& fileFilters,
                  int filterCount)
{
    // Reaching slot == filterCount accepts, so a filterCount of 0 lets every file pass; otherwise
    // only the one slot given is tested.
    if (slot == filterCount)
        return true;
    if (slot < 0 || slot >= int(fileFilters.size()))
        return false;
    const QString extension = extensionOf(fileName).toUpper();
    const QStringList masks = fileFilters[size_t(slot)].split(u';').mid(0, 25);
    for (const QString& mask : masks) {
        // mask.mid(1) drops the leading "*", so "*.URL" matches the upper-cased extension ".URL":
        // "a.url" passes and "a.txt" does not. At most 25 masks of the slot are tried.
        if (extension == mask.mid(1))
            return true;
    }
    return false;
}

const std::array<QString, 51>& shortcutFileFilters()
{
    static const std::array<QString, 51> filters{QStringLiteral("*.URL")};
    return filters;
}

bool isPlainFileName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'/' || c == u'\\' || c < u' ' || c == u'\x7f'; });
}

QString shortcutFromBytes(const QByteArray& bytes)
{
    const QString text = decoded(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.startsWith(u"URL") || line.startsWith(u"BASEURL")) {
            const QString trimmed = trimmedText(line);
            const qsizetype equals = trimmed.indexOf(u'=');
            return equals < 0 ? trimmed : trimmed.mid(equals + 1);
        }
        start = end + 1;
    }
    return {};
}

Result<QString> readShortcutFile(const QString& path)
{
    // A path not ending in .URL answers an empty address rather than a failure.
    if (extensionOf(path).toUpper().trimmed() != u".URL")
        return QString();
    QFile file;
    if (const QString problem = openRegularFile(file, path); !problem.isEmpty())
        return Failure{QStringLiteral("The shortcut file %1 cannot be read: %2").arg(path, problem)};
    // The bound holds for what is read, whatever size the file claims.
    const QByteArray bytes = file.read(kMaxShortcutFileSize + 1);
    // Reading one byte past the bound tells a file of exactly the bound apart from a larger one.
    if (bytes.size() > kMaxShortcutFileSize)
        return Failure{
            QStringLiteral("The shortcut file %1 is too large to be a shortcut (more than %2 bytes).")
                .arg(path, QString::number(kMaxShortcutFileSize))};
    return shortcutFromBytes(bytes);
}

Result<QString> addressToOpen(const QString& path)
{
    Result<QString> read = readShortcutFile(path);
    // A read failure passes through as it is; only a successful but empty read becomes a failure
    // here.
    if (read && read->trimmed().isEmpty())
        return Failure{QStringLiteral("%1 holds no web address to open.").arg(path)};
    return read;
}

Result<void> writeShortcutFile(const QString& path, const QString& address)
{
    // A line break in the address would write lines of its own choosing into the file.
    if (std::any_of(address.begin(), address.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return Failure{
            QStringLiteral("The address holds control characters; it is not written into a shortcut file.")};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file in place.
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray value = address.toUtf8();
        file.write("[Default]\r\nBASEURL=" + value + "\r\n[InternetShortcut]\r\nURL=" + value + "\r\n");
        if (file.commit())
            return {};
    }
    qCWarning(logFavorites).noquote()
        << "the shortcut file" << path << "could not be written:" << file.errorString();
    return Failure{file.errorString()};
}

} // namespace orvane::favorites
