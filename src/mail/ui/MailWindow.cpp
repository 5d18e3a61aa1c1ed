#include "mail/ui/MailWindow.h"

#include "base/ui/ElidedLabel.h"
#include "base/ui/Forms.h"
#include "base/ui/GridColors.h"
#include "base/ui/ToolButton.h"
#include "mail/AttachmentNames.h"
#include "mail/Contacts.h"
#include "mail/OutgoingMail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace orvane::mail::ui {

namespace {

// What an attachment entry stands for, whatever its text says: a part of the message read (its position
// there), or a file the user listed (its path).
constexpr int kReceivedPartRole = Qt::UserRole;
constexpr int kLocalFileRole = Qt::UserRole + 1;

constexpr char kZipFolderMissing[] =
    "Could Not Create Zip File - Invalid Folder Location - Double Click to Locate";

// A control without a caption, named for code and for screen readers.
template <typename Control> Control* named(Control* control, const char* name, const char* accessibleName)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(QString::fromLatin1(accessibleName));
    return control;
}

} // namespace

MailWindow::MailWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                       ActiveMailAccount& active, store::Table& accountTable, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), cipher_(cipher),
      hooks_(std::move(hooks)), active_(active), accounts_(state, cipher, active, accountTable)
{
    setObjectName(QStringLiteral("MailWindow"));
    setWindowTitle(QStringLiteral("EMail"));
    resize(1100, 640);
    // A smaller screen gets a window that fits it.
    if (const QScreen* shownOn = screen())
        resize(size().boundedTo(shownOn->availableSize()));
    mailbox_ = std::make_unique<Pop3Worker>();
    connectMailbox();
    auto* panes = new QSplitter;
    panes->addWidget(buildMessageList());
    panes->addWidget(buildForm());
    panes->setStretchFactor(1, 1);
    panes->setSizes({500, 600});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildToolBar());
    column->addWidget(panes, 1);
    column->addWidget(buildStatusRow());
}

MailWindow::~MailWindow()
{
    // A send still in progress ends within libcurl's time limits; the window must outlive it.
    if (sendThread_ != nullptr)
        sendThread_->wait();
}

// The mailbox: message k in row k - 1, and an empty last row.
QWidget* MailWindow::buildMessageList()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    messageGrid_ = named(new QTableWidget(0, 3), "MessageGrid", "Messages");
    messageGrid_->horizontalHeader()->hide();
    messageGrid_->verticalHeader()->hide();
    messageGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    messageGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    messageGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    messageGrid_->setColumnWidth(0, 150);
    messageGrid_->setColumnWidth(1, 170);
    messageGrid_->setColumnWidth(2, 160);
    messageGrid_->installEventFilter(this);
    connect(messageGrid_, &QTableWidget::cellClicked, this, [this](int row) { readRow(row); });
    column->addWidget(messageGrid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* buttonArea = new QWidget;
    buttonArea->setLayout(buttons);
    QToolButton* view = widgets::toolButton(buttonArea, "ViewBtn", "View", "Show the message as a web page");
    QToolButton* remove =
        widgets::toolButton(buttonArea, "DellMsgBtn", "Delete", "Delete the message on the server");
    // Two buttons read "Delete"; a screen reader tells this one by what it deletes.
    remove->setAccessibleName(QStringLiteral("Delete Message"));
    connect(view, &QToolButton::clicked, this, [this] { viewAsPage(); });
    connect(remove, &QToolButton::clicked, this, [this] { deleteMessage(); });
    buttons->addWidget(view);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    column->addWidget(buttonArea);
    return area;
}

QWidget* MailWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    accountList_ = named(new QComboBox, "AccountList", "Account");
    accountList_->setMinimumWidth(180);
    // However long an account's name, the list does not widen the window.
    accountList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addWidget(accountList_);
    connect(accountList_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (fillingAccounts_)
            return;
        accounts_.selectAccount(name);
        fromBox_->setText(state_.options.fromAddress);
    });
    connect(accountList_, &QComboBox::activated, this, [this] {
        leaveGmail();
        setStatus(QStringLiteral("Account: ") + accountList_->currentText() + QStringLiteral(" Selected."));
    });
    const auto button = [&](const char* name, const char* caption, const char* hint, auto handler) {
        QToolButton* b = widgets::toolButton(bar, name, caption, hint);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    button("ReceiveBtn", "Receive", "Receive EMail for Address on left", [this] { receiveMail(); });
    sendButton_ = button("SendBtn", "New", "Create New EMail", [this] { sendClicked(); });
    button("ReplyBtn", "Reply", "Reply to current EMail", [this] { replyClicked(); });
    button("ForwardBtn", "Forward", "Forward current EMail", [this] { forwardClicked(); });
    button("SetUpBtn", "SetUp", "Configure EMail Service to Use", [this] {
        hooks_.showSetup();
        accounts_.close();
        loadAccountList();
    });
    gmailButton_ = button("GMailBtn", "GMail", "Use your GMail Account to Send and Receive EMail.",
                          [this] { chooseGmailAccount(); });
    button("ContactBtn", "Contacts", "Contact's EMail Addresses", [this] { hooks_.showContacts(); });
    button("HelpBtn", "Help", "", [this] { hooks_.showHelp(); });
    return bar;
}

QWidget* MailWindow::buildForm()
{
    form_ = new QWidget;
    auto* boxes = new QGridLayout(form_);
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
    return form_;
}

QWidget* MailWindow::buildAttachments()
{
    auto* area = new QWidget;
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    attachmentList_ = new QListWidget;
    attachmentList_->setObjectName(QStringLiteral("AttachmentList"));
    attachmentList_->setMaximumHeight(110);
    grid->addWidget(widgets::captionFor(attachmentList_, "Attachments:"), 0, 0, Qt::AlignTop);
    grid->addWidget(attachmentList_, 0, 1);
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
    connect(deleteAttachmentButton_, &QToolButton::clicked, this, [this] { deleteAttachment(); });
    connect(saveAttachmentButton_, &QToolButton::clicked, this, [this] { saveAttachment(); });
    connect(attachmentList_, &QListWidget::itemDoubleClicked, this, [this] { openAttachment(); });
    grid->addWidget(buttonArea, 0, 2);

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

QWidget* MailWindow::buildStatusRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 2, 6, 2);
    modeLabel_ = named(new QLabel, "ModeLabel", "Mode");
    dateLabel_ = named(new QLabel, "DateLabel", "Date");
    busyIndicator_ = named(new QProgressBar, "BusyIndicator", "Busy");
    busyIndicator_->setRange(0, 0);
    busyIndicator_->setMaximumWidth(120);
    busyIndicator_->hide();
    // A status may name every file saved: it is cut to the line, whole in its tool tip.
    statusLabel_ = named(new widgets::ElidedLabel, "StatusLabel", "Status");
    for (QLabel* result : {modeLabel_, dateLabel_, static_cast<QLabel*>(statusLabel_)})
        widgets::readOutText(*result);
    line->addWidget(modeLabel_);
    line->addWidget(dateLabel_);
    line->addWidget(busyIndicator_);
    stopButton_ = widgets::toolButton(row, "StopBtn", "Stop", "Stop listing the messages");
    stopButton_->hide();
    connect(stopButton_, &QToolButton::clicked, this, [this] { mailbox_->cancelReceive(); });
    line->addWidget(stopButton_);
    line->addWidget(statusLabel_, 1);
    return row;
}

void MailWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    loadAccountList();
    if (state_.options.autoFillTo)
        toBox_->setText(autoFilledTo(state_.options.toAddresses));
    widgets::applyStyleGridColors(*messageGrid_);
    showGmailButton();
}

void MailWindow::closeEvent(QCloseEvent* event)
{
    if (!accounts_.close())
        prompter_.warn(accounts_.table.lastError());
    QDialog::closeEvent(event);
}

// Double-clicking the zip box opens the dialog that names the archive; the Delete key in the message list
// deletes the message.
bool MailWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == zipPathBox_ && event->type() == QEvent::MouseButtonDblClick) {
        chooseZipPath();
        return true;
    }
    if (watched == messageGrid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteMessage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MailWindow::loadAccountList()
{
    fillingAccounts_ = true;
    if (const std::optional<QStringList> names = accounts_.load()) {
        accountList_->clear();
        accountList_->addItems(*names);
        fromBox_->setText(state_.options.fromAddress);
    }
    fillingAccounts_ = false;
    if (!accounts_.lastError().isEmpty())
        setStatus(accounts_.lastError());
}

void MailWindow::showModes()
{
    sendButton_->setText(modes_.sendCaption());
    sendButton_->setAccessibleName(modes_.sendCaption());
    sendButton_->setToolTip(modes_.sendCaption() == QLatin1String("New") ? QStringLiteral("Create New EMail")
                                                                         : QStringLiteral("Send EMail"));
    modeLabel_->setText(modes_.modeText());
}

void MailWindow::sendClicked()
{
    if (isSending())
        return;
    switch (modes_.sendAction()) {
    case MailModes::SendAction::StartNew:
        startNewMessage();
        break;
    case MailModes::SendAction::Send:
        if (usingGmail_)
            sendThroughGmail();
        else if (clearLoginAllowed(MailProtocol::Smtp))
            startSending();
        break;
    case MailModes::SendAction::BackToReading:
        backToReading();
        break;
    }
}

// A new message starts empty: the attachment list too, so that nothing read or sent before goes out again.
void MailWindow::startNewMessage()
{
    modes_.startNew();
    showModes();
    addAttachmentButton_->setEnabled(true);
    deleteAttachmentButton_->setEnabled(true);
    fromBox_->setText(state_.options.fromAddress);
    for (QLineEdit* box : {toBox_, ccBox_, subjectBox_})
        box->clear();
    messageText_->clear();
    attachmentList_->clear();
    toBox_->setFocus();
}

void MailWindow::backToReading()
{
    modes_.backToReading();
    showModes();
    dateLabel_->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void MailWindow::replyClicked()
{
    if (messageGrid_->rowCount() <= 1)
        return;
    fromBox_->setText(readMessage_.recipients.join(u';'));
    toBox_->setText(readMessage_.sender);
    if (!modes_.reply())
        return;
    showModes();
    messageText_->setFocus();
}

void MailWindow::forwardClicked()
{
    if (!modes_.forward())
        return;
    // A web-mail forward starts with no recipient.
    toBox_->setText(usingGmail_ ? QString() : readMessage_.sender);
    showModes();
    toBox_->setFocus();
}

void MailWindow::forwardText(const QString& text)
{
    messageText_->setPlainText(text);
    modes_.forwardText();
    showModes();
    show();
    raise();
    activateWindow();
    toBox_->setFocus();
}

void MailWindow::addToAddress(const QString& address)
{
    toBox_->setText(appendAddress(toBox_->text(), address));
}

void MailWindow::addAttachment()
{
    const QString path = hooks_.chooseAttachment();
    if (path.isEmpty())
        return;
    auto* entry = new QListWidgetItem(QFileInfo(path).absoluteFilePath(), attachmentList_);
    entry->setData(kLocalFileRole, entry->text());
}

void MailWindow::deleteAttachment()
{
    delete attachmentList_->currentItem();
}

void MailWindow::chooseZipPath()
{
    const QString chosen = hooks_.chooseZipFile();
    if (!chosen.isEmpty())
        zipPathBox_->setText(zipBoxPath(chosen));
}

// The attachment of the message read that a listed entry stands for; null for a file the user listed.
const ReceivedAttachment* MailWindow::receivedAttachment(const QListWidgetItem* entry) const
{
    bool isPart = false;
    const int part = entry->data(kReceivedPartRole).toInt(&isPart);
    return isPart && part >= 0 && size_t(part) < readMessage_.attachments.size()
               ? &readMessage_.attachments[size_t(part)]
               : nullptr;
}

// The message as the form holds it; the attachments of the message read that are still listed go on with
// a reply or a forward. Only files the user listed are read from disk, whatever a received name says.
OutgoingMail MailWindow::composedMail(const QString& from) const
{
    OutgoingMail mail{from,
                      toBox_->text(),
                      ccBox_->text(),
                      subjectBox_->text(),
                      messageLines(messageText_->toPlainText()),
                      {},
                      {}};
    for (int i = 0; i < attachmentList_->count(); ++i) {
        const QListWidgetItem* entry = attachmentList_->item(i);
        if (const ReceivedAttachment* carried = receivedAttachment(entry))
            mail.carriedAttachments.push_back(*carried);
        else if (const QVariant path = entry->data(kLocalFileRole); path.isValid())
            mail.attachmentPaths << path.toString();
    }
    return mail;
}

bool MailWindow::isSending() const
{
    return sendThread_ != nullptr || gmailSending_;
}

TlsTrust MailWindow::tlsTrust() const
{
    const QSettings settings(state_.settingsFile, QSettings::IniFormat);
    return TlsTrust{settings.value(QStringLiteral("Mail/ExtraCertificateAuthorities")).toString()};
}

void MailWindow::setBusy(bool busy)
{
    for (QWidget* w : {form_, static_cast<QWidget*>(messageGrid_)}) {
        if (busy)
            w->setCursor(Qt::BusyCursor);
        else
            w->unsetCursor();
    }
    busyIndicator_->setVisible(busy);
}

// A password goes out unencrypted only when the user agrees, once per account: nothing is sent otherwise.
bool MailWindow::clearLoginAllowed(MailProtocol protocol)
{
    if (!sendsPasswordInClear(active_, protocol) || active_.clearLoginConfirmed)
        return true;
    const QString server = protocol == MailProtocol::Pop3 ? active_.popServer : active_.smtpServer;
    if (!prompter_.askYesNo(QStringLiteral("The connection to %1 is not encrypted: the password would cross "
                                           "the network in clear, where anyone on the way can read it. "
                                           "Send it anyway?")
                                .arg(server))) {
        setStatus(QStringLiteral("The password was not sent."));
        return false;
    }
    accounts_.confirmClearLogin();
    return true;
}

// The zip archive and the send run on a thread of their own; the window stays usable meanwhile.
void MailWindow::startSending()
{
    const OutgoingMail mail = composedMail(fromBox_->text());
    const std::optional<QString> zipPath =
        zipBox_->isChecked() ? std::optional(zipPathBox_->text()) : std::nullopt;
    const ActiveMailAccount account = active_;
    const TlsTrust trust = tlsTrust();
    auto outcome = std::make_shared<ZippedSendResult>();

    setStatus({});
    setBusy(true);
    mailbox_->quit(); // the server removes the messages marked for deletion
    sendThread_ = QThread::create([=] { *outcome = sendZipped(account, mail, zipPath, trust); });
    connect(sendThread_, &QThread::finished, this, [this, outcome] {
        sendThread_->deleteLater();
        sendThread_ = nullptr;
        finishSending(*outcome);
    });
    sendThread_->start();
}

void MailWindow::finishSending(const ZippedSendResult& outcome)
{
    setBusy(false);
    if (outcome.zip == ZipOutcome::MissingFolder) {
        setStatus(QString::fromLatin1(kZipFolderMissing));
        zipPathBox_->setFocus();
    }
    if (!outcome.result.sent) {
        prompter_.warn(outcome.result.error);
        emit sendFinished(false);
        return;
    }
    modes_.sent();
    showModes();
    emit sendFinished(true);
}

void MailWindow::connectMailbox()
{
    Pop3Worker* box = mailbox_.get();
    connect(box, &Pop3Worker::counted, this, [this](int count) {
        if (count > 0)
            messageGrid_->setRowCount(1);
    });
    connect(box, &Pop3Worker::headerListed, this, &MailWindow::listHeader);
    const auto listed = [this] {
        modeLabel_->setText(QStringLiteral(" - Receive Mode - "));
        endReceive();
    };
    connect(box, &Pop3Worker::received, this, listed);
    connect(box, &Pop3Worker::receiveCancelled, this, listed);
    connect(box, &Pop3Worker::receiveFailed, this, [this](const QString& error) {
        endReceive();
        prompter_.warn(error);
    });
    connect(box, &Pop3Worker::messageRead, this, [this](int, const ReceivedMessage& message) {
        showMessage(message);
        unsetCursor();
        emit readFinished();
    });
    connect(box, &Pop3Worker::readFailed, this, [this] {
        unsetCursor();
        emit readFinished();
    });
    connect(box, &Pop3Worker::removeFailed, this,
            [this](int, const QString& error) { prompter_.warn(error); });
}

void MailWindow::receiveMail()
{
    if (receiving_ || (!usingGmail_ && !clearLoginAllowed(MailProtocol::Pop3)))
        return;
    for (QToolButton* b : {addAttachmentButton_, deleteAttachmentButton_, saveAttachmentButton_})
        b->setEnabled(false);
    receiving_ = true;
    setBusy(true);
    if (usingGmail_) {
        modes_.backToReading();
        showModes();
        gmail().listNextPage();
        return;
    }
    modes_.receivedPop3Mail();
    stopButton_->show();
    mailbox_->receive(active_, tlsTrust());
}

// Message `number` goes into row number - 1; a row is added for it, so the last row stays empty.
void MailWindow::listHeader(int number, const QString& date, const QString& sender, const QString& subject)
{
    messageGrid_->setRowCount(number + 1);
    writeListRow(number - 1, date, sender, subject);
}

void MailWindow::writeListRow(int row, const QString& date, const QString& sender, const QString& subject)
{
    const QString texts[] = {date, sender, subject};
    for (int column = 0; column < 3; ++column)
        messageGrid_->setItem(row, column, new QTableWidgetItem(texts[column]));
}

void MailWindow::endReceive()
{
    receiving_ = false;
    setBusy(false);
    stopButton_->hide();
    widgets::applyStyleGridColors(*messageGrid_);
    emit receiveFinished();
}

void MailWindow::readRow(int row)
{
    // In the web-mail list, row 0 holds the titles and row r message r - 1.
    if (usingGmail_ && (row < 1 || messageGrid_->rowCount() <= 1))
        return;
    // The list goes with the message it belonged to: no entry outlives the message it came from.
    readMessage_ = {};
    attachmentList_->clear();
    savedAttachments_.clear();
    saveAttachmentButton_->setEnabled(false);
    setCursor(Qt::BusyCursor);
    if (usingGmail_)
        gmail().read(row - 1);
    else
        mailbox_->read(row + 1);
}

void MailWindow::showMessage(const ReceivedMessage& message)
{
    readMessage_ = message;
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
    dateLabel_->setText(listDate(message.date));
}

void MailWindow::deleteMessage()
{
    const int row = messageGrid_->currentRow();
    // A web-mail row stands for a web-mail message, never for one in the POP3 mailbox.
    if (usingGmail_) {
        if (row >= 1)
            gmail().moveToTrash(row - 1);
    } else if (row >= 0) {
        mailbox_->remove(row + 1);
    }
}

// Saves the message read's attachments of that name (once each while the message is shown); answers the
// first file written, or an empty text after telling the user why nothing was.
QString MailWindow::savedAttachment(const QString& name)
{
    if (const auto known = savedAttachments_.constFind(name); known != savedAttachments_.cend())
        return *known;
    const SavedAttachments saved = saveAttachments(readMessage_, name, state_.folders.attachmentsFolder);
    if (!saved.error.isEmpty())
        prompter_.warn(saved.error);
    if (saved.paths.isEmpty())
        return {};
    setStatus(QStringLiteral("Saved in ") + saved.paths.join(QStringLiteral(", ")));
    savedAttachments_.insert(name, saved.paths.first());
    return saved.paths.first();
}

void MailWindow::saveAttachment()
{
    const QListWidgetItem* item = attachmentList_->currentItem();
    if (item != nullptr && receivedAttachment(item) != nullptr)
        savedAttachment(item->text());
}

// A listed file to send is opened where it is; a received attachment is saved first and opened from there.
void MailWindow::openAttachment()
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

void MailWindow::viewAsPage()
{
    const QString page = state_.folders.workingFolder + state_.separator + QStringLiteral("a.htm");
    const QString text = messageText_->toPlainText();
    if (!writeMessagePage(text, page))
        setStatus(QStringLiteral("Could not write ") + page);
    // The pictures are those of this message, even when another one has been read (and viewed) since; its
    // page with pictures has a file of its own, so the plain page of a later message stays as it was.
    const QString withPictures =
        state_.folders.workingFolder + state_.separator + QStringLiteral("a-pictures.htm");
    hooks_.openMessagePage(QStringLiteral("File:") + page, [text, withPictures] {
        return writeMessagePage(text, withPictures, RemotePictures::Shown) ? withPictures : QString();
    });
}

void MailWindow::setStatus(const QString& text, const char* colour)
{
    statusLabel_->setWholeText(text);
    statusLabel_->setStyleSheet(colour != nullptr ? QStringLiteral("color: %1").arg(QLatin1String(colour))
                                                  : QString());
}

// Beige, and red lettering while the account is in use. The beige is the button's face: beige lettering would
// vanish on a light window.
void MailWindow::showGmailButton()
{
    gmailButton_->setStyleSheet(usingGmail_ ? QStringLiteral("background-color: #f5f5dc; color: #ff0000")
                                            : QStringLiteral("background-color: #f5f5dc"));
}

// The list's rows stand for the messages of the mailbox that listed them: another mailbox starts without
// them, so no click or Delete reaches a message of the other one.
void MailWindow::leaveGmail()
{
    if (!usingGmail_)
        return;
    usingGmail_ = false;
    messageGrid_->setRowCount(0);
    showGmailButton();
}

GmailClient& MailWindow::gmail()
{
    if (!gmail_) {
        gmail_ = std::make_unique<GmailClient>(gmailTokenFile(state_.settingsFile), cipher_);
        gmail_->openConsentPage = [this](const QUrl& url) { hooks_.openConsentPage(url); };
        connect(gmail_.get(), &GmailClient::listed, this, &MailWindow::listGmailPage);
        connect(gmail_.get(), &GmailClient::messageRead, this, [this](int, const ReceivedMessage& message) {
            showMessage(message);
            unsetCursor();
            emit readFinished();
        });
        connect(gmail_.get(), &GmailClient::readFailed, this, [this](const QString& error) {
            unsetCursor();
            setStatus(error);
            emit readFinished();
        });
        connect(gmail_.get(), &GmailClient::sendFinished, this, &MailWindow::finishGmailSend);
        connect(gmail_.get(), &GmailClient::trashed, this,
                [this] { setStatus(QStringLiteral("The message was moved to the trash.")); });
        connect(gmail_.get(), &GmailClient::trashFailed, this,
                [this](const QString& error) { prompter_.warn(error); });
        connect(gmail_.get(), &GmailClient::accountProblem, this,
                [this](const QString& error) { prompter_.warn(error); });
        // The list asked for before the user agreed was empty: it is asked for again now.
        connect(gmail_.get(), &GmailClient::authorized, this, [this] {
            if (!usingGmail_)
                return;
            setStatus(QStringLiteral("GMail Account Selected."));
            receiveMail();
        });
    }
    return *gmail_;
}

void MailWindow::chooseGmailAccount()
{
    const GmailService service = gmailService(state_.settingsFile);
    if (service.clientId.isEmpty()) {
        prompter_.warn(QStringLiteral("Please provide a valid application ID for the client component"));
        return;
    }
    if (const QString problem = insecureServiceAddress(service); !problem.isEmpty()) {
        prompter_.warn(problem);
        return;
    }
    gmail().setService(service);
    if (!usingGmail_)
        messageGrid_->setRowCount(0);
    usingGmail_ = true;
    showGmailButton();
    setStatus(QStringLiteral("GMail Account Selected."));
    receiveMail();
}

// Titles in row 0, message i in row i + 1; the first message is shown at once.
void MailWindow::listGmailPage(const QString& error)
{
    if (!usingGmail_) { // the user chose another account meanwhile
        endReceive();
        return;
    }
    const std::vector<GmailHeader>& page = gmail().page();
    messageGrid_->clearContents();
    messageGrid_->setRowCount(int(page.size()) + 1);
    writeListRow(0, QStringLiteral("Date"), QStringLiteral("Subject"), QStringLiteral("Message"));
    for (size_t i = 0; i < page.size(); ++i)
        writeListRow(int(i) + 1, page[i].date, page[i].sender, page[i].subject);
    if (!error.isEmpty())
        setStatus(error);
    endReceive();
    if (!page.empty()) {
        messageGrid_->selectRow(1);
        readRow(1);
    }
}

// The To and CC boxes end with ";" as the message goes; the service sends it as the signed-in user.
void MailWindow::sendThroughGmail()
{
    toBox_->setText(closedRecipientList(toBox_->text()));
    ccBox_->setText(closedRecipientList(ccBox_->text()));
    const OutgoingMail mail = composedMail({});
    if (mailboxAddresses(mail.to).isEmpty() && mailboxAddresses(mail.cc).isEmpty()) {
        finishGmailSend(false, QStringLiteral("There is no address in To or CC to send the message to."));
        return;
    }
    setStatus({});
    setBusy(true);
    gmailSending_ = true;
    gmail().send(mail);
}

void MailWindow::finishGmailSend(bool sent, const QString& error)
{
    gmailSending_ = false;
    setBusy(false);
    if (!sent) {
        setStatus(QStringLiteral("Error sending email"), "#ff0000");
        prompter_.warn(error);
        emit sendFinished(false);
        return;
    }
    setStatus(QStringLiteral("Email was sent"), "#008000");
    modes_.sent();
    showModes();
    emit sendFinished(true);
}

} // namespace orvane::mail::ui
