#include "mail/ui/ComposeForm.h"

#include "base/ui/Forms.h"
#include "base/ui/ToolButton.h"
#include "mail/AttachmentNames.h"
#include "mail/Contacts.h"
#include "mail/ZipAttachment.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::mail::ui {

namespace {
// What an attachment entry stands for, whatever its text says: a part of the message read (its position
// there), or a file the user listed (its path).
constexpr int kReceivedPartRole = Qt::UserRole;
constexpr int kLocalFileRole = Qt::UserRole + 1;
} // namespace

ComposeForm::ComposeForm(const SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter), hooks_(std::move(hooks))
{
    auto* boxes = new QGridLayout(this);
    fromBox_ = widgets::labelledBox(boxes, "From EMail:", "FromBox", 0);
    toBox_ = widgets::labelledBox(boxes, "To EMail:", "ToBox", 1);
    ccBox_ = widgets::labelledBox(boxes, "CC:", "CcBox", 2);
    subjectBox_ = widgets::labelledBox(boxes, "Subject:", "SubjectBox", 3);
    messageText_ = new QPlainTextEdit;
    messageText_->setObjectName(QStringLiteral("MessageText"));
    messageText_->setTabChangesFocus(true);
    boxes->addWidget(widgets::captionFor(messageText_, "Message:"), 4, 0, Qt::AlignTop);
    boxes->addWidget(messageText_, 4, 1);
    boxes->setRowStretch(4, 1);
    boxes->addWidget(buildAttachments(), 5, 0, 1, 2);
}

QWidget* ComposeForm::buildAttachments()
{
    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    attachmentList_ = new QListWidget;
    attachmentList_->setObjectName(QStringLiteral("AttachmentList"));
    attachmentList_->setMaximumHeight(110);
    grid->addWidget(widgets::captionFor(attachmentList_, "Attachments:"), 0, 0, Qt::AlignTop);
    grid->addWidget(attachmentList_, 0, 1);
    grid->addWidget(buildAttachmentButtons(), 0, 2);

    zipBox_ = new QCheckBox(QStringLiteral("Zip Files on List in Zip File Below:"));
    zipBox_->setObjectName(QStringLiteral("ZipBox"));
    zipBox_->setToolTip(QStringLiteral("Create Zip File for above attachments"));
    grid->addWidget(zipBox_, 1, 1);
    zipPathBox_ = new QLineEdit;
    zipPathBox_->setObjectName(QStringLiteral("ZipPathBox"));
    zipPathBox_->setToolTip(
        QStringLiteral("Double Click to Locate Folder and Enter Name of Zip File to Send."));
    zipPathBox_->installEventFilter(this);
    grid->addWidget(widgets::captionFor(zipPathBox_, "Zip File Attachment:"), 2, 0);
    grid->addWidget(zipPathBox_, 2, 1);
    return area;
}

// Add, Delete and Save beside the list, disabled until a message is written or read.
QWidget* ComposeForm::buildAttachmentButtons()
{
    auto* buttons = new QVBoxLayout;
    auto* buttonArea = new QWidget;
    buttonArea->setLayout(buttons);
    addAttachmentButton_ = widgets::toolButton(buttonArea, "AttachBtn", "Add", "Add attachment");
    deleteAttachmentButton_ =
        widgets::toolButton(buttonArea, "DellAttBtn", "Delete", "Delete attachment from list");
    saveAttachmentButton_ = widgets::toolButton(buttonArea, "SaveAttBtn", "Save",
                                                "Save the attachment in the attachments folder");
    for (QToolButton* b : {addAttachmentButton_, deleteAttachmentButton_, saveAttachmentButton_}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(addAttachmentButton_, &QToolButton::clicked, this, [this] { addAttachment(); });
    connect(deleteAttachmentButton_, &QToolButton::clicked, this,
            [this] { delete attachmentList_->currentItem(); });
    connect(saveAttachmentButton_, &QToolButton::clicked, this, [this] { saveAttachment(); });
    connect(attachmentList_, &QListWidget::itemDoubleClicked, this, [this] { openAttachment(); });
    return buttonArea;
}

// Double-clicking the zip box opens the dialog that names the archive.
bool ComposeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == zipPathBox_ && event->type() == QEvent::MouseButtonDblClick) {
        chooseZipPath();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ComposeForm::setFrom(const QString& address)
{
    fromBox_->setText(address);
}

void ComposeForm::setTo(const QString& addresses)
{
    toBox_->setText(addresses);
}

void ComposeForm::addTo(const QString& address)
{
    toBox_->setText(appendAddress(toBox_->text(), address));
}

QString ComposeForm::text() const
{
    return messageText_->toPlainText();
}

void ComposeForm::setText(const QString& text)
{
    messageText_->setPlainText(text);
}

void ComposeForm::startNew(const QString& from)
{
    addAttachmentButton_->setEnabled(true);
    deleteAttachmentButton_->setEnabled(true);
    fromBox_->setText(from);
    for (QLineEdit* box : {toBox_, ccBox_, subjectBox_})
        box->clear();
    messageText_->clear();
    attachmentList_->clear();
    toBox_->setFocus();
}

void ComposeForm::lockAttachments()
{
    for (QToolButton* b : {addAttachmentButton_, deleteAttachmentButton_, saveAttachmentButton_})
        b->setEnabled(false);
}

// The list goes with the message it belonged to: no entry outlives the message it came from.
void ComposeForm::forgetMessageRead()
{
    messageRead_ = {};
    attachmentList_->clear();
    savedAttachments_.clear();
    saveAttachmentButton_->setEnabled(false);
}

void ComposeForm::showMessage(const ReceivedMessage& message)
{
    messageRead_ = message;
    messageText_->setPlainText(message.text);
    ccBox_->setText(message.copies.join(u';'));
    attachmentList_->clear();
    for (size_t part = 0; part < message.attachments.size(); ++part) {
        auto* entry = new QListWidgetItem(message.attachments[part].name, attachmentList_);
        entry->setData(kReceivedPartRole, int(part));
    }
    saveAttachmentButton_->setEnabled(!message.attachments.empty());
    fromBox_->setText(message.sender);
    toBox_->setText(message.recipients.join(u';'));
    subjectBox_->setText(message.subject);
}

void ComposeForm::addressReply()
{
    fromBox_->setText(messageRead_.recipients.join(u';'));
    toBox_->setText(messageRead_.sender);
}

void ComposeForm::addressForward(bool toSender)
{
    toBox_->setText(toSender ? messageRead_.sender : QString());
}

void ComposeForm::focusTo()
{
    toBox_->setFocus();
}

void ComposeForm::focusText()
{
    messageText_->setFocus();
}

void ComposeForm::focusZipPath()
{
    zipPathBox_->setFocus();
}

void ComposeForm::addAttachment()
{
    const QString path = hooks_.chooseAttachment();
    if (path.isEmpty())
        return;
    auto* entry = new QListWidgetItem(QFileInfo(path).absoluteFilePath(), attachmentList_);
    entry->setData(kLocalFileRole, entry->text());
}

void ComposeForm::chooseZipPath()
{
    const QString chosen = hooks_.chooseZipFile();
    if (!chosen.isEmpty())
        zipPathBox_->setText(zipBoxPath(chosen));
}

// The attachment of the message read that a listed entry stands for; null for a file the user listed.
const ReceivedAttachment* ComposeForm::receivedAttachment(const QListWidgetItem* entry) const
{
    bool isPart = false;
    const int part = entry->data(kReceivedPartRole).toInt(&isPart);
    return isPart && part >= 0 && size_t(part) < messageRead_.attachments.size()
               ? &messageRead_.attachments[size_t(part)]
               : nullptr;
}

// The attachments of the message read that are still listed go on with a reply or a forward. Only files
// the user listed are read from disk, whatever a received name says.
Draft ComposeForm::draft() const
{
    Draft draft{{fromBox_->text(),
                 toBox_->text(),
                 ccBox_->text(),
                 subjectBox_->text(),
                 messageLines(messageText_->toPlainText()),
                 {},
                 {}},
                zipBox_->isChecked() ? std::optional(zipPathBox_->text()) : std::nullopt};
    for (int i = 0; i < attachmentList_->count(); ++i) {
        const QListWidgetItem* entry = attachmentList_->item(i);
        if (const ReceivedAttachment* carried = receivedAttachment(entry))
            draft.mail.carriedAttachments.push_back(*carried);
        else if (const QVariant path = entry->data(kLocalFileRole); path.isValid())
            draft.mail.attachmentPaths << path.toString();
    }
    return draft;
}

// A box keeps its cursor and its undo steps while its text stays as it was.
void ComposeForm::showRecipients(const QString& to, const QString& cc)
{
    for (const auto& [box, text] : {std::pair{toBox_, to}, std::pair{ccBox_, cc}})
        if (box->text() != text)
            box->setText(text);
}

// Saves the message read's attachments of that name (once each while the message is shown); answers the
// first file written, or an empty text after telling the user why nothing was.
QString ComposeForm::savedAttachment(const QString& name)
{
    if (const auto known = savedAttachments_.constFind(name); known != savedAttachments_.cend())
        return *known;
    const SavedAttachments saved = saveAttachments(messageRead_, name, state_.folders.attachmentsFolder);
    if (!saved.error.isEmpty())
        prompter_.warn(saved.error);
    if (saved.paths.isEmpty())
        return {};
    emit status(QStringLiteral("Saved in ") + saved.paths.join(QStringLiteral(", ")));
    savedAttachments_.insert(name, saved.paths.first());
    return saved.paths.first();
}

void ComposeForm::saveAttachment()
{
    const QListWidgetItem* item = attachmentList_->currentItem();
    if (item != nullptr && receivedAttachment(item) != nullptr)
        savedAttachment(item->text());
}

// A listed file to send is opened where it is; a received attachment is saved first and opened from there.
void ComposeForm::openAttachment()
{
    const QListWidgetItem* item = attachmentList_->currentItem();
    if (item == nullptr)
        return;
    // A received name may hold folders of its own: it is never taken for a path here.
    const QString path = receivedAttachment(item) != nullptr ? savedAttachment(item->text())
                                                             : item->data(kLocalFileRole).toString();
    if (!path.isEmpty())
        hooks_.openFile(path);
}

} // namespace orvane::mail::ui
