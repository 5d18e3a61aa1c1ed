/*
 * Checks the MailModes state machine as a table of click sequences, and checks the To-address
 * joiner autoFilledTo. clickSend copies the single New/Send button: it asks sendAction what the
 * current mode calls for and runs that transition, so a sequence of clicks follows the real
 * button. Each ModeCase names its steps and then gives the mode letter, kind, mode text and
 * caption expected after them. The cases run as one parameterised suite, named after each case.
 */
#include "mail/Composing.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using namespace orvane::mail;
using Mode = MailModes::Mode;
using Kind = MailModes::Kind;

namespace {

// One click of the New/Send button, doing what the button does in the mode it finds.
void clickSend(MailModes& modes)
{
    // The chosen action depends only on the mode found, so the same call moves from reading to
    // composing, from composing to sent, and from sent back to reading.
    switch (modes.sendAction()) {
    case MailModes::SendAction::StartNew:
        modes.startNew();
        break;
    case MailModes::SendAction::Send:
        modes.sent();
        break;
    case MailModes::SendAction::BackToReading:
        modes.backToReading();
        break;
    }
}

struct ModeCase
{
    const char* name;
    std::function<void(MailModes&)> steps;
    // R, N or S, as the cases use them for reading, composing and sent.
    QChar letter;
    Kind kind;
    const char* modeText;
    const char* caption;
};

class MailModesTest : public testing::TestWithParam<ModeCase>
{
};

TEST_P(MailModesTest, EndsWhereTheTableSays)
{
    const ModeCase& c = GetParam();
    MailModes modes;
    // Runs the case's steps on a fresh MailModes, which starts in reading mode.
    c.steps(modes);
    EXPECT_EQ(modes.modeLetter(), c.letter);
    EXPECT_EQ(modes.kind(), c.kind);
    EXPECT_EQ(modes.modeText(), QString::fromLatin1(c.modeText));
    EXPECT_EQ(modes.sendCaption(), QString::fromLatin1(c.caption));
}

// Starting state: reading, kind New, no mode text, caption New.
const ModeCase kModeCases[] = {
    {"Start", [](MailModes&) {}, u'R', Kind::New, "", "New"},
    {"New", [](MailModes& m) { clickSend(m); }, u'N', Kind::New, " - Compose New - ", "Send"},
    {"NewSent", [](MailModes& m) { clickSend(m), clickSend(m); }, u'S', Kind::New, " - New Message Sent - ",
     "Send"},
    {"NewSentBack", [](MailModes& m) { clickSend(m), clickSend(m), clickSend(m); }, u'R', Kind::New,
     " - Receive Mode - ", "New"},
    {"Reply", [](MailModes& m) { m.reply(); }, u'N', Kind::Reply, " - Compose Reply - ", "Send"},
    // After a reply goes the mode is reading again while the caption still says "Send" ...
    {"ReplySent", [](MailModes& m) { m.reply(), clickSend(m); }, u'R', Kind::Reply,
     " - Reply Message Sent - ", "Send"},
    // ... so the next click starts a new message.
    {"ReplySentThenClick", [](MailModes& m) { m.reply(), clickSend(m), clickSend(m); }, u'N', Kind::New,
     " - Compose New - ", "Send"},
    {"Forward", [](MailModes& m) { m.forward(); }, u'N', Kind::Forward, " - Forward Message - ", "Send"},
    {"ForwardSent", [](MailModes& m) { m.forward(), clickSend(m); }, u'R', Kind::Forward,
     " - Forward Message Sent - ", "Send"},
    {"ReplyWhileComposing", [](MailModes& m) { clickSend(m), m.reply(); }, u'N', Kind::New,
     " - Compose New - ", "Send"},
    {"ForwardWhenSent", [](MailModes& m) { clickSend(m), clickSend(m), m.forward(); }, u'S', Kind::New,
     " - New Message Sent - ", "Send"},
    {"PageSourceWhileSent", [](MailModes& m) { clickSend(m), clickSend(m), m.forwardText(); }, u'N',
     Kind::Forward, " - Forward Message - ", "Send"},
    {"ReceiveClearsKind", [](MailModes& m) { m.reply(), m.receivedPop3Mail(); }, u'N', Kind::New,
     " - Compose Reply - ", "Send"},
};

// The case name becomes the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, MailModesTest, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoFilledToTest, JoinsTheAddressesThatAreNotBlank)
{
    struct Case
    {
        // Slots that a case leaves out are empty strings.
        std::array<QString, 10> addresses;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{u"ann@example.org"_s, u""_s, u"bob@example.org"_s}, "ann@example.org;bob@example.org"},
        {{u""_s, u"bob@example.org"_s}, ";bob@example.org"},
        {{u"  "_s, u""_s, u" bob@example.org "_s}, "; bob@example.org "},
        {{u"ann@example.org"_s}, "ann@example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoFilledTo(c.addresses), QString::fromLatin1(c.expected)) << c.expected;
}

} // namespace
