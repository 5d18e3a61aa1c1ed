#include "mail/ZipAttachment.h"

#include "mail/OutgoingMail.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace orvane::mail {

namespace {

QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

bool folderExists(const QString& zipPath)
{
    const qsizetype slash = zipPath.lastIndexOf(u'/');
    if (slash < 0)
        return true;
    return QFileInfo(slash == 0 ? QStringLiteral("/") : zipPath.left(slash)).isDir();
}

// Two files of one name would make entries the archive cannot tell apart; libzip refuses the second.
bool addFile(zip_t* archive, const QString& path, QString& error)
{
    error = attachmentProblem(path);
    if (!error.isEmpty())
        return false;
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &sourceError);
    if (source == nullptr) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_error_strerror(&sourceError)));
        zip_error_fini(&sourceError);
        return false;
    }
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    return true;
}

} // namespace

// libzip writes the archive under a temporary name beside the target and renames it over the target when
// it closes, so a failure anywhere leaves no half archive, and an archive already there stays as it was.
ZipOutcome createZipAttachment(const QString& zipPath, const QStringList& files, QString& error)
{
    error.clear();
    if (!folderExists(zipPath))
        return ZipOutcome::MissingFolder;
    if (files.isEmpty()) {
        error = QStringLiteral("There are no files to put into %1.").arg(zipPath);
        return ZipOutcome::Failed;
    }
    int openCode = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openCode);
    if (archive == nullptr) {
        error = QStringLiteral("%1: %2").arg(zipPath, openError(openCode));
        return ZipOutcome::Failed;
    }
    for (const QString& file : files) {
        if (!addFile(archive, file, error)) {
            zip_discard(archive);
            return ZipOutcome::Failed;
        }
    }
    if (zip_close(archive) != 0) {
        error = QStringLiteral("%1: %2").arg(zipPath, QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        return ZipOutcome::Failed;
    }
    return ZipOutcome::Written;
}

QString zipBoxPath(const QString& chosen)
{
    return chosen + QStringLiteral(".zip");
}

} // namespace orvane::mail
