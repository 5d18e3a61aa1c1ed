#pragma once

#include <QWidget>

class QModelIndex;
class QTableView;

namespace orvane {
struct SharedState;
}
namespace orvane::mail {
class MessageList;
}

namespace orvane::mail::ui {

// The left side of the mail window: the message list, and the View and Delete buttons under it. A row asks
// for its own message by id; a row that stands for no message asks for nothing.
class MessagePane : public QWidget
{
    Q_OBJECT
public:
    explicit MessagePane(MessageList& messages, QWidget* parent = nullptr);

    // Selects the row and reads its message.
    void readRow(const QModelIndex& row);
    // The list's text in the colour of the running style.
    void applyStyleColors();
    QWidget* list() const;

signals:
    void readAsked(const QString& id);
    void removeAsked(const QString& id);
    void viewAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askToRead(const QModelIndex& row);
    void askToRemove();

    QTableView* grid_ = nullptr;
};

} // namespace orvane::mail::ui
