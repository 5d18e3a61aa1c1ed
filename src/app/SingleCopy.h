#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace orvane::app {

// One running copy per working folder: a second start (a shortcut opened from a file manager, say) hands
// what it was asked to open to the copy already running and ends, so two copies never keep and write the
// same tables.
class SingleCopy : public QObject
{
    Q_OBJECT
public:
    // The local socket of the copy running in `workingFolder`; it is this user's alone.
    static QString socketName(const QString& workingFolder);

    explicit SingleCopy(QString name, QObject* parent = nullptr);

    // Hands `arguments` to the copy running under the name; false when none answers (this one runs then).
    bool handToRunningCopy(const QStringList& arguments) const;
    // Takes what later starts hand over; false when the name cannot be taken.
    bool listen();

signals:
    void argumentsArrived(const QStringList& arguments);

private:
    void take();

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace orvane::app
