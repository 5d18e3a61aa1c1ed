#pragma once

#include "mail/ReceivedMessage.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace orvane::mail {

// The mail window's message list: the date, the sender and the subject of each message listed, in the
// order listed. Each row carries its message's id (IdRole), so a command on a row reaches that message
// and no other; the rows a mailbox shows around its messages (a row of titles, an empty last row) carry
// none.
class MessageList : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // No row at all.
    void clear();
    // A new list, with no message yet: the titles as its first row when there are any, and an empty last
    // row when asked for.
    void start(const QStringList& titles, bool blankLastRow);
    // The message goes after those listed, before the empty last row; a cleared list takes none.
    void append(const MessageHeader& header);

    int messageCount() const { return int(messages_.size()); }
    // The row of the first message listed; an invalid index when there is none.
    QModelIndex firstMessage() const;

private:
    int titleRows() const { return titles_.isEmpty() ? 0 : 1; }
    const MessageHeader* messageAt(int row) const;

    bool started_ = false;
    QStringList titles_;
    bool blankLastRow_ = false;
    std::vector<MessageHeader> messages_;
};

} // namespace orvane::mail
