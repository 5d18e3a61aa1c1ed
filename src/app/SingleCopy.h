#pragma once

#include <QDeadlineTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace orvane::app {

// One running copy per working folder: the lock file in the folder decides which copy runs there. A later
// start (a shortcut opened from a file manager, say) hands what it was asked to open to the copy that holds
// the lock and ends, however long that copy takes to answer, so two copies never keep and write the same
// tables.
class SingleCopy : public QObject
{
    Q_OBJECT
public:
    // The local socket of the copy running in `workingFolder`; it is this user's alone.
    static QString socketName(const QString& workingFolder);
    // The lock file of the copy running in `workingFolder`.
    static QString lockFileName(const QString& workingFolder);

    SingleCopy(QString name, const QString& lockFile, QObject* parent = nullptr);

    // True when this start holds the working folder and runs. Otherwise another copy holds it: `arguments`
    // go to that copy (waited for until `patience` ends) and this start ends.
    bool claim(const QStringList& arguments, int patienceMs = 30'000);
    // Takes what later starts hand over; false when the name cannot be taken. A socket left by a copy that
    // ended is replaced; a live one never is.
    bool listen();

signals:
    void argumentsArrived(const QStringList& arguments);

private:
    bool handToRunningCopy(const QStringList& arguments, const QDeadlineTimer& deadline) const;
    bool socketIsStale() const;
    void take();

    QString name_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace orvane::app
