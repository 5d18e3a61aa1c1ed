#include "mail/GObjectPtr.h"
#include "mail/OutgoingMail.h"
#include "mail/SmtpSender.h"
#include "mail/ZipAttachment.h"

#include "TestSupport.h"
#include "mail/SmtpTestServer.h"
#include "mail/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;
using orvane::test::ReceivedMail;
using orvane::test::SmtpServerMode;
using orvane::test::SmtpServerSetup;

namespace {

// The login the test server expects when start is given a user; passing another user to start
// makes this login fail.
const QString kUser = QStringLiteral("ann-smtp");
// Holds spaces and double quotes; AWrongPasswordIsReportedInTheServersWords checks that this text
// never appears in an error.
const QString kPassword = QStringLiteral("s3cret \"pass\" word");

// ---- reading what arrived ----

struct Attachment
{
    // Taken from the part's filename parameter.
    QString name;
    // The content type as "type/subtype" text, without parameters.
    QString type;
    // The content after its transfer encoding is undone, so it can be compared with the file that
    // was attached.
    QByteArray bytes;
};

// The parts of a parsed message that the tests compare against what was composed.
struct DecodedMail
{
    QString from;
    QString replyTo;
    QString to;
    // True whenever a Cc header exists, even an empty one, so "no Cc header" can be told apart
    // from an empty address list.
    bool hasCcHeader = false;
    QString subject;
    // The body text; takePart overwrites it, so with several unnamed text parts only the last one
    // remains.
    QString text;
    // In the order the parts appear in the message.
    std::vector<Attachment> attachments;
};

// Formats one address list of the message as a single comma-separated string; FALSE asks for
// unencoded text, so non-ASCII display names come back as UTF-8.
QString addressText(GMimeMessage* message, GMimeAddressType type)
{
    gchar* text =
        internet_address_list_to_string(g_mime_message_get_addresses(message, type), nullptr, FALSE);
    // The string from GMime is copied into the QString before it is freed.
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Writing a part's data wrapper to a stream decodes its transfer encoding, so base64 or
// quoted-printable content comes back as the original bytes.
QByteArray decodedContent(GMimePart* part)
{
    const GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(part), stream.get());
    // The byte array belongs to the stream, so it is copied into the QByteArray before GObjectPtr
    // releases the stream at scope end.
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

// Sorts one leaf part: a text part without a filename becomes the body, and anything else,
// including a named text part, becomes an attachment.
void takePart(GMimeObject* object, DecodedMail& mail)
{
    // Precondition: object is a leaf part; decode only passes the top-level body or the direct
    // children of a top-level multipart.
    GMimePart* part = GMIME_PART(object);
    if (g_mime_part_get_filename(part) == nullptr && GMIME_IS_TEXT_PART(object)) {
        gchar* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
        mail.text = QString::fromUtf8(text);
        g_free(text);
        return;
    }
    // The returned MIME type string is freed only after it has been copied into the pushed
    // Attachment.
    gchar* type = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object));
    mail.attachments.push_back(
        {QString::fromUtf8(g_mime_part_get_filename(part)), QString::fromUtf8(type), decodedContent(part)});
    g_free(type);
}

// Parses raw message bytes; input that GMime cannot turn into a message yields an empty
// DecodedMail, so the test's later comparisons fail instead of crashing.
DecodedMail decode(const QByteArray& raw)
{
    DecodedMail mail;
    const GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size())));
    const GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message)
        return mail;
    mail.from = addressText(message.get(), GMIME_ADDRESS_TYPE_FROM);
    mail.replyTo = addressText(message.get(), GMIME_ADDRESS_TYPE_REPLY_TO);
    mail.to = addressText(message.get(), GMIME_ADDRESS_TYPE_TO);
    // The header itself is checked, not the address list, because a missing header and an empty
    // one both give empty address text.
    mail.hasCcHeader = g_mime_object_get_header(GMIME_OBJECT(message.get()), "Cc") != nullptr;
    mail.subject = QString::fromUtf8(g_mime_message_get_subject(message.get()));
    // A single-part message is itself the body; for a multipart only direct children are visited,
    // and nested multiparts are not descended into.
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    if (!GMIME_IS_MULTIPART(body)) {
        takePart(body, mail);
        return mail;
    }
    for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(body)); ++i)
        takePart(g_mime_multipart_get_part(GMIME_MULTIPART(body), i), mail);
    return mail;
}

// One archive entry as read back by zipEntries.
struct ZipEntry
{
    QString name;
    QByteArray bytes;
    // True only for entries stored with deflate compression; stored entries give false.
    bool deflated = false;
};

// Reads every entry of the archive at path by index, in archive order; an archive that cannot be
// opened gives an empty vector, so size checks fail.
std::vector<ZipEntry> zipEntries(const QString& path)
{
    std::vector<ZipEntry> entries;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (archive == nullptr)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // Sized from the uncompressed size in the entry's stat; zip_fread decompresses into this
        // buffer.
        QByteArray bytes(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries.push_back({QString::fromUtf8(stat.name), bytes, stat.comp_method == ZIP_CM_DEFLATE});
    }
    zip_close(archive);
    return entries;
}

// Each byte is drawn uniformly from 0 to 255 by the global generator, so the content changes from
// run to run and almost surely contains every byte value.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A text whose bytes a careless transfer would change: bare and CR LF line ends, a lone dot, a NUL.
const QByteArray kNotes = QByteArrayLiteral("first\r\n.\r\nFrom here\nlast line without end\0tail  ");

// Semicolons and commas separate addresses only outside double quotes and angle brackets,
// backslash escapes inside quotes are kept, and pieces are trimmed with empty ones dropped.
TEST(OutgoingMailTest, AddressListsSplitOutsideQuotesAndAngleBrackets)
{
    struct Case
    {
        const char* typed;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"ann@example.com", {u"ann@example.com"_s}},
        {"ann@example.com;bob@example.com", {u"ann@example.com"_s, u"bob@example.com"_s}},
        {"ann@example.com, bob@example.com ; carl@example.com",
         {u"ann@example.com"_s, u"bob@example.com"_s, u"carl@example.com"_s}},
        {"\"Smith; Ann\" <ann@example.com>; bob@example.com",
         {u"\"Smith; Ann\" <ann@example.com>"_s, u"bob@example.com"_s}},
        {"\"Smith, Ann\" <ann@example.com>,bob@example.com",
         {u"\"Smith, Ann\" <ann@example.com>"_s, u"bob@example.com"_s}},
        {"\"Say \\\"hi; there\\\"\" <ann@example.com>;bob@example.com",
         {u"\"Say \\\"hi; there\\\"\" <ann@example.com>"_s, u"bob@example.com"_s}},
        {"Ann <ann;x@example.com>;bob@example.com", {u"Ann <ann;x@example.com>"_s, u"bob@example.com"_s}},
        {";ann@example.com;;  ; bob@example.com;", {u"ann@example.com"_s, u"bob@example.com"_s}},
        {"", {}},
        {" ;, ", {}},
    };
    // The typed text is printed with a failure so the failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(splitAddressList(QString::fromUtf8(c.typed)), c.expected) << c.typed;
}

TEST(OutgoingMailTest, TheMessageHoldsWhatWasComposedInStandardForm)
{
    OutgoingMail mail;
    mail.from = QStringLiteral("Ann Example <ann@example.com>");
    mail.to = QStringLiteral("bob@example.com; \"Carl; Jr\" <carl@example.com>");
    // A Cc of only spaces holds no addresses, so no Cc header at all is expected.
    mail.cc = QStringLiteral("   ");
    mail.subject = QStringLiteral("Grüße – 100 €");
    mail.bodyLines = {QStringLiteral("Hallo Bob,"), QStringLiteral("naïve café ✓")};
    // A fixed time with a 3600-second offset makes the Date header exact: 2 Dec 2026 09:30:05 at
    // UTC+1 must read "Wed, 02 Dec 2026 09:30:05 +0100".
    const Result<QByteArray> built =
        buildMessage(mail, QDateTime(QDate(2026, 12, 2), QTime(9, 30, 5), QTimeZone(3600)));
    ASSERT_TRUE(built) << built.error().toStdString();
    const QByteArray& raw = *built;

    const DecodedMail decoded = decode(raw);
    EXPECT_EQ(decoded.from, u"Ann Example <ann@example.com>"_s);
    // When a From address is composed, Reply-To carries the same address.
    EXPECT_EQ(decoded.replyTo, decoded.from);
    // The typed semicolon separators come back as ", ", while the quoted display name keeps its
    // own semicolon.
    EXPECT_EQ(decoded.to, u"bob@example.com, \"Carl; Jr\" <carl@example.com>"_s);
    EXPECT_FALSE(decoded.hasCcHeader);
    EXPECT_EQ(decoded.subject, mail.subject);
    // Body lines are joined with CR LF and the body ends with a final CR LF.
    EXPECT_EQ(decoded.text, mail.bodyLines.join(u"\r\n"_s) + u"\r\n"_s);
    EXPECT_TRUE(decoded.attachments.empty());

    // The headers are everything before the first empty line.
    const QByteArray headers = raw.left(raw.indexOf("\r\n\r\n"));
    // The non-ASCII subject must be an encoded word; the text is lowercased so the charset name
    // may be written in either case.
    EXPECT_TRUE(headers.toLower().contains("subject: =?utf-8?")) << headers.constData();
    EXPECT_TRUE(headers.contains("Date: Wed, 02 Dec 2026 09:30:05 +0100")) << headers.constData();
    EXPECT_TRUE(headers.contains("@example.com>\r\n")) << "Message-Id in the sender's domain";
    EXPECT_TRUE(raw.contains("Content-Transfer-Encoding: quoted-printable"));
    EXPECT_TRUE(raw.contains("charset=utf-8"));
    // Latin-1 maps each byte to one character, and the pattern finds any LF not preceded by CR.
    EXPECT_FALSE(QString::fromLatin1(raw).contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
        << "every line ends in CR LF";
    // ASSERT stops at the first byte at or above 0x80 instead of reporting every one.
    for (const char byte : raw)
        ASSERT_LT(uchar(byte), 0x80) << "7-bit on the wire";
}

// The web-mail account sends without a From address: the service fills in the signed-in one. An empty
// From or Reply-To header is not allowed, so neither is written.
TEST(OutgoingMailTest, AMessageWithoutSenderHasNoEmptySenderHeaders)
{
    // The composed mail has no From address at all.
    OutgoingMail mail;
    mail.to = QStringLiteral("bob@example.com");
    mail.subject = QStringLiteral("Hi");
    mail.bodyLines = {QStringLiteral("Hello")};
    const Result<QByteArray> built = buildMessage(mail, QDateTime::currentDateTime());
    ASSERT_TRUE(built) << built.error().toStdString();
    const QByteArray& raw = *built;
    // Prefixing CR LF lets the first header line match too, and "\r\nto:" cannot match inside
    // "reply-to:".
    const QByteArray headers = "\r\n" + raw.left(raw.indexOf("\r\n\r\n")).toLower();
    EXPECT_FALSE(headers.contains("\r\nfrom:")) << headers.constData();
    EXPECT_FALSE(headers.contains("\r\nreply-to:")) << headers.constData();
    EXPECT_TRUE(headers.contains("\r\nto: bob@example.com")) << headers.constData();
}

// Each bad path comes after a readable file, so the failure must come from the second attachment,
// and the error must name that path.
TEST(OutgoingMailTest, AnAttachmentThatCannotBeReadStopsTheMessage)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"pipe.txt"_s);
    // A FIFO exists but is not a regular file; opening it for reading could block, so buildMessage
    // is expected to refuse it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(test::writeFile(dir.filePath(u"good.txt"_s), "good"));
    // The three bad paths are a missing file, a folder and the FIFO.
    for (const QString& bad : {dir.filePath(u"missing.txt"_s), dir.path(), fifo}) {
        OutgoingMail mail;
        mail.to = QStringLiteral("bob@example.com");
        mail.attachmentPaths = {dir.filePath(u"good.txt"_s), bad};
        const Result<QByteArray> built = buildMessage(mail, QDateTime::currentDateTime());
        EXPECT_FALSE(built) << bad.toStdString();
        EXPECT_TRUE(built.error().contains(bad)) << built.error().toStdString();
    }
}

// ---- sending to a real server ----

class SmtpSendTest : public ::testing::Test
{
protected:
    // Certificates are made once per suite into a temporary folder that lives until
    // TearDownTestSuite, so every test of the suite shares them.
    static void SetUpTestSuite()
    {
        certificateFolder_ = new QTemporaryDir;
        certificates_ = test::makeTestCertificates(certificateFolder_->path());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder together with the certificate files.
        delete certificateFolder_;
        certificateFolder_ = nullptr;
    }

    // Each test stops at once if making the certificates failed, reporting that error.
    void SetUp() override { ASSERT_TRUE(certificates_.error.isEmpty()) << certificates_.error.toStdString(); }

    // A server for "localhost"; a login is required when `user` is set.
    bool start(SmtpServerMode mode, const QString& user = {})
    {
        // An empty user means the server requires no login; the password is always kPassword.
        SmtpServerSetup setup{mode, certificates_.serverCert, certificates_.serverKey, user, kPassword};
        return startWith(setup);
    }
    // Records a start failure with the server's error text, and returns the result so the caller
    // can ASSERT on it.
    bool startWith(const SmtpServerSetup& setup)
    {
        QString error;
        const bool started = server_.start(setup, error);
        EXPECT_TRUE(started) << error.toStdString();
        return started;
    }

    // The account names the server "localhost"; the connection goes to the test server, protected as
    // `security` says, just as it would be at a real server.
    Result<void> send(const OutgoingMail& mail, SmtpAuth auth,
                      TransportSecurity security = TransportSecurity::None, bool clearLoginConfirmed = false)
    {
        // The address comes from the ConnectRoute, not from smtpServer and smtpPort; the account
        // keeps the values a real account would hold.
        ActiveMailAccount account;
        account.smtpServer = QStringLiteral("localhost");
        account.smtpPort = 2525;
        account.smtpAccount = kUser;
        account.smtpPassword = kPassword;
        account.authType = auth;
        account.smtpSecurity = security;
        account.clearLoginConfirmed = clearLoginConfirmed;
        // Trust is limited to the test CA file, which signed the server certificates.
        return sendMail(account, mail, TlsTrust{certificates_.caFile},
                        ConnectRoute{QStringLiteral("127.0.0.1"), server_.port()});
    }

    // One sender, one recipient, one body line; tests change only the fields they check.
    OutgoingMail simpleMail() const
    {
        OutgoingMail mail;
        mail.from = QStringLiteral("Ann <ann@example.com>");
        mail.to = QStringLiteral("bob@example.com");
        mail.subject = QStringLiteral("Hello");
        mail.bodyLines = {QStringLiteral("Hi Bob")};
        return mail;
    }

    // The path is returned even when writing failed; that failure is recorded by EXPECT and the
    // test goes on.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }

    // Static inline members are shared by every test of this fixture and of SmtpSecurityTest.
    static inline QTemporaryDir* certificateFolder_ = nullptr;
    static inline test::TestCertificates certificates_;
    // Declared before server_, so it is constructed first; server_'s initializer calls
    // dir_.filePath.
    QTemporaryDir dir_;
    test::SmtpTestServer server_{dir_.filePath(u"server"_s)};
};

TEST_F(SmtpSendTest, ANewMessageWithTwoAttachmentsArrivesByteForByte)
{
    ASSERT_TRUE(start(SmtpServerMode::Plain));
    // 200 KiB of random bytes.
    const QByteArray picture = randomBytes(200 * 1024);
    OutgoingMail mail = simpleMail();
    mail.subject = QStringLiteral("Pictures – äöü");
    // A lone ".", a line starting with ".", a line starting with "From ", an empty line and a
    // 300-character line must all come back unchanged.
    mail.bodyLines = {QStringLiteral("Hi Bob,"),         QStringLiteral("."), QStringLiteral(".hidden"),
                      QStringLiteral("From the lake ✓"), QString(),           QString(300, u'x')};
    // The .png name must give image/png, and the unknown .qqq extension must give
    // application/octet-stream.
    mail.attachmentPaths = {file(u"picture.png"_s, picture), file(u"notes.qqq"_s, kNotes)};

    const Result<void> result = send(mail, SmtpAuth::None);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    const std::vector<ReceivedMail> received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, u"ann@example.com"_s);
    EXPECT_EQ(received[0].recipients, QStringList{u"bob@example.com"_s});

    const DecodedMail decoded = decode(received[0].raw);
    EXPECT_EQ(decoded.subject, mail.subject);
    EXPECT_EQ(decoded.text, mail.bodyLines.join(u"\r\n"_s) + u"\r\n"_s);
    ASSERT_EQ(decoded.attachments.size(), 2u);
    EXPECT_EQ(decoded.attachments[0].name, u"picture.png"_s);
    EXPECT_EQ(decoded.attachments[0].type, u"image/png"_s);
    // Comparing with EXPECT_TRUE prints no dump of 200 KiB of bytes on failure.
    EXPECT_TRUE(decoded.attachments[0].bytes == picture);
    EXPECT_EQ(decoded.attachments[1].name, u"notes.qqq"_s);
    EXPECT_EQ(decoded.attachments[1].type, u"application/octet-stream"_s);
    EXPECT_EQ(decoded.attachments[1].bytes, kNotes);
}

TEST_F(SmtpSendTest, ZippedAttachmentsArriveAsOneArchiveOfBareNames)
{
    ASSERT_TRUE(start(SmtpServerMode::Plain));
    const QByteArray picture = randomBytes(50 * 1024);
    // The picture sits in a nested folder, but its archive entry must carry only the file name.
    QDir(dir_.path()).mkpath(u"deep/folder"_s);
    const QStringList files{file(u"deep/folder/picture.png"_s, picture), file(u"notes.qqq"_s, kNotes)};
    // zipBoxPath appends ".zip", so the archive is named both.zip.
    const QString zipPath = zipBoxPath(dir_.filePath(u"both"_s));
    const Result<ZipOutcome> zipped = createZipAttachment(zipPath, files);
    ASSERT_TRUE(zipped.ok()) << zipped.error().toStdString();
    ASSERT_EQ(*zipped, ZipOutcome::Written);
    OutgoingMail mail = simpleMail();
    mail.attachmentPaths = {zipPath};

    const Result<void> result = send(mail, SmtpAuth::None);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    ASSERT_EQ(server_.received().size(), 1u);
    const DecodedMail decoded = decode(server_.received()[0].raw);
    ASSERT_EQ(decoded.attachments.size(), 1u);
    EXPECT_EQ(decoded.attachments[0].name, u"both.zip"_s);
    EXPECT_EQ(decoded.attachments[0].type, u"application/zip"_s);
    // The received bytes are written to a file because zipEntries reads from a path.
    const QString arrived = file(u"arrived.zip"_s, decoded.attachments[0].bytes);
    const std::vector<ZipEntry> entries = zipEntries(arrived);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, u"picture.png"_s);
    EXPECT_TRUE(entries[0].bytes == picture);
    EXPECT_EQ(entries[1].name, u"notes.qqq"_s);
    EXPECT_EQ(entries[1].bytes, kNotes);
    // Both entries, the random picture and the short text, must be stored deflated.
    EXPECT_TRUE(entries[0].deflated && entries[1].deflated);
}

// With the zip option, an archive in a missing folder sends the mail bare; one that cannot be made sends
// nothing.
TEST_F(SmtpSendTest, AZipThatCannotBeMadeDropsTheAttachmentsOrTheMail)
{
    ASSERT_TRUE(start(SmtpServerMode::Plain));
    ActiveMailAccount account;
    account.smtpServer = QStringLiteral("localhost");
    // Here the account holds the server's real port directly and no route is given; with security
    // None and no login set, no encryption is involved.
    account.smtpPort = server_.port();
    account.smtpSecurity = TransportSecurity::None;
    const TlsTrust trust{certificates_.caFile};
    OutgoingMail mail = simpleMail();
    mail.attachmentPaths = {file(u"notes.qqq"_s, kNotes)};

    // The archive's folder does not exist, so MissingFolder is reported and the mail still goes
    // out, without any attachment.
    const ZippedSendResult bare = sendZipped(account, mail, dir_.filePath(u"missing/both.zip"_s), trust);
    EXPECT_EQ(bare.zip, ZipOutcome::MissingFolder);
    ASSERT_TRUE(bare.result.ok()) << bare.result.error().toStdString();
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_TRUE(decode(server_.received()[0].raw).attachments.empty());

    // With a missing file added, the archive cannot be made: the call fails with a message and the
    // server still holds only the first mail.
    mail.attachmentPaths << dir_.filePath(u"gone.txt"_s);
    const ZippedSendResult none = sendZipped(account, mail, dir_.filePath(u"both.zip"_s), trust);
    EXPECT_FALSE(none.result.ok());
    EXPECT_FALSE(none.result.error().isEmpty());
    EXPECT_EQ(server_.received().size(), 1u);
}

// The mail window sends from a worker thread; the libraries must be ready there and leave nothing behind.
TEST_F(SmtpSendTest, AMessageGoesOutFromAWorkerThread)
{
    // The worker thread sends over STARTTLS, so TLS and MIME both run on that thread.
    ASSERT_TRUE(start(SmtpServerMode::StartTls));
    OutgoingMail mail = simpleMail();
    mail.subject = QStringLiteral("Überall");
    mail.attachmentPaths = {file(u"notes.qqq"_s, kNotes)};
    Result<void> result;
    // result is captured by reference and read only after join.
    std::thread worker([&] { result = send(mail, SmtpAuth::None); });
    worker.join();
    EXPECT_TRUE(result.ok()) << result.error().toStdString();
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_EQ(decode(server_.received()[0].raw).subject, mail.subject);
}

TEST_F(SmtpSendTest, EveryToAndCcAddressIsARecipient)
{
    ASSERT_TRUE(start(SmtpServerMode::Plain));
    OutgoingMail mail = simpleMail();
    mail.to = QStringLiteral("bob@example.com;\"Carl; Jr\" <carl@example.com> , Dora <dora@example.com>;");
    // bob is in both To and Cc; the envelope must list him once, with To addresses before Cc
    // addresses.
    mail.cc = QStringLiteral("eve@example.com;bob@example.com");

    const Result<void> result = send(mail, SmtpAuth::None);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    ASSERT_EQ(server_.received().size(), 1u);
    const ReceivedMail received = server_.received()[0];
    EXPECT_EQ(received.recipients, (QStringList{u"bob@example.com"_s, u"carl@example.com"_s,
                                                u"dora@example.com"_s, u"eve@example.com"_s}));
    EXPECT_EQ(decode(received.raw).to,
              u"bob@example.com, \"Carl; Jr\" <carl@example.com>, Dora <dora@example.com>"_s);
    // The Cc header keeps both addresses as composed, the duplicate included, joined by ", ".
    EXPECT_TRUE(received.raw.contains("\r\nCc: eve@example.com, bob@example.com\r\n"));
}

TEST_F(SmtpSendTest, AMessageWithoutRecipientsIsNotCalledSent)
{
    ASSERT_TRUE(start(SmtpServerMode::Plain));
    OutgoingMail mail = simpleMail();
    // " ; " splits into no addresses, so the send must fail before any mail reaches the server.
    mail.to = QStringLiteral(" ; ");
    const Result<void> result = send(mail, SmtpAuth::None);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().isEmpty());
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(SmtpSendTest, NoLoginIsSentWhenAuthenticationIsNoneEvenWithAStoredUser)
{
    // The server requires no login, while send still stores kUser and kPassword in the account.
    SmtpServerSetup setup{
        SmtpServerMode::StartTls, certificates_.serverCert, certificates_.serverKey, {}, {}};
    ASSERT_TRUE(startWith(setup));
    const Result<void> result = send(simpleMail(), SmtpAuth::None);
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    // authCommandsUnderTls holds one flag per AUTH command received, so empty means no login was
    // attempted.
    EXPECT_TRUE(server_.authCommandsUnderTls().empty());
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_EQ(server_.received()[0].login, u""_s);
}

// One row of the security table; name becomes the test name.
struct SecurityCase
{
    const char* name;
    TransportSecurity security;
    SmtpServerMode server;
    bool login;
    bool clearLoginConfirmed;
    const char* error; // empty when the message goes out
    // Whether every AUTH command, and the accepted mail, must have come over TLS.
    bool underTls;
};

class SmtpSecurityTest : public SmtpSendTest, public ::testing::WithParamInterface<SecurityCase>
{
};

TEST_P(SmtpSecurityTest, TheChosenSecurityDecidesAndAPasswordGoesOutInClearOnlyWhenConfirmed)
{
    // The server requires a login only in cases where the client sends one.
    const SecurityCase c = GetParam();
    ASSERT_TRUE(start(c.server, c.login ? kUser : QString()));
    const Result<void> result = send(simpleMail(), c.login ? SmtpAuth::SimpleLogin : SmtpAuth::None,
                                     c.security, c.clearLoginConfirmed);
    // An empty expected error means success, so the error text must also be empty then.
    EXPECT_EQ(result.error(), QLatin1String(c.error));
    EXPECT_EQ(result.ok(), *c.error == '\0');
    // With no login this loop runs zero times; otherwise every AUTH must match the expected TLS
    // state.
    for (const bool underTls : server_.authCommandsUnderTls())
        EXPECT_EQ(underTls, c.underTls) << "a login went out otherwise than chosen";
    // A refused choice must stop before any login and before any mail is sent.
    if (!result.ok()) {
        EXPECT_TRUE(server_.authCommandsUnderTls().empty()) << "a login went out";
        EXPECT_TRUE(server_.received().empty());
        return;
    }
    ASSERT_EQ(server_.received().size(), 1u);
    EXPECT_EQ(server_.received()[0].tls, c.underTls);
    EXPECT_EQ(server_.received()[0].login, c.login ? kUser : QString());
}

// For example, StartTlsNotOffered chooses STARTTLS against a plain server with a confirmed clear
// login and is still refused with kEncryptionNotOffered, while NoneUnconfirmed is refused with
// kClearLoginNotConfirmed.
INSTANTIATE_TEST_SUITE_P(
    Choices, SmtpSecurityTest,
    ::testing::Values(SecurityCase{"SslTls", TransportSecurity::ImplicitTls, SmtpServerMode::ImplicitTls,
                                   true, false, "", true},
                      SecurityCase{"StartTls", TransportSecurity::StartTls, SmtpServerMode::StartTls, true,
                                   false, "", true},
                      SecurityCase{"StartTlsBeforeAuth", TransportSecurity::StartTls,
                                   SmtpServerMode::StartTlsForAuth, true, false, "", true},
                      SecurityCase{"StartTlsWithoutLogin", TransportSecurity::StartTls,
                                   SmtpServerMode::StartTls, false, false, "", true},
                      SecurityCase{"StartTlsNotOffered", TransportSecurity::StartTls, SmtpServerMode::Plain,
                                   true, true, kEncryptionNotOffered, false},
                      SecurityCase{"StartTlsNotOfferedNoLogin", TransportSecurity::StartTls,
                                   SmtpServerMode::Plain, false, false, kEncryptionNotOffered, false},
                      SecurityCase{"NoneUnconfirmed", TransportSecurity::None, SmtpServerMode::Plain, true,
                                   false, kClearLoginNotConfirmed, false},
                      SecurityCase{"NoneConfirmed", TransportSecurity::None, SmtpServerMode::Plain, true,
                                   true, "", false},
                      SecurityCase{"NoneWithoutLogin", TransportSecurity::None, SmtpServerMode::Plain, false,
                                   false, "", false}),
    [](const ::testing::TestParamInfo<SecurityCase>& info) { return std::string(info.param.name); });

TEST_F(SmtpSendTest, ACertificateForAnotherHostIsRefused)
{
    // Ports 465 and 25 are only passed to securityFor and used in the folder name; the connection
    // goes to each server's real port through the route.
    for (const auto& [mode, port] :
         {std::pair{SmtpServerMode::ImplicitTls, 465}, std::pair{SmtpServerMode::StartTls, 25}}) {
        test::SmtpTestServer server(dir_.filePath(QStringLiteral("server-%1").arg(port)));
        QString error;
        ASSERT_TRUE(server.start(
            SmtpServerSetup{mode, certificates_.wrongHostCert, certificates_.wrongHostKey, kUser, kPassword},
            error))
            << error.toStdString();
        // Positional initialisation follows ActiveMailAccount's member order, so reordering its
        // members changes what this test sets.
        ActiveMailAccount account{{},
                                  0,
                                  {},
                                  {},
                                  QStringLiteral("localhost"),
                                  port,
                                  kUser,
                                  kPassword,
                                  SmtpAuth::SimpleLogin,
                                  TransportSecurity::StartTls,
                                  securityFor(MailProtocol::Smtp, port),
                                  false};
        const Result<void> result = sendMail(account, simpleMail(), TlsTrust{certificates_.caFile},
                                             ConnectRoute{QStringLiteral("127.0.0.1"), server.port()});
        EXPECT_FALSE(result.ok()) << port;
        // The refusal must happen before any login or mail, on both the implicit TLS and the
        // STARTTLS path.
        EXPECT_TRUE(result.error().contains(u"certificate could not be verified"_s))
            << result.error().toStdString();
        EXPECT_TRUE(server.authCommandsUnderTls().empty()) << port;
        EXPECT_TRUE(server.received().empty()) << port;
    }
}

TEST_F(SmtpSendTest, AServerRefusalIsReportedInTheServersWords)
{
    // Default setup otherwise, with every recipient rejected by the server.
    SmtpServerSetup setup;
    setup.rejectRecipients = true;
    ASSERT_TRUE(startWith(setup));
    const Result<void> result = send(simpleMail(), SmtpAuth::None);
    EXPECT_FALSE(result.ok());
    // The error is the server's reply line, code included, word for word.
    EXPECT_EQ(result.error(),
              u"550 5.1.1 <bob@example.com>: Recipient address rejected: no such user here"_s);
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(SmtpSendTest, AWrongPasswordIsReportedInTheServersWords)
{
    // The server expects the user "someone-else", so the kUser login is rejected with a 535 reply.
    ASSERT_TRUE(start(SmtpServerMode::ImplicitTls, QStringLiteral("someone-else")));
    const Result<void> result = send(simpleMail(), SmtpAuth::SimpleLogin, TransportSecurity::ImplicitTls);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error().startsWith(u"535 "_s)) << result.error().toStdString();
    // The password typed into the account must not leak into the error text.
    EXPECT_FALSE(result.error().contains(kPassword));
}

// ---- the zip archive ----

class ZipAttachmentTest : public ::testing::Test
{
protected:
    // Same helper as SmtpSendTest::file, writing under this fixture's own folder.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(ZipAttachmentTest, AMissingFolderWritesNothing)
{
    const QStringList files{file(u"a.txt"_s, "a")};
    // Two folder levels are missing; the outcome is MissingFolder, not an error.
    EXPECT_EQ(createZipAttachment(dir_.filePath(u"none/deeper/a.zip"_s), files).value(),
              ZipOutcome::MissingFolder);
    // No folder is created and nothing is written; only the input file remains.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(u"none"_s)));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"a.txt"_s});
}

// The first call replaces a file that is not an archive; a failing call must leave the previous
// archive untouched; a later call replaces it again.
TEST_F(ZipAttachmentTest, TheArchiveReplacesAnOldFileOnlyWhenComplete)
{
    const QString zipPath = file(u"mail.zip"_s, "not an archive");
    const QStringList first{file(u"a.txt"_s, "alpha"), file(u"b.txt"_s, "beta")};
    ASSERT_EQ(createZipAttachment(zipPath, first).value(), ZipOutcome::Written);
    ASSERT_EQ(zipEntries(zipPath).size(), 2u);

    const QStringList withMissing{file(u"c.txt"_s, "gamma"), dir_.filePath(u"gone.txt"_s)};
    const Result<ZipOutcome> failed = createZipAttachment(zipPath, withMissing);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(u"gone.txt"_s)) << failed.error().toStdString();
    const std::vector<ZipEntry> kept = zipEntries(zipPath);
    ASSERT_EQ(kept.size(), 2u);
    // Entries keep the order of the input list, so the second entry is b.txt with "beta".
    EXPECT_EQ(kept[1].bytes, "beta");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"mail.zip"_s}))
        << "no half archive left beside it";

    // Only b.txt, so the replaced archive must hold one entry.
    ASSERT_EQ(createZipAttachment(zipPath, {first[1]}).value(), ZipOutcome::Written);
    const std::vector<ZipEntry> replaced = zipEntries(zipPath);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].name, u"b.txt"_s);
}

TEST_F(ZipAttachmentTest, TwoFilesOfOneNameFailInsteadOfLosingOne)
{
    QDir(dir_.path()).mkpath(u"other"_s);
    // Both files have the bare name a.txt, which would collide inside the archive.
    const QStringList files{file(u"a.txt"_s, "first"), file(u"other/a.txt"_s, "second")};
    const Result<ZipOutcome> failed = createZipAttachment(dir_.filePath(u"mail.zip"_s), files);
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.error().isEmpty());
    // After the failure no archive is written at all.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(u"mail.zip"_s)));
}

TEST_F(ZipAttachmentTest, ANameWithoutFolderIsInTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    // A relative archive name is resolved against the current folder, set here to the test folder.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const Result<ZipOutcome> outcome =
        createZipAttachment(QStringLiteral("here.zip"), {file(u"a.txt"_s, "a")});
    // The current folder is restored before any ASSERT can return early, so later tests are not
    // affected.
    QDir::setCurrent(previous);
    ASSERT_TRUE(outcome.ok()) << outcome.error().toStdString();
    EXPECT_EQ(*outcome, ZipOutcome::Written);
    EXPECT_EQ(zipEntries(dir_.filePath(u"here.zip"_s)).size(), 1u);
}

TEST(ZipBoxTest, TheZipExtensionIsAlwaysAppended)
{
    // ".zip" is appended even when the name already ends in ".zip".
    EXPECT_EQ(zipBoxPath(QStringLiteral("a.zip")), u"a.zip.zip"_s);
    EXPECT_EQ(zipBoxPath(QStringLiteral("/home/ann/photos")), u"/home/ann/photos.zip"_s);
}

} // namespace
