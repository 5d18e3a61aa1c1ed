/*
 * MailModes tracks what the mail form is doing through three fields that move together: the mode,
 * the kind of message being written, and the texts shown for the mode and on the send button.
 * startNew, reply and forward all go through compose, which enters Composing. sent() then leaves
 * the form in Sent for a new message, or back in Reading for a reply or forward. sendAction and
 * modeLetter read only the mode.
 */
#include "mail/Composing.h"

namespace orvane::mail {

MailModes::SendAction MailModes::sendAction() const
{
    switch (mode_) {
    case Mode::Reading:
        return SendAction::StartNew;
    case Mode::Composing:
        return SendAction::Send;
    case Mode::Sent:
        // Sent falls through to the return below, so a press on the button after a new message has
        // gone leads back to reading.
        break;
    }
    return SendAction::BackToReading;
}

void MailModes::compose(Kind kind, const char* modeText)
{
    kind_ = kind;
    mode_ = Mode::Composing;
    modeText_ = QString::fromLatin1(modeText);
    sendCaption_ = QStringLiteral("Send");
}

void MailModes::startNew()
{
    compose(Kind::New, " - Compose New - ");
}

void MailModes::sent()
{
    sendCaption_ = QStringLiteral("Send");
    switch (kind_) {
    case Kind::New:
        // Only a new message stops in Sent. It returns early so that it skips the move to Reading
        // below, which replies and forwards take at once.
        mode_ = Mode::Sent;
        modeText_ = QStringLiteral(" - New Message Sent - ");
        return;
    case Kind::Reply:
        modeText_ = QStringLiteral(" - Reply Message Sent - ");
        break;
    case Kind::Forward:
        modeText_ = QStringLiteral(" - Forward Message Sent - ");
        break;
    }
    mode_ = Mode::Reading;
}

void MailModes::backToReading()
{
    kind_ = Kind::New;
    mode_ = Mode::Reading;
    sendCaption_ = QStringLiteral("New");
    modeText_ = QStringLiteral(" - Receive Mode - ");
}

bool MailModes::reply()
{
    if (mode_ != Mode::Reading)
        return false;
    compose(Kind::Reply, " - Compose Reply - ");
    return true;
}

bool MailModes::forward()
{
    if (mode_ != Mode::Reading)
        return false;
    // The mode check is made here and not in forwardText, which callers may use from any mode.
    forwardText();
    return true;
}

void MailModes::forwardText()
{
    compose(Kind::Forward, " - Forward Message - ");
}

void MailModes::receivedPop3Mail()
{
    kind_ = Kind::New;
}

QChar MailModes::modeLetter() const
{
    switch (mode_) {
    case Mode::Reading:
        return u'R';
    case Mode::Composing:
        return u'N';
    case Mode::Sent:
        break;
    }
    return u'S';
}

QString autoFilledTo(const std::array<QString, 10>& addresses)
{
    // The first address is kept untrimmed, and so are the later ones. With {"x", "", " b"} the
    // result is "x; b".
    QString to = addresses.front().trimmed().isEmpty() ? QString() : addresses.front();
    for (size_t i = 1; i < addresses.size(); ++i) {
        if (!addresses[i].trimmed().isEmpty())
            to += u';' + addresses[i];
    }
    return to;
}

} // namespace orvane::mail
