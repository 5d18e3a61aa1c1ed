#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane::browse {

// The open tabs as the next start may bring them back.
struct SessionTab
{
    QString address;
    QByteArray history; // the engine's own back and forward list, as it saved it; may be empty
    bool operator==(const SessionTab&) const = default;
};

struct Session
{
    std::vector<SessionTab> tabs; // in the order of the tab bar
    int active = -1;              // position of the active tab, -1 when none is open
    bool endedCleanly = false;    // written at an orderly end; a crash leaves the file of the last change
    bool operator==(const Session&) const = default;
};

QByteArray sessionBytes(const Session& session);
// The session a file holds; false when the bytes are no session this program wrote.
bool sessionFromBytes(const QByteArray& bytes, Session& session);

// "Session.json" in the working folder, always written whole through a new file and a rename.
class SessionFile
{
public:
    static constexpr const char* kFileName = "Session.json";

    explicit SessionFile(QString path) : path_(std::move(path)) {}

    // Opened: `session` holds the last one; Created: there was none. KeptAside: the file was damaged and
    // has been renamed out of the way (a failure when that was not possible).
    store::OpenReport read(Session& session) const;
    Result<void> write(const Session& session) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// The Options window's "On start:" choice (restore the last session, or open the start pages), kept in the
// program's settings file; without one it is the start pages.
bool readRestoreChoice(const QString& settingsFile);
void writeRestoreChoice(const QString& settingsFile, bool restore);

// What the user is told about a session file that could not be read; empty when all went well.
QString sessionProblemText(const store::OpenReport& report, const QString& path);

} // namespace orvane::browse
