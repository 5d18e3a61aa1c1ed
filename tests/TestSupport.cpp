/*
 * Test helpers: a prompter answering from a queue, whole-file reading and writing, a direct SQLite
 * runner, a user profile laid out on disk, and a process stopper.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace orvane::test {

bool ScriptedPrompter::askYesNo(const QString& question)
{
    questions << question;
    // An empty script answers yes, after the question is still recorded.
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text comes only from sqlite3_exec's error message, which stays null when the SQL ran,
    // giving an empty string.
    const QString text = QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_close(db);
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A write shorter than the bytes counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

UserProfile makeUserProfile(const QString& root, const QStringList& favoriteFolders)
{
    // For root "/tmp/x", Favorites is "/tmp/x/home/ann/Favorites" and the users folder
    // "/tmp/x/home/".
    const QString users = root + QStringLiteral("/home/");
    UserProfile profile{users + QStringLiteral("ann/Favorites"),
                        users + QStringLiteral("ann/App"),
                        {QStringLiteral("/"), users}};
    QDir().mkpath(profile.favorites);
    QDir().mkpath(profile.workingFolder);
    for (const QString& folder : favoriteFolders)
        QDir().mkpath(profile.favorites + u'/' + folder);
    return profile;
}

void stopProcess(QProcess& process, int patienceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Terminate first, kill only on timeout, each waiting up to patienceMs, so at most twice that
    // in all.
    process.terminate();
    if (!process.waitForFinished(patienceMs)) {
        process.kill();
        process.waitForFinished(patienceMs);
    }
}

} // namespace orvane::test
