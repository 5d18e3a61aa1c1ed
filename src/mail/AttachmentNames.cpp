/*
 * Saves the parts of a received message that carry a given attachment name. saveAttachments turns
 * the name into a file name with safeAttachmentName and creates the folder. For each part with
 * exactly that name, it picks an unused name with freeNameIn and writes the part through
 * writeNewFile, stopping at the first write error.
 */
#include "mail/AttachmentNames.h"

#include "mail/ReceivedMessage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace orvane::mail {

namespace {

bool isControlOrFormat(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

bool takenIn(const QDir& folder, const QString& name)
{
    const QFileInfo file(folder.filePath(name));
    // isSymLink also counts a link whose target is missing, which exists() misses because it
    // follows the link.
    return file.exists() || file.isSymLink();
}

// Writes a new file; an existing one, or a link in its place, is refused rather than written through.
QString writeNewFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // NewOnly makes the open fail when anything already exists at the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    // A short write or a failed flush removes the partial file and returns the error.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.remove();
        return error;
    }
    return {};
}

} // namespace

QString safeAttachmentName(const QString& fromMessage)
{
    // A single control or format character rejects the whole name.
    if (std::any_of(fromMessage.cbegin(), fromMessage.cend(), isControlOrFormat))
        return {};
    // For "a/b\c.txt" the last slash of either kind ends the folder part, giving "c.txt"; with no
    // slash both searches return -1 and the whole name is kept.
    const qsizetype folderEnd = std::max(fromMessage.lastIndexOf(u'/'), fromMessage.lastIndexOf(u'\\'));
    QString name = fromMessage.mid(folderEnd + 1);
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return {};
    // "plan.pdf. " would hide its real ending, and a name of blanks alone shows as nothing.
    while (name.endsWith(u' ') || name.endsWith(u'.'))
        name.chop(1);
    return name;
}

QString freeNameIn(const QDir& folder, const QString& name)
{
    if (!takenIn(folder, name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only a dot after the first character splits the name: "a.b.txt" gives "a.b (2).txt", and
    // ".profile" gives ".profile (2)".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem, QString::number(number), extension);
        if (!takenIn(folder, candidate))
            return candidate;
    }
}

SavedAttachments saveAttachments(const ReceivedMessage& message, const QString& name, const QString& folder)
{
    SavedAttachments saved;
    const QString fileName = safeAttachmentName(name);
    if (fileName.isEmpty()) {
        saved.error =
            QStringLiteral("The attachment's name cannot be used as a file name, so it was not saved.");
        return saved;
    }
    const QDir dir(folder);
    // If the folder cannot be made, that shows up as the write's error.
    dir.mkpath(QStringLiteral("."));
    for (const ReceivedAttachment& attachment : message.attachments) {
        if (attachment.name != name)
            continue;
        // A free name is chosen for each part, so a second part named "x.pdf" becomes "x.pdf
        // (2)"-style "x (2).pdf". A file created between the check and the write is caught by
        // NewOnly.
        const QString path = dir.filePath(freeNameIn(dir, fileName));
        saved.error = writeNewFile(path, attachment.bytes);
        if (!saved.error.isEmpty())
            return saved;
        saved.paths << path;
    }
    return saved;
}

} // namespace orvane::mail
