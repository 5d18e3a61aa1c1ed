#pragma once

#include <QString>

#include <array>

namespace orvane::mail {

// What the mail window's form is doing, and what its New/Send button does next. Reading is the start.
class MailModes
{
public:
    enum class Mode
    {
        Reading,   // "R"
        Composing, // "N": a message is being written
        Sent       // "S": a new message has just gone
    };
    enum class Kind
    {
        New,    // ""
        Reply,  // "R"
        Forward // "F"
    };
    enum class SendAction
    {
        StartNew,
        Send,
        BackToReading
    };

    SendAction sendAction() const;
    void startNew();      // Reading → Composing a new message
    void sent();          // Composing → Sent (new) or Reading (reply, forward); the caption stays "Send"
    void backToReading(); // Sent → Reading, caption "New"
    // Reply and Forward change the mode only when reading; they answer whether they did.
    bool reply();
    bool forward();
    void forwardText();      // the page source handed over: composing a forward from any mode
    void receivedPop3Mail(); // a POP3 receive: the kind is cleared, the mode stays

    Mode mode() const { return mode_; }
    Kind kind() const { return kind_; }
    QChar modeLetter() const; // "R", "N" or "S"
    const QString& modeText() const { return modeText_; }
    const QString& sendCaption() const { return sendCaption_; }

private:
    void compose(Kind kind, const char* modeText);

    Mode mode_ = Mode::Reading;
    Kind kind_ = Kind::New;
    QString modeText_;
    QString sendCaption_ = QStringLiteral("New");
};

// The To box filled from the options' ten addresses: the first as it stands when not blank, then each
// later one that is not blank after a ";". So a blank first address gives a text that starts with ";".
QString autoFilledTo(const std::array<QString, 10>& addresses);

} // namespace orvane::mail
