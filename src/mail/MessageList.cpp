/*
 * A table model over the listed headers, with an optional row of titles before them and an
 * optional empty row after them. start resets the model for a new listing, append inserts each
 * header before the empty row, and clear empties it. Until start is called the model has no rows;
 * a row maps to a message by subtracting the title row.
 */
#include "mail/MessageList.h"

#include <array>

namespace orvane::mail {

namespace {
constexpr int kColumns = 3; // date, sender, subject
}

int MessageList::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !started_)
        return 0;
    // With titles, three messages and an empty last row this gives 1 + 3 + 1 = 5 rows; three POP3
    // messages with no titles give 4.
    return titleRows() + messageCount() + (blankLastRow_ ? 1 : 0);
}

int MessageList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

const MessageHeader* MessageList::messageAt(int row) const
{
    const int position = row - titleRows();
    // Title rows and the empty last row fall outside 0 to messageCount, so they give null.
    return position >= 0 && position < messageCount() ? &messages_[size_t(position)] : nullptr;
}

QVariant MessageList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MessageHeader* message = messageAt(index.row());
    if (role == IdRole)
        return message != nullptr ? QVariant(message->id) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // checkIndex has already kept the column within 0 to 2, which matches the three-element array.
    if (message != nullptr)
        return std::array{message->date, message->sender, message->subject}[size_t(index.column())];
    if (index.row() < titleRows())
        return titles_.value(index.column());
    return {};
}

void MessageList::clear()
{
    beginResetModel();
    started_ = false;
    titles_.clear();
    blankLastRow_ = false;
    messages_.clear();
    endResetModel();
}

void MessageList::start(const QStringList& titles, bool blankLastRow)
{
    beginResetModel();
    started_ = true;
    titles_ = titles;
    blankLastRow_ = blankLastRow;
    messages_.clear();
    endResetModel();
}

void MessageList::append(const MessageHeader& header)
{
    if (!started_) // the list was cleared while its mailbox was still listing
        return;
    // With titles and two messages, the new message goes into row 3 and pushes the empty last row
    // to 4.
    const int row = titleRows() + messageCount();
    beginInsertRows({}, row, row);
    messages_.push_back(header);
    endInsertRows();
}

QModelIndex MessageList::firstMessage() const
{
    return messages_.empty() ? QModelIndex() : index(titleRows(), 0);
}

} // namespace orvane::mail
