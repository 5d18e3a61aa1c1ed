/*
 * Tests GmailClient against GmailStandIn. The fixture seeds thirteen inbox messages, the second
 * with copies and a PDF attachment. It writes settings that point at the local server and gives
 * the client a browser that follows the consent redirect. Each test starts an action, waits on the
 * client's signals with QSignalSpy, and checks both what the client reports and what the server
 * counted. They cover the first authorisation and paging, token renewal and withdrawn grants, a
 * consent left unanswered, the errors told to the user, and helper rules for recipient boxes, page
 * parsing and service addresses.
 */
#include "mail/GmailClient.h"
#include "mail/GmailMessages.h"
#include "mail/GmailService.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "mail/GmailStandIn.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

QByteArray mailText(int number, const QByteArray& extraHeaders = {}, const QByteArray& body = "Hello.\r\n")
{
    return "From: Sender " + QByteArray::number(number) + " <sender" + QByteArray::number(number) +
           "@example.com>\r\nTo: ann@example.com\r\nSubject: Message " + QByteArray::number(number) +
           "\r\nDate: Fri, 13 Mar 2026 10:00:00 +0000\r\n" + extraHeaders + "\r\n" + body;
}

// Makes message 2 multipart with two copy addresses, so reading it tests Cc parsing and attachment
// names; boundary b matches kParts.
const QByteArray kWithAttachment = "Cc: bob@example.com, carol@example.com\r\nMIME-Version: 1.0\r\n"
                                   "Content-Type: multipart/mixed; boundary=\"b\"\r\n";
const QByteArray kParts =
    "--b\r\nContent-Type: text/plain\r\n\r\nSee the plan.\r\n"
    "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
    "filename=\"plan.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n";

class GmailTest : public ::testing::Test
{
protected:
    GmailTest()
    {
        // Ids m1 to m13 give one full page of ten and a second page of three.
        for (int i = 1; i <= 13; ++i)
            standIn.inbox.push_back(
                {QStringLiteral("m%1").arg(i), i == 2 ? mailText(i, kWithAttachment, kParts) : mailText(i)});
        standIn.writeSettings(settingsFile);
        // The settings must be written before gmailService reads them.
        client.setService(gmailService(settingsFile));
        // The user's browser: it follows the consent page's redirect back to the program's listener.
        client.openConsentPage = [this](const QUrl& url) { browser.get(QNetworkRequest(url)); };
    }

    // Lists the next page and answers the subjects shown, or nullopt with the error when the list failed.
    std::optional<QStringList> listPage()
    {
        // The spy exists before listNextPage, so a synchronous emission is caught, and the isEmpty
        // check then skips the wait.
        QSignalSpy listed(&client, &GmailClient::listed);
        client.listNextPage();
        if (listed.isEmpty() && !listed.wait(10000))
            return std::nullopt;
        // The first argument of listed is the error text, empty on success.
        error = listed.first().first().toString();
        if (!error.isEmpty())
            return std::nullopt;
        QStringList subjects;
        for (const MessageHeader& header : client.page())
            subjects << header.subject;
        return subjects;
    }

    bool authorise()
    {
        QSignalSpy authorized(&client, &GmailClient::authorized);
        // The first listing starts the consent and fails for lack of a token; authorized follows
        // once the browser's redirect is handled.
        EXPECT_FALSE(listPage()) << "nothing can be listed before the user agrees";
        return authorized.wait(10000);
    }

    // Lists a page, which cannot be done before the user agrees, and answers what the user was told stopped
    // the authorisation; empty when nothing was told.
    QString problemOfListing()
    {
        QSignalSpy problems(&client, &GmailClient::accountProblem);
        EXPECT_FALSE(listPage());
        // Empty when accountProblem does not arrive within 10 s.
        return problems.wait(10000) ? problems.first().first().toString() : QString();
    }

    static QStringList subjects(int from, int to)
    {
        QStringList texts;
        for (int i = from; i <= to; ++i)
            texts << QStringLiteral("Message %1").arg(i);
        return texts;
    }

    // QCoreApplication keeps references to argc and argv, so they are static and outlive every
    // fixture.
    inline static int argc_ = 1;
    inline static char appName_[] = "orvane_core_tests";
    inline static char* argv_[] = {appName_, nullptr};
    // Made first, before the objects that talk over the network.
    std::unique_ptr<QCoreApplication> app_ =
        QCoreApplication::instance() != nullptr ? nullptr : std::make_unique<QCoreApplication>(argc_, argv_);
    // Members are built in declaration order: the application first, then the folder, and the
    // client after the cipher it uses.
    QTemporaryDir dir;
    QString settingsFile = dir.filePath(QStringLiteral("Orvane.ini"));
    // The client id and secret written to the settings; one test later changes the secret.
    test::GmailStandIn standIn{QStringLiteral("123-test.apps.example.com"), QStringLiteral("s3cret_Value")};
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    // Tokens go to the file that gmailTokenFile derives from the settings file and pass through
    // cipher.
    GmailClient client{gmailTokenFile(settingsFile), cipher};
    QNetworkAccessManager browser;
    QString error;
};

TEST_F(GmailTest, AuthorisesOnceThenListsPageByPageReadsAndSends)
{
    // On failure, the server's reason for refusing the code exchange is shown.
    ASSERT_TRUE(authorise()) << standIn.lastVerifierProblem.toStdString();
    EXPECT_EQ(standIn.codeExchanges, 1);
    EXPECT_TRUE(standIn.lastVerifierProblem.isEmpty()) << standIn.lastVerifierProblem.toStdString();

    // Ten a page; after the last page, the first again.
    EXPECT_EQ(listPage(), subjects(1, 10)) << error.toStdString();
    ASSERT_EQ(client.page().size(), 10u);
    EXPECT_EQ(client.page()[0].sender, u"Sender 1 <sender1@example.com>"_s);
    EXPECT_EQ(client.page()[0].date, listDate(QDateTime(QDate(2026, 3, 13), QTime(10, 0), Qt::UTC)));
    // The second page holds m11 to m13; the third listing starts over at m1.
    EXPECT_EQ(listPage(), subjects(11, 13));
    EXPECT_EQ(listPage(), subjects(1, 10));

    QSignalSpy read(&client, &GmailClient::messageRead);
    // page()[1] is m2, the multipart message with copies and the PDF.
    client.read(client.page()[1].id);
    ASSERT_TRUE(read.wait(10000));
    // The read message is the second argument of messageRead.
    const auto message = read.first().at(1).value<ReceivedMessage>();
    EXPECT_EQ(message.recipients, QStringList{u"ann@example.com"_s});
    EXPECT_EQ(message.copies, (QStringList{u"bob@example.com"_s, u"carol@example.com"_s}));
    ASSERT_EQ(message.attachments.size(), 1u);
    EXPECT_EQ(message.attachments[0].name, u"plan.pdf"_s);

    const QString attachment = dir.filePath(QStringLiteral("notes.txt"));
    test::writeFile(attachment, "the notes");
    QSignalSpy sent(&client, &GmailClient::sendFinished);
    // The recipient boxes are given as a user types them, To with a trailing semicolon; the server
    // decodes what was actually sent.
    client.send({{},
                 u"dan@example.com;"_s,
                 u"eve@example.com"_s,
                 u"Re: plan"_s,
                 {u"Fine."_s, u"Dan"_s},
                 {attachment},
                 {}});
    ASSERT_TRUE(sent.wait(10000));
    EXPECT_TRUE(sent.first().first().toBool()) << sent.first().at(1).toString().toStdString();
    ASSERT_EQ(standIn.sent.size(), 1u);
    // parseMessage reads the raw bytes back, so the checks cover how the client encoded the
    // recipients, the text lines and the attachment.
    const ReceivedMessage arrived = parseMessage(standIn.sent[0]);
    EXPECT_EQ(arrived.recipients, QStringList{u"dan@example.com"_s});
    EXPECT_EQ(arrived.copies, QStringList{u"eve@example.com"_s});
    EXPECT_EQ(arrived.text, u"Fine.\nDan\n"_s);
    ASSERT_EQ(arrived.attachments.size(), 1u);
    EXPECT_EQ(arrived.attachments[0].name, u"notes.txt"_s);
    EXPECT_EQ(arrived.attachments[0].bytes, "the notes");
    EXPECT_EQ(standIn.consentRequests, 1) << "the user was asked once";

    // Kept for the next run, but never readable in the file.
    const QByteArray kept = test::readFile(gmailTokenFile(settingsFile));
    EXPECT_TRUE(kept.contains("[tokens]"));
    EXPECT_FALSE(kept.contains("access-")) << kept.toStdString();
    EXPECT_FALSE(kept.contains("refresh-")) << kept.toStdString();
    EXPECT_EQ(QFile::permissions(gmailTokenFile(settingsFile)),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    // A second client on the same file lists without any consent, so its success shows the stored
    // tokens are read back.
    GmailClient nextRun(gmailTokenFile(settingsFile), cipher);
    nextRun.setService(gmailService(settingsFile));
    QSignalSpy listed(&nextRun, &GmailClient::listed);
    nextRun.listNextPage();
    ASSERT_TRUE(listed.wait(10000));
    EXPECT_EQ(listed.first().first().toString(), u""_s);
    EXPECT_EQ(nextRun.page().size(), 10u);
}

TEST_F(GmailTest, AnExpiredTokenIsRenewedAndAWithdrawnGrantAsksTheUserOnce)
{
    ASSERT_TRUE(authorise());
    // Every access token given so far is refused; the client must renew once for the whole page of
    // ten message requests.
    standIn.expireAccessTokens();
    EXPECT_EQ(listPage(), subjects(1, 10)) << error.toStdString();
    EXPECT_EQ(standIn.refreshes, 1) << "ten requests refused at once renew the token once";

    // The refresh token is refused too, so only a new consent helps; the listing after it goes on
    // where paging had stopped.
    standIn.withdrawGrants();
    ASSERT_TRUE(authorise());
    EXPECT_EQ(standIn.consentRequests, 2);
    EXPECT_EQ(listPage(), subjects(11, 13)) << error.toStdString();
}

// The user closed the consent page without answering: asking again shows the same consent again, whose
// answer the same listener waits for; no second consent is started beside it.
TEST_F(GmailTest, AConsentPageLeftUnansweredIsShownAgainWithoutASecondConsent)
{
    QList<QUrl> offered;
    // A browser that never opens the page, so the consent stays unanswered.
    client.openConsentPage = [&](const QUrl& url) { offered << url; };
    EXPECT_FALSE(listPage());
    EXPECT_EQ(error, u"The web-mail account is waiting for your authorisation in the browser."_s);
    client.openConsentPage = [&](const QUrl& url) {
        offered << url;
        browser.get(QNetworkRequest(url));
    };
    ASSERT_TRUE(authorise());
    ASSERT_EQ(offered.size(), 2);
    // The same URL, so the same state and challenge are offered again.
    EXPECT_EQ(offered[1], offered[0]);
    // Only the second offer reached the server.
    EXPECT_EQ(standIn.consentRequests, 1);
    EXPECT_EQ(listPage(), subjects(1, 10)) << error.toStdString();
}

TEST_F(GmailTest, WhatStopsTheAuthorisationIsToldToTheUser)
{
    // The answer to the consent carries another state than the one sent: it is refused, and said so.
    client.openConsentPage = [this](const QUrl& url) {
        // The state is replaced before the server sees the request, so the redirect echoes the
        // forged state.
        QUrl forged = url;
        QUrlQuery query(url);
        query.removeQueryItem(QStringLiteral("state"));
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
        forged.setQuery(query);
        browser.get(QNetworkRequest(forged));
    };
    QString problem = problemOfListing();
    EXPECT_TRUE(problem.contains(u"did not belong"_s)) << problem.toStdString();
    EXPECT_FALSE(client.isAuthorizing());
    // Refused by the client before any code exchange.
    EXPECT_EQ(standIn.codeExchanges, 0);

    // The service refuses the program's credentials: the user hears the service's reason, once.
    client.openConsentPage = [this](const QUrl& url) { browser.get(QNetworkRequest(url)); };
    // The client only sees the new secret after setService reloads the settings.
    QSettings(settingsFile, QSettings::IniFormat).setValue("GMail/ClientSecret", u"not-the-secret"_s);
    client.setService(gmailService(settingsFile));
    problem = problemOfListing();
    EXPECT_TRUE(problem.endsWith(u"did not grant access: invalid_client"_s)) << problem.toStdString();
    EXPECT_FALSE(client.isAuthorizing());
    EXPECT_EQ(standIn.codeExchanges, 0) << "refused before the code was looked at";

    // Another program holds the port the answer comes back to.
    QTcpServer other;
    // A listening server keeps this port taken, so the client's listener cannot bind it, and the
    // error names the port.
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    QSettings(settingsFile, QSettings::IniFormat).setValue("GMail/CallbackPort", other.serverPort());
    client.setService(gmailService(settingsFile));
    EXPECT_FALSE(listPage());
    EXPECT_TRUE(error.contains(QString::number(other.serverPort()))) << error.toStdString();
    // The refused secret above made the second consent request; the taken port stops this attempt
    // before a third.
    EXPECT_EQ(standIn.consentRequests, 2);
}

TEST(GmailRules, AddressesIdentifiersAndRecipientBoxes)
{
    // A box must end with a semicolon unless it is empty, and one already closed stays unchanged.
    const struct
    {
        QString box;
        QString closed;
    } boxes[] = {{u""_s, u""_s},
                 {u"ann@example.com"_s, u"ann@example.com;"_s},
                 {u"a@x.com;b@y.com;"_s, u"a@x.com;b@y.com;"_s}};
    for (const auto& c : boxes)
        EXPECT_EQ(closedRecipientList(c.box), c.closed) << c.box.toStdString();

    // Ids that could change a request path, such as ones with slashes or spaces, are dropped, and
    // text that is not JSON gives nullopt.
    const std::optional<GmailPage> page =
        parseGmailPage(R"({"messages":[{"id":"18c2f0a1"},{"id":"../../settings"},{"id":"a b"}]})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ids, QStringList{u"18c2f0a1"_s}) << "identifiers go into request paths";
    EXPECT_FALSE(parseGmailPage("<html>"));

    // HTTPS to any host and plain HTTP only to loopback hosts are expected to pass; other schemes
    // are not.
    const struct
    {
        const char* api;
        bool safe;
    } addresses[] = {{"https://mail.example.com/api", true},
                     {"http://127.0.0.1:8080/api", true},
                     {"http://localhost/api", true},
                     {"http://mail.example.com/api", false},
                     {"ftp://127.0.0.1/api", false}};
    for (const auto& c : addresses) {
        GmailService service;
        service.authorizationUrl = QUrl(u"https://accounts.example.com/auth"_s);
        service.tokenUrl = QUrl(u"https://accounts.example.com/token"_s);
        service.apiBase = QUrl(QString::fromLatin1(c.api));
        // An empty result from insecureServiceAddress means the address is accepted.
        EXPECT_EQ(insecureServiceAddress(service).isEmpty(), c.safe) << c.api;
    }
}

} // namespace
