#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace orvane::mail {

struct ReceivedMessage;

// The file name under which an attachment named by a message may be saved: the last component of the name
// (folders, in either slash form, are dropped), with blanks and dots removed at the end. Empty, meaning
// "do not save", when nothing usable is left, when the name is "." or "..", or when it holds a control
// character.
QString safeAttachmentName(const QString& fromMessage);

// `name` when no file of that name is in `folder`, else the first free "stem (2).ext", "stem (3).ext", ...
QString freeNameIn(const QDir& folder, const QString& name);

struct SavedAttachments
{
    QStringList paths; // the files written, in the order of the parts
    QString error;     // empty when every matching part was saved
};

// Saves every attached file of `message` whose name is exactly `name` into `folder`, each under a free
// name, so a second attachment of the same name or a file already there is never overwritten.
SavedAttachments saveAttachments(const ReceivedMessage& message, const QString& name, const QString& folder);

} // namespace orvane::mail
