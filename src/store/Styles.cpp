/*
 * Lists the readable style files in a folder, and copies the style files bundled under the
 * resource path :/styles into it.
 */
#include "store/Styles.h"

#include <QDir>
#include <QFile>

namespace orvane::store {

QStringList availableStyles(const QString& stylesFolder)
{
    return QDir(stylesFolder)
        .entryList({QStringLiteral("*.style")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

QStringList installBundledStyles(const QString& stylesFolder)
{
    QStringList failed;
    const QDir bundled(QStringLiteral(":/styles"));
    for (const QString& name : bundled.entryList(QDir::Files)) {
        const QString target = QDir(stylesFolder).filePath(name);
        // A file already there, the user's or an earlier copy, is kept.
        if (QFile::exists(target))
            continue;
        if (!QFile::copy(bundled.filePath(name), target))
            failed << name;
        else
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return failed;
}

} // namespace orvane::store
