/*
 * Runs the mail window and routes work between the tool bar, the message pane, the compose form,
 * the status row and whichever mailbox is in use. `mailbox_` points at the account's POP3 mailbox
 * or at the web-mail one, and `listing_` at the mailbox whose listing is running. Both mailboxes
 * report through the same slots, and list rows are taken only from `mailbox_`. Sending and listing
 * each set their in-progress flag before calling the mailbox, and clear it in `finishSending` or
 * `endReceive`. The MailModes object decides what the New/Send button does next and what caption
 * and mode text are shown.
 */
#include "mail/ui/MailWindow.h"

#include "mail/Pop3Mailbox.h"
#include "mail/WebMailbox.h"
#include "mail/ui/ComposeForm.h"
#include "mail/ui/MailStatusRow.h"
#include "mail/ui/MailToolBar.h"
#include "mail/ui/MessagePane.h"

#include <QDate>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane::mail::ui {

namespace {

constexpr char kWebMailChosen[] = "GMail Account Selected.";

} // namespace

MailWindow::MailWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                       ActiveMailAccount& active, store::Table& accountTable, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), cipher_(cipher),
      hooks_(std::move(hooks)), accounts_(state, cipher, active, accountTable)
{
    setObjectName(QStringLiteral("MailWindow"));
    setWindowTitle(QStringLiteral("EMail"));
    resize(1100, 640);
    // A smaller screen gets a window that fits it.
    if (const QScreen* shownOn = screen())
        resize(size().boundedTo(shownOn->availableSize()));
    // When the hook is given it supplies the account mailbox; otherwise a POP3 mailbox over the
    // active account is made.
    accountMailbox_ = hooks_.makeAccountMailbox
                          ? hooks_.makeAccountMailbox()
                          : std::make_unique<Pop3Mailbox>(active, accounts_, prompter_, state_.settingsFile);
    // The window starts on the account mailbox; `chooseWebMailbox` and `leaveWebMailbox` are the
    // only places that move `mailbox_`.
    mailbox_ = accountMailbox_.get();
    connectMailbox(*accountMailbox_);
    QWidget* panes = buildPanes();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    toolBar_ = new MailToolBar(this);
    connectToolBar();
    column->addWidget(toolBar_);
    column->addWidget(panes, 1);
    statusRow_ = new MailStatusRow;
    // Stop goes to `listing_`, not `mailbox_`. After the user switches mailboxes mid-listing, it
    // is still the running listing that is stopped.
    connect(statusRow_, &MailStatusRow::stopClicked, this, [this] {
        if (listing_ != nullptr)
            listing_->stopListing();
    });
    column->addWidget(statusRow_);
}

MailWindow::~MailWindow() = default;

// The message list on the left, the form on the right.
QWidget* MailWindow::buildPanes()
{
    auto* panes = new QSplitter;
    messagePane_ = new MessagePane(messages_);
    connect(messagePane_, &MessagePane::readAsked, this, &MailWindow::readMessage);
    connect(messagePane_, &MessagePane::removeAsked, this,
            [this](const QString& id) { mailbox_->remove(id); });
    connect(messagePane_, &MessagePane::viewAsked, this, &MailWindow::viewAsPage);
    panes->addWidget(messagePane_);
    form_ =
        new ComposeForm(state_, prompter_, {hooks_.chooseAttachment, hooks_.chooseZipFile, hooks_.openFile});
    connect(form_, &ComposeForm::status, this, [this](const QString& text) { setStatus(text); });
    panes->addWidget(form_);
    // The form takes any width beyond the starting sizes.
    panes->setStretchFactor(1, 1);
    panes->setSizes({500, 600});
    return panes;
}

void MailWindow::connectToolBar()
{
    connect(toolBar_, &MailToolBar::accountShown, this, [this](const QString& name) {
        accounts_.selectAccount(name);
        form_->setFrom(state_.options.fromAddress);
    });
    // Picking any account, even the one already shown, returns to the account mailbox. If web-mail
    // was in use, this also empties the list.
    connect(toolBar_, &MailToolBar::accountPicked, this, [this] {
        leaveWebMailbox();
        setStatus(QStringLiteral("Account: ") + toolBar_->currentAccount() + QStringLiteral(" Selected."));
    });
    connect(toolBar_, &MailToolBar::receiveClicked, this, &MailWindow::receiveMail);
    connect(toolBar_, &MailToolBar::sendClicked, this, &MailWindow::sendClicked);
    connect(toolBar_, &MailToolBar::replyClicked, this, &MailWindow::replyClicked);
    connect(toolBar_, &MailToolBar::forwardClicked, this, &MailWindow::forwardClicked);
    // The setup window is modal, so the list is reloaded only after it closes and reflects the
    // table as setup left it.
    connect(toolBar_, &MailToolBar::setUpClicked, this, [this] {
        hooks_.showSetup();
        // A failure to write is logged, and the table stays open with its rows; closing the window tells.
        [[maybe_unused]] const Result<void> closed = accounts_.close();
        loadAccountList();
    });
    connect(toolBar_, &MailToolBar::webMailClicked, this, &MailWindow::chooseWebMailbox);
    connect(toolBar_, &MailToolBar::contactsClicked, this, [this] { hooks_.showContacts(); });
    connect(toolBar_, &MailToolBar::helpClicked, this, [this] { hooks_.showHelp(); });
}

// Each mailbox reports to the window; only the one in use fills the list.
void MailWindow::connectMailbox(Mailbox& box)
{
    // Each mailbox passes through here once: the account mailbox in the constructor, the web
    // mailbox when it is first made. No signal is connected twice.
    connectListing(box);
    connect(&box, &Mailbox::messageRead, this, [this](const ReceivedMessage& message) {
        showMessage(message);
        endRead();
    });
    connect(&box, &Mailbox::readFailed, this, &MailWindow::endRead);
    connect(&box, &Mailbox::sendFinished, this, &MailWindow::finishSending);
    connect(&box, &Mailbox::status, this, [this](const QString& text) { setStatus(text); });
    connect(&box, &Mailbox::problem, this, [this](const QString& error) { prompter_.warn(error); });
}

void MailWindow::connectListing(Mailbox& box)
{
    // The captured reference stays valid because the window owns both mailboxes. Rows from a
    // mailbox no longer in use are dropped.
    connect(&box, &Mailbox::listStarted, this, [this, &box] {
        if (&box == mailbox_)
            messages_.start(box.habits().titles, box.habits().blankLastRow);
    });
    connect(&box, &Mailbox::headerListed, this, [this, &box](const MessageHeader& header) {
        if (&box == mailbox_)
            messages_.append(header);
    });
    // `listed` is not filtered by mailbox, so a listing that ends after the user switched still
    // clears `listing_` in `endListing`.
    connect(&box, &Mailbox::listed, this, [this, &box](const QString& error) { endListing(box, error); });
    // A failed listing ends the receive whichever mailbox it came from.
    connect(&box, &Mailbox::listFailed, this, [this](const QString& error) {
        endReceive();
        prompter_.warn(error);
    });
    // The list asked for before the user agreed was empty: it is asked for again now.
    connect(&box, &Mailbox::accessGranted, this, [this, &box] {
        if (&box != mailbox_)
            return;
        setStatus(QString::fromLatin1(kWebMailChosen));
        receiveMail();
    });
}

// The web mailbox is made, and connected, on first use only.
Mailbox& MailWindow::webMailbox()
{
    if (!webMailbox_) {
        webMailbox_ = hooks_.makeWebMailbox ? hooks_.makeWebMailbox()
                                            : std::make_unique<WebMailbox>(state_.settingsFile, cipher_,
                                                                           hooks_.openConsentPage);
        connectMailbox(*webMailbox_);
    }
    return *webMailbox_;
}

// The list's rows stand for the messages of the mailbox that listed them: another mailbox starts without
// them, so no click or Delete reaches a message of the other one.
void MailWindow::chooseWebMailbox()
{
    Mailbox& web = webMailbox();
    // When opening fails, `mailbox_` and the rows stay as they were.
    if (const QString problem = web.open(); !problem.isEmpty()) {
        prompter_.warn(problem);
        return;
    }
    // Choosing web-mail again while it is in use keeps its rows until the new listing starts.
    if (mailbox_ != &web)
        messages_.clear();
    mailbox_ = &web;
    toolBar_->showWebMailInUse(isUsingGmail());
    setStatus(QString::fromLatin1(kWebMailChosen));
    // If the POP3 listing is still running, `receiveMail` returns at once. The web mailbox then
    // becomes current unlisted, and the POP3 listing's end takes the other-mailbox branch of
    // `endListing`.
    receiveMail();
}

void MailWindow::leaveWebMailbox()
{
    // Already on the account mailbox: the rows are kept.
    if (mailbox_ == accountMailbox_.get())
        return;
    mailbox_ = accountMailbox_.get();
    messages_.clear();
    toolBar_->showWebMailInUse(isUsingGmail());
}

void MailWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The account list is reloaded each time the window is shown.
    loadAccountList();
    if (state_.options.autoFillTo)
        form_->setTo(autoFilledTo(state_.options.toAddresses));
    messagePane_->applyStyleColors();
    toolBar_->showWebMailInUse(isUsingGmail());
}

void MailWindow::closeEvent(QCloseEvent* event)
{
    // A close failure is only warned about; the window still closes.
    if (const Result<void> closed = accounts_.close(); !closed)
        prompter_.warn(closed.error());
    QDialog::closeEvent(event);
}

void MailWindow::loadAccountList()
{
    // When `load` gives nothing, the tool bar keeps its old names. Any non-empty `lastError` is
    // shown in either case.
    if (const std::optional<QStringList> names = accounts_.load()) {
        toolBar_->showAccounts(*names);
        form_->setFrom(state_.options.fromAddress);
    }
    if (!accounts_.lastError().isEmpty())
        setStatus(accounts_.lastError());
}

void MailWindow::showModes()
{
    toolBar_->showSendCaption(modes_.sendCaption());
    statusRow_->showMode(modes_.modeText());
}

void MailWindow::sendClicked()
{
    // While a send is running, further clicks do nothing, so a second send cannot start before
    // `finishSending`.
    if (isSending())
        return;
    switch (modes_.sendAction()) {
    case MailModes::SendAction::StartNew:
        startNewMessage();
        break;
    case MailModes::SendAction::Send:
        if (mailbox_->maySend())
            startSending();
        break;
    case MailModes::SendAction::BackToReading:
        backToReading();
        break;
    }
}

void MailWindow::startNewMessage()
{
    modes_.startNew();
    showModes();
    form_->startNew(state_.options.fromAddress);
}

void MailWindow::backToReading()
{
    modes_.backToReading();
    showModes();
    statusRow_->showDate(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void MailWindow::replyClicked()
{
    // With no messages listed, Reply does nothing and the form is left as it is.
    if (messages_.messageCount() == 0)
        return;
    form_->addressReply();
    if (!modes_.reply())
        return;
    showModes();
    form_->focusText();
}

void MailWindow::forwardClicked()
{
    if (!modes_.forward())
        return;
    form_->addressForward(mailbox_->habits().forwardsToSender);
    showModes();
    form_->focusTo();
}

void MailWindow::forwardText(const QString& text)
{
    form_->setText(text);
    modes_.forwardText();
    showModes();
    // This is called from outside the window, so the window is brought forward with focus in the
    // To box.
    show();
    raise();
    activateWindow();
    form_->focusTo();
}

void MailWindow::addToAddress(const QString& address)
{
    form_->addTo(address);
}

void MailWindow::startSending()
{
    // The mailbox may adjust the draft. The form shows the recipients of the adjusted draft, which
    // is the one sent.
    const Draft draft = mailbox_->asSent(form_->draft());
    form_->showRecipients(draft.mail.to, draft.mail.cc);
    setStatus({});
    setBusy(true);
    // The flag is set before `send`. If the mailbox finishes at once, `finishSending` runs inside
    // `send` and clears it; setting it afterwards would leave it set.
    sending_ = true;
    mailbox_->send(draft);
}

void MailWindow::finishSending(const SendOutcome& outcome)
{
    sending_ = false;
    setBusy(false);
    // An empty outcome status leaves the previous status text.
    if (!outcome.status.isEmpty())
        setStatus(outcome.status, outcome.colour);
    if (outcome.zipFolderMissing)
        form_->focusZipPath();
    // A failed send leaves the mode as it was, so the same draft can be sent again.
    if (!outcome.sent) {
        prompter_.warn(outcome.error);
        emit sendFinished(false);
        return;
    }
    modes_.sent();
    showModes();
    emit sendFinished(true);
}

void MailWindow::receiveMail()
{
    // Only one listing runs at a time, across both mailboxes.
    if (listing_ != nullptr || !mailbox_->mayList())
        return;
    form_->lockAttachments();
    // `listing_` is set before `list()`, for the same reason as `sending_` in `startSending`.
    listing_ = mailbox_;
    setBusy(true);
    if (mailbox_->habits().receiveBacksToReading) {
        modes_.backToReading();
        showModes();
    } else {
        modes_.receivedPop3Mail();
    }
    // Stop is offered only where the mailbox's habits say its listing can stop.
    statusRow_->offerStop(mailbox_->habits().listingStops);
    mailbox_->list();
}

void MailWindow::endListing(const Mailbox& box, const QString& error)
{
    // The mode text is written before the mailbox check, so it also follows a listing of a mailbox
    // no longer in use.
    if (!box.habits().receiveBacksToReading)
        statusRow_->showMode(QStringLiteral(" - Receive Mode - "));
    if (&box != mailbox_) { // the user chose another mailbox meanwhile
        endReceive();
        return;
    }
    if (!error.isEmpty())
        setStatus(error);
    endReceive();
    // The first message is read automatically only when the habit asks for it and the list has a
    // message row.
    if (const QModelIndex first = messages_.firstMessage(); box.habits().readsFirstListed && first.isValid())
        messagePane_->readRow(first);
}

void MailWindow::endReceive()
{
    // Clearing `listing_` lets `receiveMail` start again.
    listing_ = nullptr;
    setBusy(false);
    statusRow_->offerStop(false);
    messagePane_->applyStyleColors();
    emit receiveFinished();
}

void MailWindow::readMessage(const QString& id)
{
    form_->forgetMessageRead();
    // The busy cursor stays until `messageRead` or `readFailed` reaches `endRead`.
    setCursor(Qt::BusyCursor);
    mailbox_->read(id);
}

void MailWindow::showMessage(const ReceivedMessage& message)
{
    form_->showMessage(message);
    statusRow_->showDate(listDate(message.date));
}

void MailWindow::endRead()
{
    unsetCursor();
    emit readFinished();
}

void MailWindow::viewAsPage()
{
    // `a.htm` in the working folder is overwritten by each View.
    const QString page = state_.folders.workingFolder + state_.separator + QStringLiteral("a.htm");
    const QString text = form_->text();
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

void MailWindow::setBusy(bool busy)
{
    // The form and the list get the busy cursor, and the status row shows the busy indicator.
    for (QWidget* w : {static_cast<QWidget*>(form_), messagePane_->list()}) {
        if (busy)
            w->setCursor(Qt::BusyCursor);
        else
            w->unsetCursor();
    }
    statusRow_->showBusy(busy);
}

void MailWindow::setStatus(const QString& text, const char* colour)
{
    statusRow_->showStatus(text, colour);
}

} // namespace orvane::mail::ui
