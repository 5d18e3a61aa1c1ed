#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "mail/Mailbox.h"
#include "mail/ReceivedMessage.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QToolButton;

namespace orvane::mail::ui {

// The mail window's form: it shows the message read, or the one being written with its attachment list
// and its optional zip archive.
class ComposeForm : public QWidget
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<QString()> chooseAttachment; // a file to send; empty when none was chosen
        std::function<QString()> chooseZipFile;    // where the zip archive goes; empty when none was chosen
        std::function<void(const QString&)> openFile; // the desktop's "open" action
    };
    ComposeForm(const SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);

    void setFrom(const QString& address);
    void setTo(const QString& addresses);
    // One more address in the To box, one ";" between addresses.
    void addTo(const QString& address);
    QString text() const;
    void setText(const QString& text);

    // A new message starts empty: the attachment list too, so that nothing read or sent before goes out
    // again.
    void startNew(const QString& from);
    // While a mailbox is listed, no attachment is added, deleted or saved.
    void lockAttachments();
    // A read is starting: nothing of the message read before stays to be answered or saved.
    void forgetMessageRead();
    void showMessage(const ReceivedMessage& message);
    const ReceivedMessage& messageRead() const { return messageRead_; }
    // A reply goes from the addresses the message read was sent to, to its sender.
    void addressReply();
    void addressForward(bool toSender);

    void focusTo();
    void focusText();
    void focusZipPath();

    // The message as the form holds it.
    Draft draft() const;
    void showRecipients(const QString& to, const QString& cc);

signals:
    void status(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildAttachments();
    QWidget* buildAttachmentButtons();
    void addAttachment();
    void chooseZipPath();
    const ReceivedAttachment* receivedAttachment(const QListWidgetItem* entry) const;
    QString savedAttachment(const QString& name);
    void saveAttachment();
    void openAttachment();

    const SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    ReceivedMessage messageRead_;              // what Reply and Forward answer
    QHash<QString, QString> savedAttachments_; // the message read's attachments saved so far: name → file

    QLineEdit* fromBox_ = nullptr;
    QLineEdit* toBox_ = nullptr;
    QLineEdit* ccBox_ = nullptr;
    QLineEdit* subjectBox_ = nullptr;
    QPlainTextEdit* messageText_ = nullptr;
    QListWidget* attachmentList_ = nullptr;
    QToolButton* addAttachmentButton_ = nullptr;
    QToolButton* deleteAttachmentButton_ = nullptr;
    QToolButton* saveAttachmentButton_ = nullptr;
    QCheckBox* zipBox_ = nullptr;
    QLineEdit* zipPathBox_ = nullptr;
};

} // namespace orvane::mail::ui
