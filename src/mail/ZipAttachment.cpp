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
Result<void> addFile(zip_t* archive, const QString& path)
{
    if (const QString problem = attachmentProblem(path); !problem.isEmpty())
        return Failure{problem};
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &sourceError);
    if (source == nullptr) {
        const Failure failure{
            QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_error_strerror(&sourceError)))};
        zip_error_fini(&sourceError);
        return failure;
    }
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Failure{QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(archive)))};
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    return {};
}

} // namespace

// libzip writes the archive under a temporary name beside the target and renames it over the target when
// it closes, so a failure anywhere leaves no half archive, and an archive already there stays as it was.
Result<ZipOutcome> createZipAttachment(const QString& zipPath, const QStringList& files)
{
    if (!folderExists(zipPath))
        return ZipOutcome::MissingFolder;
    if (files.isEmpty())
        return Failure{QStringLiteral("There are no files to put into %1.").arg(zipPath)};
    int openCode = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openCode);
    if (archive == nullptr)
        return Failure{QStringLiteral("%1: %2").arg(zipPath, openError(openCode))};
    for (const QString& file : files) {
        if (Result<void> added = addFile(archive, file); !added) {
            zip_discard(archive);
            return Failure{added.error()};
        }
    }
    if (zip_close(archive) != 0) {
        const Failure failure{
            QStringLiteral("%1: %2").arg(zipPath, QString::fromUtf8(zip_strerror(archive)))};
        zip_discard(archive);
        return failure;
    }
    return ZipOutcome::Written;
}

QString zipBoxPath(const QString& chosen)
{
    return chosen + QStringLiteral(".zip");
}

} // namespace orvane::mail
