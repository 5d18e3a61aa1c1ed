/*
 * Tests POP3 receiving, message parsing and attachment saving against a mail server started afresh
 * for each test, using certificates made once for the whole suite in a temporary folder. Fixture
 * tests deliver raw messages to that server. They then drive either a Pop3Worker, whose signals
 * QSignalSpy records and arrives() waits for, or a Pop3Session directly, whose calls return Result
 * values at once. account() names a standard port so the program picks the protection, while
 * routeTo() sends the connection to the server's real TLS or plain port. Parsing, name cleaning,
 * saving and page writing are also tested without any server.
 */
#include "mail/AttachmentNames.h"
#include "mail/Pop3Session.h"
#include "mail/Pop3Worker.h"
#include "mail/ReceivedMessage.h"

#include "TestSupport.h"
#include "mail/DovecotServer.h"
#include "mail/TestCertificates.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;
using orvane::test::DovecotServer;

namespace {

// ---- the mailbox every test starts with ----

const QByteArray kLatinMail = "From: =?ISO-8859-1?Q?Ren=E9e_Fran=E7ois?= <renee@example.org>\r\n"
                              "To: ann@example.org\r\n"
                              "Subject: =?ISO-8859-1?Q?Caf=E9_cr=E8me?=\r\n"
                              "Date: Thu, 05 Mar 2026 14:07:09 +0000\r\n"
                              "MIME-Version: 1.0\r\n"
                              "Content-Type: text/plain; charset=ISO-8859-1\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n"
                              "\r\n"
                              "Gr=FC=DFe aus K=F6ln, =E0 bient=F4t.\r\n"
                              ".\r\n"
                              ".Punkt am Anfang, und eine Zeile, die lang genug f=FCr einen weichen Um=\r\n"
                              "bruch ist.\r\n";
// What kLatinMail's body must decode to. The quoted-printable bytes are read as Latin-1, CRLF
// becomes LF, and the soft break "=\r\n" is joined into one line. The lone dot line and the
// dot-led line are kept, so any dot-stuffing POP3 adds on the wire must be undone exactly once.
const QString kLatinText =
    QStringLiteral("Grüße aus Köln, à bientôt.\n.\n.Punkt am Anfang, und eine Zeile, die "
                   "lang genug für einen weichen Umbruch ist.\n");

// Two recipients in To, one in Cc, and a plain and an HTML alternative.
// TheHtmlPartOfAnAlternativeIsTheTextShown expects the HTML part to become the shown text.
const QByteArray kAlternativeMail = "From: Bob <bob@example.org>\r\n"
                                    "To: ann@example.org, Carl <carl@example.org>\r\n"
                                    "Cc: dora@example.org\r\n"
                                    "Subject: Plan\r\n"
                                    "Date: Fri, 06 Mar 2026 08:00:00 +0100\r\n"
                                    "MIME-Version: 1.0\r\n"
                                    "Content-Type: multipart/alternative; boundary=\"alt\"\r\n"
                                    "\r\n"
                                    "--alt\r\n"
                                    "Content-Type: text/plain; charset=utf-8\r\n"
                                    "\r\n"
                                    "The plan, in plain words.\r\n"
                                    "--alt\r\n"
                                    "Content-Type: text/html; charset=utf-8\r\n"
                                    "\r\n"
                                    "<html><body><p>The <b>plan</b></p></body></html>\r\n"
                                    "--alt--\r\n";
// The HTML part without its closing CRLF, which is how both text and html come back.
const QString kPlanHtml = QStringLiteral("<html><body><p>The <b>plan</b></p></body></html>");

// The name a saved attachment must carry once kReportMail's percent-escaped UTF-8 filename*
// parameter is decoded.
const QString kReportName = QStringLiteral("Bericht über März.bin");

// Every byte value, line breaks and NUL among them.
QByteArray everyByte()
{
    // Four rounds of 0..255 give 1024 bytes, which encode to 1368 base64 characters, so the
    // attachment spans many wrapped lines.
    QByteArray bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value)
            bytes += char(value);
    return bytes;
}

QByteArray mailWithAttachment(const QByteArray& dispositionName, const QByteArray& content)
{
    // Each inserted CRLF adds two characters, so the next break point lies 78 on. For 1368
    // characters, breaks go in at 76, 154, 232 and so on, and each line holds 76 characters except
    // the last.
    QByteArray base64 = content.toBase64();
    for (qsizetype at = 76; at < base64.size(); at += 78)
        base64.insert(at, "\r\n");
    // The disposition parameter is spliced in as given, so a test can pass any encoded or plain
    // filename form.
    return "From: carl@example.org\r\n"
           "To: ann@example.org\r\n"
           "Subject: Bericht\r\n"
           "Date: Sat, 07 Mar 2026 09:30:00 +0000\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"mix\"\r\n"
           "\r\n"
           "--mix\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n"
           "\r\n"
           "See the attached report.\r\n"
           "--mix\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; " +
           dispositionName +
           "\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n" +
           base64 +
           "\r\n"
           "--mix--\r\n";
}

// The third delivered message: a short text part plus a base64 attachment holding every byte
// value.
const QByteArray kReportMail =
    mailWithAttachment("filename*=UTF-8''Bericht%20%C3%BCber%20M%C3%A4rz.bin", everyByte());

// ---- waiting for the worker ----

bool arrives(QSignalSpy& spy, int count = 1)
{
    // The 30 seconds cover all waits together, not each one. spy.wait runs the event loop, so
    // signals queued from the worker's thread get delivered.
    const QDeadlineTimer deadline(30000);
    while (spy.count() < count && !deadline.hasExpired())
        spy.wait(int(std::max<qint64>(1, deadline.remainingTime())));
    // Checked again after the loop, so a signal that lands right at the deadline still counts.
    return spy.count() >= count;
}

// One headerListed emission: the message number and the date, sender and subject as the list shows
// them.
struct Header
{
    int number;
    QString date;
    QString sender;
    QString subject;
};

std::vector<Header> headersOf(const QSignalSpy& spy)
{
    std::vector<Header> headers;
    // The argument positions must match headerListed's parameter order: number, date, sender,
    // subject.
    for (const QList<QVariant>& row : spy)
        headers.push_back({row[0].toInt(), row[1].toString(), row[2].toString(), row[3].toString()});
    return headers;
}

QStringList subjectsOf(const QSignalSpy& spy)
{
    QStringList subjects;
    for (const Header& header : headersOf(spy))
        subjects << header.subject;
    return subjects;
}

// Each test gets a fresh temporary folder with its own server inside it. The certificates are
// shared by every test in the suite.
class Pop3Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Raw static pointers keep the folder and certificates alive from the first test to the
        // last. TearDownTestSuite deletes the certificates before the folder.
        certificateFolder_ = new QTemporaryDir;
        certificates_ = new test::TestCertificates(test::makeTestCertificates(certificateFolder_->path()));
    }
    static void TearDownTestSuite()
    {
        delete certificates_;
        delete certificateFolder_;
    }

    Pop3Test()
    {
        // QSignalSpy::wait and the worker's cross-thread signals need a QCoreApplication. One is
        // made only if none exists yet, so another test's application is reused.
        if (QCoreApplication::instance() == nullptr)
            app_.emplace(argc_, argv_);
    }

    void SetUp() override
    {
        // A failed certificate setup stops each test here with its own message, instead of causing
        // a confusing connection error later.
        ASSERT_TRUE(certificates_->error.isEmpty()) << certificates_->error.toStdString();
        ASSERT_TRUE(startServer(server_, certificates_->serverCert, certificates_->serverKey));
    }

    void TearDown() override
    {
        // The server's log is printed only when the test failed, to explain refused logins or TLS
        // errors.
        if (HasFailure())
            std::cerr << "dovecot's log:\n" << server_.log().toStdString();
    }

    bool startServer(DovecotServer& server, const QString& certificate, const QString& key)
    {
        QString error;
        const bool started = server.start(certificate, key, error);
        // EXPECT shows the server's own error text. The bool is returned because ASSERT cannot be
        // used in a function that returns a value, so callers wrap it in ASSERT_TRUE.
        EXPECT_TRUE(started) << error.toStdString();
        return started;
    }

    void deliverTheThreeMails()
    {
        // Delivery order fixes the POP3 numbers: the Latin mail is 1, the alternative 2 and the
        // report 3.
        for (const QByteArray& mail : {kLatinMail, kAlternativeMail, kReportMail})
            ASSERT_TRUE(server_.deliver(mail));
    }

    // The account names the standard port, so the protection is the one the program chooses for it; the
    // connection itself goes to the test's server.
    static ActiveMailAccount account(int port,
                                     const QString& password = QLatin1String(DovecotServer::kPassword))
    {
        ActiveMailAccount account;
        account.popServer = QStringLiteral("localhost");
        account.popPort = port;
        account.popAccount = QLatin1String(DovecotServer::kUser);
        account.popPassword = password;
        // securityFor picks the protection from the protocol and the standard port, as the program
        // would.
        account.popSecurity = securityFor(MailProtocol::Pop3, port);
        return account;
    }
    ConnectRoute routeTo(const DovecotServer& server, int accountPort) const
    {
        // 995 goes to the server's TLS listener. Any other port goes to its plain listener, where
        // STARTTLS or no protection is used.
        return {QStringLiteral("127.0.0.1"), accountPort == 995 ? server.tlsPort() : server.plainPort()};
    }
    // The line dovecot logged for the login; empty when nobody logged in.
    static QString loginLine(const DovecotServer& server)
    {
        // Polls in 20 ms steps for up to 5 seconds, since the login line need not be in the
        // server's log yet when the client returns.
        const QDeadlineTimer deadline(5000);
        while (!server.log().contains(QStringLiteral("Login: user=<ann>")) && !deadline.hasExpired())
            QThread::msleep(20);
        // Takes the text after the first login marker up to the end of that line, such as a ",
        // TLS" note. Without the marker, section yields an empty string.
        return server.log().section(QStringLiteral("Login: user=<ann>"), 1).section(u'\n', 0, 0);
    }
    // Trust rests only on the suite's CA file.
    TlsTrust trust() const { return {certificates_->caFile}; }

    bool connect(Pop3Session& session, int port = 995)
    {
        const Result<void> connected = session.connect(account(port), trust(), routeTo(server_, port));
        // EXPECT rather than ASSERT, because the function returns bool; callers wrap the result in
        // ASSERT_TRUE.
        EXPECT_TRUE(connected) << connected.error().toStdString();
        return connected.ok();
    }

    void receive(Pop3Worker& worker, int port = 995)
    {
        // Only starts the receive; results arrive later as worker signals, so tests create their
        // spies before calling this.
        worker.receive(account(port), trust(), routeTo(server_, port));
    }

    // Receives and reads message `number` through the window's worker.
    std::optional<ReceivedMessage> readThroughWorker(int number)
    {
        // The worker is local, so its connection goes away when this returns. read is asked for
        // right after receive, without waiting for the listing to finish.
        Pop3Worker worker;
        QSignalSpy read(&worker, &Pop3Worker::messageRead);
        receive(worker);
        worker.read(number);
        if (!arrives(read))
            return std::nullopt;
        // Argument 0 of messageRead is the message number and argument 1 the parsed message.
        return read.first().at(1).value<ReceivedMessage>();
    }

    static inline QTemporaryDir* certificateFolder_ = nullptr;
    static inline test::TestCertificates* certificates_ = nullptr;
    // argc_ and argv_ are declared before app_, so they are built before the application that
    // refers to them and destroyed after it.
    int argc_ = 1;
    char name_[10] = "Pop3Test";
    char* argv_[2] = {name_, nullptr};
    std::optional<QCoreApplication> app_;
    QTemporaryDir folder_;
    // server_ is declared after folder_, so the folder exists when the server is built and is
    // removed only after the server is gone.
    DovecotServer server_{folder_.filePath(QStringLiteral("dovecot"))};
};

// ---- receiving and the list ----

TEST_F(Pop3Test, ThreeMessagesAreListedInOrderAndANumberReadsThatMessage)
{
    deliverTheThreeMails();
    Pop3Worker worker;
    QSignalSpy counted(&worker, &Pop3Worker::counted);
    QSignalSpy listed(&worker, &Pop3Worker::headerListed);
    QSignalSpy received(&worker, &Pop3Worker::received);
    receive(worker);
    ASSERT_TRUE(arrives(received));

    // counted and received both carry the message count as their first argument.
    EXPECT_EQ(counted.first().at(0).toInt(), 3);
    EXPECT_EQ(received.first().at(0).toInt(), 3);
    const std::vector<Header> headers = headersOf(listed);
    ASSERT_EQ(headers.size(), 3u);
    // Numbers are POP3 message numbers, starting at 1 in delivery order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(headers[size_t(i)].number, i + 1);
    EXPECT_EQ(subjectsOf(listed), QStringList({u"Café crème"_s, u"Plan"_s, u"Bericht"_s}));
    EXPECT_EQ(headers[0].sender, u"Renée François <renee@example.org>"_s);
    // The date is compared through listDate, so the check follows the current locale instead of
    // fixing a month name.
    EXPECT_EQ(headers[0].date, listDate(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), QTimeZone::utc())));

    // The window's row 2 stands for message 3.
    QSignalSpy read(&worker, &Pop3Worker::messageRead);
    worker.read(3);
    ASSERT_TRUE(arrives(read));
    EXPECT_EQ(read.first().at(0).toInt(), 3);
    EXPECT_EQ(read.first().at(1).value<ReceivedMessage>().subject, u"Bericht"_s);
}

TEST_F(Pop3Test, AnEmptyMailboxListsNothing)
{
    Pop3Worker worker;
    QSignalSpy counted(&worker, &Pop3Worker::counted);
    QSignalSpy listed(&worker, &Pop3Worker::headerListed);
    QSignalSpy received(&worker, &Pop3Worker::received);
    receive(worker);
    ASSERT_TRUE(arrives(received));
    // An empty mailbox still reports a count of 0 and finishes with received, with no header
    // emitted.
    EXPECT_EQ(counted.first().at(0).toInt(), 0);
    EXPECT_EQ(listed.count(), 0);
}

TEST_F(Pop3Test, CancellingStopsTheListingAndKeepsTheConnectionForReading)
{
    // Twenty messages keep the listing going, so a cancel after the first header stops it midway.
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(server_.deliver("Subject: note " + QByteArray::number(i) + "\r\n\r\nbody\r\n"));
    Pop3Worker worker;
    QSignalSpy listed(&worker, &Pop3Worker::headerListed);
    QSignalSpy cancelled(&worker, &Pop3Worker::receiveCancelled);
    QSignalSpy received(&worker, &Pop3Worker::received);
    // Cancelled as the first header comes in, on the worker's own thread, so the moment is exact.
    QObject::connect(
        &worker, &Pop3Worker::headerListed, &worker, [&worker] { worker.cancelReceive(); },
        Qt::DirectConnection);
    receive(worker);
    ASSERT_TRUE(arrives(cancelled));
    // receiveCancelled carries how many headers were listed, here 1, and a cancelled listing never
    // emits received.
    EXPECT_EQ(cancelled.first().at(0).toInt(), 1);
    EXPECT_EQ(listed.count(), 1);
    EXPECT_EQ(received.count(), 0);

    // The connection opened by the cancelled receive still serves a read of message 2.
    QSignalSpy read(&worker, &Pop3Worker::messageRead);
    worker.read(2);
    ASSERT_TRUE(arrives(read));
    EXPECT_EQ(read.first().at(1).value<ReceivedMessage>().subject, u"note 2"_s);
}

TEST_F(Pop3Test, ADeletedMessageIsGoneAtTheNextReceive)
{
    deliverTheThreeMails();
    Pop3Worker worker;
    QSignalSpy received(&worker, &Pop3Worker::received);
    QSignalSpy removed(&worker, &Pop3Worker::removed);
    QSignalSpy listed(&worker, &Pop3Worker::headerListed);
    receive(worker);
    // remove is issued without waiting for received. The second receive lists only two messages,
    // so the first session must have ended with QUIT, since POP3 removes marked messages only
    // then.
    worker.remove(2);
    ASSERT_TRUE(arrives(removed));
    listed.clear();
    receive(worker);
    ASSERT_TRUE(arrives(received, 2));
    // received has now fired twice; its last count is 2, and the remaining subjects keep their
    // delivery order.
    EXPECT_EQ(received.last().at(0).toInt(), 2);
    EXPECT_EQ(subjectsOf(listed), QStringList({u"Café crème"_s, u"Bericht"_s}));
    EXPECT_EQ(server_.messagesInMailbox(), 2);
}

TEST_F(Pop3Test, ReadingAMessageMarkedForDeletionFailsQuietlyAndCompletesTheDeletion)
{
    deliverTheThreeMails();
    Pop3Worker worker;
    QSignalSpy removed(&worker, &Pop3Worker::removed);
    QSignalSpy read(&worker, &Pop3Worker::messageRead);
    QSignalSpy readFailed(&worker, &Pop3Worker::readFailed);
    QSignalSpy receiveFailed(&worker, &Pop3Worker::receiveFailed);
    receive(worker);
    // Message 1 is removed and then read: POP3 refuses to retrieve a message already marked for
    // deletion.
    worker.remove(1);
    worker.read(1);
    ASSERT_TRUE(arrives(readFailed));
    // readFailed carries the number, and no receiveFailed is raised, so the failure does not show
    // as a connection error.
    EXPECT_EQ(readFailed.first().at(0).toInt(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(read.count(), 0);
    EXPECT_EQ(receiveFailed.count(), 0);
    EXPECT_EQ(server_.messagesInMailbox(), 2) << "the failed read quits, and the quit removes the message";

    // The connection is closed: reading another message also fails, quietly.
    worker.read(2);
    // The second readFailed emission, so arrives waits for a count of 2.
    ASSERT_TRUE(arrives(readFailed, 2));
    EXPECT_EQ(read.count(), 0);
}

TEST_F(Pop3Test, DeletionsWaitForAnExplicitQuit)
{
    deliverTheThreeMails();
    // Connects over implicit TLS and marks message 1; false if either step fails.
    const auto markFirst = [this](Pop3Session& session) {
        return connect(session) && session.markDeleted(1).ok();
    };
    {
        Pop3Session dropped;
        ASSERT_TRUE(markFirst(dropped));
    } // closed without QUIT
    // A session dropped without QUIT leaves all three messages on the server.
    EXPECT_EQ(server_.messagesInMailbox(), 3);

    Pop3Session session;
    ASSERT_TRUE(markFirst(session));
    // QUIT both closes the session and carries out the marked deletion.
    session.quit();
    EXPECT_FALSE(session.isConnected());
    EXPECT_EQ(server_.messagesInMailbox(), 2);
}

TEST_F(Pop3Test, ARefusedCommandLeavesTheSessionUsable)
{
    deliverTheThreeMails();
    Pop3Session session;
    ASSERT_TRUE(connect(session));
    // Message 99 does not exist, so both RETR and DELE are refused with an error text. The session
    // stays connected and later commands still work.
    const Result<QByteArray> missing = session.retrieve(99);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    EXPECT_TRUE(session.isConnected());
    EXPECT_FALSE(session.markDeleted(99));
    EXPECT_EQ(session.stat().value(), 3);
    const Result<QByteArray> first = session.retrieve(1);
    ASSERT_TRUE(first) << first.error().toStdString();
    // retrieve returns the raw message, and parseMessage decodes it to kLatinText.
    EXPECT_EQ(parseMessage(*first).text, kLatinText);
}

// ---- connecting and logging in ----

class Pop3PortTest : public Pop3Test, public ::testing::WithParamInterface<int>
{
};

TEST_P(Pop3PortTest, TheLoginHappensWhileConnectingAndOnlyUnderTls)
{
    const int port = GetParam();
    Pop3Session session;
    ASSERT_TRUE(connect(session, port));
    // stat works right after connect, with no separate login call, so connect has already logged
    // in.
    const Result<int> count = session.stat();
    ASSERT_TRUE(count) << count.error().toStdString();
    EXPECT_EQ(*count, 0);
    // The login line notes TLS for both ports; on 110 this means STARTTLS ran before the login.
    EXPECT_TRUE(loginLine(server_).contains(QStringLiteral(", TLS"))) << server_.log().toStdString();

    // Connecting the same object again with a wrong password fails and leaves it disconnected,
    // even though it was connected before.
    const Result<void> refused =
        session.connect(account(port, QStringLiteral("wrong")), trust(), routeTo(server_, port));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error().isEmpty());
    EXPECT_FALSE(session.isConnected());
}

TEST_P(Pop3PortTest, ACertificateForAnotherHostIsRefused)
{
    const int port = GetParam();
    QTemporaryDir folder;
    // A second server with its own folder, presenting a certificate made for another host.
    DovecotServer elsewhere(folder.filePath(QStringLiteral("dovecot")));
    ASSERT_TRUE(startServer(elsewhere, certificates_->wrongHostCert, certificates_->wrongHostKey));

    Pop3Session session;
    const QString error = session.connect(account(port), trust(), routeTo(elsewhere, port)).error();
    EXPECT_TRUE(error.contains(QStringLiteral("certificate could not be verified"))) << error.toStdString();
    // Besides the refusal text, that server's log must show no login at all.
    EXPECT_FALSE(elsewhere.log().contains(QStringLiteral("Login:")));
}

// 995 is the implicit TLS port; 110 is the plain port, where STARTTLS is expected.
INSTANTIATE_TEST_SUITE_P(ImplicitTlsAndStls, Pop3PortTest, ::testing::Values(995, 110));

TEST_F(Pop3Test, TheChosenSecurityDecidesAndAPasswordGoesOutInClearOnlyWhenConfirmed)
{
    QTemporaryDir folder;
    DovecotServer clearOnly(folder.filePath(QStringLiteral("dovecot")));
    // Started with no certificate, this server offers no TLS, so STARTTLS is missing there.
    ASSERT_TRUE(startServer(clearOnly, {}, {}));
    struct Case
    {
        const char* name;
        TransportSecurity security;
        DovecotServer* server;
        bool confirmed;
        const char* error; // empty when the login goes through
        bool underTls;
    };
    // ImplicitTls cases go to the TLS port and all others to the plain one. Confirming a clear
    // login does not override a missing STARTTLS: that case still fails with
    // kEncryptionNotOffered.
    const std::vector<Case> cases{
        {"SSL/TLS", TransportSecurity::ImplicitTls, &server_, false, "", true},
        {"STARTTLS offered", TransportSecurity::StartTls, &server_, false, "", true},
        {"STARTTLS not offered", TransportSecurity::StartTls, &clearOnly, true, kEncryptionNotOffered, false},
        {"None unconfirmed", TransportSecurity::None, &clearOnly, false, kClearLoginNotConfirmed, false},
        {"None confirmed", TransportSecurity::None, &clearOnly, true, "", false},
    };
    for (const Case& c : cases) {
        // Starts from the port-110 account and then overrides the security, so the chosen setting
        // decides, not the port.
        ActiveMailAccount account = Pop3Test::account(110);
        account.popSecurity = c.security;
        account.clearLoginConfirmed = c.confirmed;
        const int port =
            c.security == TransportSecurity::ImplicitTls ? c.server->tlsPort() : c.server->plainPort();
        Pop3Session session;
        const Result<void> connected =
            session.connect(account, trust(), ConnectRoute{QStringLiteral("127.0.0.1"), port});
        EXPECT_EQ(connected.error(), QLatin1String(c.error)) << c.name;
        // A successful connect and an empty expected error text must go together.
        EXPECT_EQ(connected.ok(), *c.error == '\0') << c.name;
        if (connected) {
            EXPECT_EQ(session.stat().value(), 0) << c.name;
            EXPECT_EQ(loginLine(*c.server).contains(QStringLiteral(", TLS")), c.underTls) << c.name;
        } else {
            // On refusal, the server's log shows no login.
            EXPECT_FALSE(c.server->log().contains(QStringLiteral("Login:"))) << c.name;
        }
        session.quit();
    }
}

// ---- reading ----

TEST_F(Pop3Test, LatinOneQuotedPrintableTextComesOutRight)
{
    deliverTheThreeMails();
    // Message 1 is the quoted-printable Latin-1 mail, with no HTML and no attachment.
    const std::optional<ReceivedMessage> message = readThroughWorker(1);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, kLatinText);
    EXPECT_EQ(message->subject, u"Café crème"_s);
    EXPECT_TRUE(message->html.isEmpty());
    EXPECT_TRUE(message->attachments.empty());
}

TEST_F(Pop3Test, TheHtmlPartOfAnAlternativeIsTheTextShown)
{
    deliverTheThreeMails();
    const std::optional<ReceivedMessage> message = readThroughWorker(2);
    ASSERT_TRUE(message);
    // For a multipart/alternative, text holds the HTML part, the same as html, not the plain
    // alternative.
    EXPECT_EQ(message->text, kPlanHtml);
    EXPECT_EQ(message->html, kPlanHtml);
    EXPECT_EQ(message->sender, u"Bob <bob@example.org>"_s);
    // To is split at the comma into two entries, each kept with its display name.
    EXPECT_EQ(message->recipients, QStringList({u"ann@example.org"_s, u"Carl <carl@example.org>"_s}));
    EXPECT_EQ(message->copies, QStringList({u"dora@example.org"_s}));
}

TEST_F(Pop3Test, AnAttachmentKeepsItsDecodedNameAndEveryByte)
{
    deliverTheThreeMails();
    const std::optional<ReceivedMessage> message = readThroughWorker(3);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, u"See the attached report."_s);
    ASSERT_EQ(message->attachments.size(), 1u);
    EXPECT_EQ(message->attachments[0].name, kReportName);
    // The decoded attachment must equal all 1024 bytes, CR, LF and NUL among them.
    EXPECT_EQ(message->attachments[0].bytes, everyByte());

    const QString folder = folder_.filePath(QStringLiteral("EMailAttm"));
    // The folder does not exist yet, so saveAttachments must create it.
    const SavedAttachments saved = saveAttachments(*message, kReportName, folder);
    ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
    ASSERT_EQ(saved.paths, QStringList({folder + u'/' + kReportName}));
    EXPECT_EQ(test::readFile(saved.paths[0]), everyByte());
}

TEST(ReceivedMessageTest, PartsWithoutANameAndForwardedMessagesCanStillBeSaved)
{
    const QByteArray raw = "Subject: Fwd\r\n"
                           "MIME-Version: 1.0\r\n"
                           "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
                           "\r\n"
                           "--b\r\n"
                           "Content-Type: image/png\r\n"
                           "\r\n"
                           "png\r\n"
                           "--b\r\n"
                           "Content-Type: message/rfc822\r\n"
                           "\r\n"
                           "Subject: Inner\r\n"
                           "\r\n"
                           "inner body\r\n"
                           "--b--\r\n";
    // An unnamed image part is called "attachment". An embedded message/rfc822 part is called
    // "message.eml" and keeps its raw bytes, which parse again as a message.
    const ReceivedMessage message = parseMessage(raw);
    ASSERT_EQ(message.attachments.size(), 2u);
    EXPECT_EQ(message.attachments[0].name, u"attachment"_s);
    EXPECT_EQ(message.attachments[0].bytes, "png");
    EXPECT_EQ(message.attachments[1].name, u"message.eml"_s);
    EXPECT_EQ(parseMessage(message.attachments[1].bytes).subject, u"Inner"_s);
    // No part is text/plain, so there is no text to show.
    EXPECT_TRUE(message.text.isEmpty());
}

// ---- saving attachments ----

struct HostileName
{
    // A name as a message might carry it, and the file name it must be saved under.
    const char* fromMessage;
    const char* savedAs; // empty: refused
};

class HostileAttachmentNameTest : public ::testing::TestWithParam<HostileName>
{
};

TEST_P(HostileAttachmentNameTest, StaysInsideTheFolderOrIsRefused)
{
    const QString name = QString::fromUtf8(GetParam().fromMessage);
    const QString expected = QString::fromUtf8(GetParam().savedAs);
    // safeAttachmentName alone must give the expected name; saving is then checked against the
    // same expectation.
    EXPECT_EQ(safeAttachmentName(name), expected);

    QTemporaryDir root;
    // The save folder lies two levels down, so a name climbing out with ".." would land in a, b or
    // the root, which the entry checks below catch.
    const QString folder = root.filePath(QStringLiteral("a/b/EMailAttm"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ReceivedMessage message;
    message.attachments.push_back({name, "content"});
    const SavedAttachments saved = saveAttachments(message, name, folder);
    // A refused name saves nothing and reports an error.
    if (expected.isEmpty()) {
        EXPECT_TRUE(saved.paths.isEmpty());
        EXPECT_FALSE(saved.error.isEmpty());
    } else {
        EXPECT_EQ(saved.paths, QStringList({folder + u'/' + expected}));
        EXPECT_EQ(test::readFile(folder + u'/' + expected), "content");
    }
    // Nothing may appear beside a in the root or beside b in a, whatever place the name aimed at.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({u"a"_s}));
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("a"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({u"b"_s}));
}

// Path parts are stripped to the last component, for both slash kinds. Control characters, the
// right-to-left override, dot-only or blank names and a trailing separator are refused; trailing
// dots and spaces are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileAttachmentNameTest,
    ::testing::Values(HostileName{"report.pdf", "report.pdf"}, HostileName{"../../x", "x"},
                      HostileName{"/etc/passwd", "passwd"}, HostileName{"..\\..\\evil.dll", "evil.dll"},
                      HostileName{"a\x01"
                                  "b",
                                  ""},
                      HostileName{"..", ""}, HostileName{"../..", ""}, HostileName{".", ""},
                      HostileName{"folder/", ""}, HostileName{"invoice\u202Efdp.exe", ""},
                      HostileName{"plan.pdf. ", "plan.pdf"}, HostileName{"   ", ""}, HostileName{"...", ""}));

TEST(AttachmentNamesTest, TheSameNameAgainIsNumberedAndNothingIsOverwritten)
{
    struct Case
    {
        QString name;
        QStringList savedAs;
    };
    // The number goes before the last extension, or after the whole name when it has none. A name
    // that is only a leading dot and a word counts as having no extension, only the last dot marks
    // an extension, and a % in the name is kept literally.
    const Case cases[] = {
        {QStringLiteral("a.pdf"), {u"a (2).pdf"_s, u"a (3).pdf"_s}},
        {QStringLiteral("notes"), {u"notes (2)"_s, u"notes (3)"_s}},
        {QStringLiteral(".profile"), {u".profile (2)"_s, u".profile (3)"_s}},
        {QStringLiteral("50%1.tar.gz"), {u"50%1.tar (2).gz"_s, u"50%1.tar (3).gz"_s}},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        // The name is already taken, so the first save becomes (2) and the second (3).
        ASSERT_TRUE(test::writeFile(folder.filePath(c.name), "already there"));
        ReceivedMessage message;
        // Only attachments whose name equals the requested one are saved, in message order;
        // "other" is left out.
        message.attachments = {{c.name, "first"}, {QStringLiteral("other"), "other"}, {c.name, "second"}};
        const SavedAttachments saved = saveAttachments(message, c.name, folder.path());
        ASSERT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
        ASSERT_EQ(saved.paths, QStringList({folder.filePath(c.savedAs[0]), folder.filePath(c.savedAs[1])}));
        // The file already there keeps its content.
        EXPECT_EQ(test::readFile(folder.filePath(c.name)), "already there");
        EXPECT_EQ(test::readFile(saved.paths[0]), "first");
        EXPECT_EQ(test::readFile(saved.paths[1]), "second");
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("other"))));
    }
}

TEST(AttachmentNamesTest, ALinkInTheFolderIsNotWrittenThrough)
{
    QTemporaryDir folder;
    const QString outside = folder.filePath(QStringLiteral("outside.txt"));
    QDir().mkpath(folder.filePath(QStringLiteral("EMailAttm")));
    // a.txt in the save folder is a link to a file that does not exist yet; writing through it
    // would create outside.txt.
    ASSERT_TRUE(QFile::link(outside, folder.filePath(QStringLiteral("EMailAttm/a.txt"))));
    ReceivedMessage message;
    message.attachments.push_back({QStringLiteral("a.txt"), "content"});
    const SavedAttachments saved =
        saveAttachments(message, QStringLiteral("a.txt"), folder.filePath(QStringLiteral("EMailAttm")));
    // The link counts as a taken name, so the save goes to a (2).txt and outside.txt never
    // appears.
    EXPECT_EQ(saved.paths, QStringList({folder.filePath(QStringLiteral("EMailAttm/a (2).txt"))}));
    EXPECT_FALSE(QFile::exists(outside));
}

// ---- text as it was sent ----

// Messages written for this test, each with what a reader must see of it.
TEST(ReceivedMessageTest, EveryByteOfTheTextAndEveryNameReachTheReader)
{
    struct Case
    {
        const char* name;
        QByteArray raw;
        QString text;
        QString sender;
        QString subject;
    };
    // Shared headers; most cases append their own Content-Type and body.
    const QByteArray from = "From: Ann <ann@example.org>\r\nSubject: s\r\n";
    // Bytes that break a declared ASCII charset are read as UTF-8 when they form valid UTF-8, and
    // otherwise as Windows-1252, with an unassigned byte kept as the same code point. A missing or
    // unfound boundary leaves the whole body as text, and a first line without a colon starts the
    // body. Encoded line breaks in headers become single spaces.
    const std::vector<Case> cases{
        {"8-bit Latin under us-ascii",
         from + "Content-Type: text/plain; charset=us-ascii\r\n\r\nDrachenk\xf6pfe\r\n", u"Drachenköpfe\n"_s,
         u"Ann <ann@example.org>"_s, u"s"_s},
        {"UTF-8 maths without a charset",
         from + "Content-Type: text/plain\r\n\r\n\xe2\x88\x91 \xe2\x89\xa4 \xe2\x88\x9e\r\n", u"∑ ≤ ∞\n"_s,
         u"Ann <ann@example.org>"_s, u"s"_s},
        {"Windows-1252 marks under ascii",
         from + "Content-Type: text/plain; charset=ASCII\r\n\r\n\x80 5 \x93quoted\x94 \x81\r\n",
         QStringLiteral("€ 5 “quoted” \u0081\n"), u"Ann <ann@example.org>"_s, u"s"_s},
        {"quoted-printable 8-bit under us-ascii",
         from + "Content-Type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: "
                "quoted-printable\r\n\r\n"
                "caf=E9\r\n",
         u"café\n"_s, u"Ann <ann@example.org>"_s, u"s"_s},
        {"a boundary that is never found",
         from + "Content-Type: multipart/mixed; boundary=\"zzz\"\r\n\r\nThe text itself\r\n--yyy\r\nmore\r\n",
         u"The text itself\n--yyy\nmore\n"_s, u"Ann <ann@example.org>"_s, u"s"_s},
        {"a multipart without boundary", from + "Content-Type: multipart/mixed\r\n\r\nJust words\r\n",
         u"Just words\n"_s, u"Ann <ann@example.org>"_s, u"s"_s},
        {"no blank line after the headers", from + "Hello there\r\nsecond line\r\n",
         u"Hello there\nsecond line\n"_s, u"Ann <ann@example.org>"_s, u"s"_s},
        {"a null sender with a name", "From: MAILER DAEMON <>\r\nSubject: Undelivered\r\n\r\nbounced\r\n",
         u"bounced\n"_s, u"MAILER DAEMON <>"_s, u"Undelivered"_s},
        {"line breaks in encoded headers",
         "From: =?UTF-8?Q?Ann=0D=0ASmith?= <ann@example.org>\r\nSubject: "
         "=?UTF-8?Q?one=0D=0Atwo=0Athree?=\r\n\r\nx\r\n",
         u"x\n"_s, u"Ann Smith <ann@example.org>"_s, u"one two three"_s},
        {"headers only, as TOP n 0 gives them", from, u""_s, u"Ann <ann@example.org>"_s, u"s"_s},
    };
    for (const Case& c : cases) {
        const ReceivedMessage message = parseMessage(c.raw);
        EXPECT_EQ(message.text, c.text) << c.name;
        EXPECT_EQ(QString(message.sender).remove(u'"'), c.sender) << c.name; // quoted or not
        EXPECT_EQ(message.subject, c.subject) << c.name;
    }
}

// ---- showing ----

TEST(ReceivedMessageTest, TheListDateHasTwoDigitDaysTheMonthNameAndTwentyFourHours)
{
    // The default locale is saved and restored, since listDate follows it and every test in the
    // process shares it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under US English the day is padded to two digits and the month is abbreviated; an invalid
    // date gives an empty string.
    EXPECT_EQ(listDate(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))), u"05 Mar 2026 14:07:09"_s);
    EXPECT_EQ(listDate(QDateTime()), u""_s);
    QLocale::setDefault(before);
}

TEST(ReceivedMessageTest, ThePageHoldsEveryLineRunsNoScriptAndFetchesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.htm"));
    // An older, longer file is written first, so the check for "older" shows the page replaces the
    // whole file.
    ASSERT_TRUE(test::writeFile(path, "an older, longer page\r\n"));
    ASSERT_TRUE(writeMessagePage(QStringLiteral("<p>Grüße</p>\n<script>alert(1)</script>\n"), path));
    const QByteArray page = test::readFile(path);
    // The page opens with a UTF-8 byte order mark and a Content-Security-Policy that allows no
    // scripts, remote fetches or form posts. A base tag follows that opens links in a new window.
    ASSERT_TRUE(page.startsWith("\xEF\xBB\xBF<meta http-equiv=\"Content-Security-Policy\" "));
    EXPECT_TRUE(page.contains("content=\"default-src 'none'; img-src data: cid:; style-src 'unsafe-inline'; "
                              "form-action 'none'; base-uri 'none'\">\r\n<base target=\"_blank\">\r\n<p>"))
        << page.constData();
    // Each LF in the given HTML comes out as CRLF, stored as UTF-8. The script stays in the file
    // as written; the policy is what keeps it from running.
    EXPECT_TRUE(page.endsWith(">\r\n<p>Gr\xC3\xBC\xC3\x9F"
                              "e</p>\r\n<script>alert(1)</script>\r\n"));
    EXPECT_FALSE(page.contains("older"));
}

} // namespace
