/*
 * Turns the open tabs into JSON bytes and back, and keeps them in the session file beside the
 * restore-on-start choice held in the settings file. sessionBytes and sessionFromBytes are the two
 * halves of one format: a version, the tabs with each history in Base64, the active position and
 * the clean-end flag. SessionFile::read caps the size and parses; a file that fails is renamed
 * aside through store::tablefile::keepAside, and sessionProblemText puts the resulting report into
 * words for the user. write goes through QSaveFile, so the previous file stays until the new one
 * is committed.
 */
#include "browse/Session.h"

#include "base/Log.h"
#include "store/TableFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

namespace orvane::browse {

using namespace Qt::StringLiterals;

namespace {
// sessionFromBytes refuses a file of any other version whole rather than reading part of it.
constexpr int kVersion = 1;
// A larger file is never read into memory; read treats it as damaged and moves it aside.
constexpr qint64 kMaxSessionFileSize = 64 * 1024 * 1024;
const QString kRestoreKey = QStringLiteral("Session/RestoreLastSession");
} // namespace

QByteArray sessionBytes(const Session& session)
{
    QJsonArray tabs;
    for (const SessionTab& tab : session.tabs)
        tabs.append(QJsonObject{{QStringLiteral("address"), tab.address},
                                {QStringLiteral("history"), QString::fromLatin1(tab.history.toBase64())}});
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), kVersion},
                                     {QStringLiteral("tabs"), tabs},
                                     {QStringLiteral("active"), session.active},
                                     {QStringLiteral("endedCleanly"), session.endedCleanly}})
        .toJson();
}

// Nothing reaches `session` unless the whole document passes. A parse error, another version, a
// "tabs" value that is no array, a tab without an address or an active position out of range all
// leave it as it was.
bool sessionFromBytes(const QByteArray& bytes, Session& session)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError ||
        root.value(QStringLiteral("version")).toInt() != kVersion ||
        !root.value(QStringLiteral("tabs")).isArray())
        return false;
    Session read;
    for (const QJsonValue& value : root.value(QStringLiteral("tabs")).toArray()) {
        const QJsonObject tab = value.toObject();
        const QString address = tab.value(QStringLiteral("address")).toString();
        if (address.isEmpty())
            return false;
        read.tabs.push_back(
            {address, QByteArray::fromBase64(tab.value(QStringLiteral("history")).toString().toLatin1())});
    }
    // A missing "active" reads as -1. With two tabs, -1, 0 and 1 pass, while 2 or -2 reject the
    // file.
    read.active = root.value(QStringLiteral("active")).toInt(-1);
    if (read.active < -1 || read.active >= int(read.tabs.size()))
        return false;
    // A missing flag reads as false, the same as a crash.
    read.endedCleanly = root.value(QStringLiteral("endedCleanly")).toBool();
    session = std::move(read);
    return true;
}

store::OpenReport SessionFile::read(Session& session) const
{
    QFile file(path_);
    // No file is no failure. The report is Created and `session` is left untouched.
    if (!file.exists())
        return store::Opening{store::Opening::Outcome::Created, {}, {}};
    if (file.size() <= kMaxSessionFileSize && file.open(QIODevice::ReadOnly) &&
        sessionFromBytes(file.readAll(), session))
        return store::Opening{};
    // A file that opened and read but held no session leaves QFile without an error, so the user
    // is told the content is foreign. This also covers a file over the size cap, which is never
    // opened.
    const QString unreadable = file.error() == QFile::NoError
                                   ? QStringLiteral("not a session this program wrote")
                                   : file.errorString();
    // The file is closed first, so the rename does not act on a file this object still holds open.
    file.close();
    const QString keptAside = store::tablefile::keepAside(path_);
    qCWarning(logBrowse).noquote() << path_ << "could not be read:" << unreadable
                                   << (keptAside.isEmpty() ? u"- nor moved aside"_s
                                                           : u"- kept aside as "_s + keptAside);
    // An empty path from keepAside means the rename failed. The damaged file stays in place and
    // the caller gets a failure.
    if (keptAside.isEmpty())
        return Failure{unreadable};
    return store::Opening{store::Opening::Outcome::KeptAside, unreadable, keptAside};
}

Result<void> SessionFile::write(const Session& session) const
{
    QSaveFile file(path_);
    // QSaveFile replaces path_ only on a successful commit, so a failed write leaves the last
    // session file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(sessionBytes(session)) >= 0 && file.commit())
        return {};
    qCWarning(logBrowse).noquote() << path_ << "could not be written:" << file.errorString();
    return Failure{
        QStringLiteral("The open tabs could not be saved in %1: %2").arg(path_, file.errorString())};
}

bool readRestoreChoice(const QString& settingsFile)
{
    // Without a settings file, or without the key, the answer is false, meaning the start pages.
    return !settingsFile.isEmpty() &&
           QSettings(settingsFile, QSettings::IniFormat).value(kRestoreKey).toBool();
}

void writeRestoreChoice(const QString& settingsFile, bool restore)
{
    if (!settingsFile.isEmpty())
        QSettings(settingsFile, QSettings::IniFormat).setValue(kRestoreKey, restore);
}

QString sessionProblemText(const store::OpenReport& report, const QString& path)
{
    // A failed report is the one case where the file could not be moved aside; its error carries
    // the read error.
    if (!report)
        return QStringLiteral(
                   "The file of the last session's tabs %1 could not be read (%2) and could not be "
                   "moved aside.")
            .arg(path, report.error());
    if (report->outcome == store::Opening::Outcome::KeptAside)
        return QStringLiteral(
                   "The file of the last session's tabs %1 could not be read (%2). It has been kept "
                   "as %3, and the program starts without it.")
            .arg(path, report->readError, report->keptAsidePath);
    // Opened and Created need no words.
    return {};
}

} // namespace orvane::browse
