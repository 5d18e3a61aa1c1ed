/*
 * Tests the merging of exchange files into another copy's collections, the adding of mail accounts
 * from received lines, and the Receiver that decides what a paired device may hand over. Two
 * Collections fixtures stand for the sender and the receiver. The sender builds the exchange files
 * once in SetUp, and each test merges or receives them into the receiver's tables and files.
 * Receiver tests wait on the event loop, because received files are checked off the calling thread
 * and only then ask a question or give a warning.
 */
#include "exchange/Merge.h"

#include "CollectionsFixture.h"
#include "exchange/Payloads.h"
#include "exchange/Receiver.h"
#include "history/History.h"
#include "mail/MailAccounts.h"
#include "store/TableOpening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Collections;

namespace {

// A sender builds the exchange files; a receiver merges them.
class MergeTest : public ::testing::Test
{
protected:
    // The sender holds three bookmarks in two folders, one nested under News and one at the top,
    // plus a list of two sites. The exchange files carry both folders and that list.
    void SetUp() override
    {
        sender.addBookmark(u"News"_s, u"Sports"_s, u"Scores"_s, u"http://scores.example/"_s);
        sender.addBookmark(u"News"_s, u"Sports"_s, u"Games"_s, u"http://games.example/"_s);
        sender.addBookmark(u""_s, u"Cooking"_s, u"Soup"_s, u"http://soup.example/"_s);
        sender.addList(u"Shops"_s, u"Where to buy"_s);
        sender.addSite(u"Shops"_s, u"http://shop.example/"_s);
        sender.addSite(u"Shops"_s, u"http://market.example/"_s);
        ASSERT_TRUE(fillTranBookMrks(sender.path(store::layouts::tranBookMrks()),
                                     sender.bookmarks.bookmarkTable, {u"News\\Sports"_s, u"\\Cooking"_s}));
        ASSERT_TRUE(fillTranLists(sender.path(store::layouts::tranLists()), sender.lists.listTable,
                                  sender.lists.siteTable, {u"Shops"_s}));
    }

    // Merges both files and joins their error texts, so an empty result means both merges
    // succeeded. Lists are merged even when the bookmark merge fails.
    QString merge()
    {
        const QString marks =
            mergeBookMarks(sender.path(store::layouts::tranBookMrks()), receiver.bookmarks, receiver.clock)
                .error();
        return marks +
               mergeLists(sender.path(store::layouts::tranLists()), receiver.lists, receiver.clock).error();
    }

    Collections sender;
    Collections receiver;
};

TEST_F(MergeTest, TwiceRenewsTheBookmarksAndCreatesEachFolderAndListOnce)
{
    // The receiver already holds the Scores address under another name, which shows the existing
    // row is matched on its address rather than its name.
    receiver.addBookmark(u"News"_s, u"Sports"_s, u"Old name"_s, u"http://scores.example/"_s);
    ASSERT_EQ(merge(), QString());
    // Moving the clock on by a day lets the second merge be told apart by its time stamp.
    receiver.clock.moment = receiver.clock.moment.addDays(1);
    ASSERT_EQ(merge(), QString());

    const QList<QStringList> marks = receiver.rows(store::layouts::favDetl());
    ASSERT_EQ(marks.size(), 3);
    // Field 4 holds the time stamp. Every row shows the second merge's moment, so all three rows
    // were renewed.
    for (const QStringList& row : marks)
        EXPECT_EQ(row[4], history::timeStamp(receiver.clock.moment)) << row.join(u'|').toStdString();
    EXPECT_EQ(marks[0][2], u"Scores"_s); // the existing bookmark was changed, not doubled
    QStringList folders;
    // Each folder row is joined as parent and name, and each folder must appear once after two
    // merges.
    for (const QStringList& row : receiver.rows(store::layouts::favFolders()))
        folders << row[0] + u'\\' + row[1];
    EXPECT_EQ(folders, (QStringList{u"News\\Sports"_s, u"\\Cooking"_s}));

    QStringList listRows;
    for (const QStringList& row : receiver.rows(store::layouts::listDefs()))
        listRows << row[0] + u'|' + row[1];
    // Two merges of the same list leave one definition and two sites, not four.
    EXPECT_EQ(listRows.count(u"Shops|Where to buy"_s), 1);
    EXPECT_EQ(receiver.rows(store::layouts::listDtl()).size(), 2);
    // The tables are open again with what was merged.
    EXPECT_EQ(receiver.bookmarks.bookmarkTable.recordCount(), 3);
    EXPECT_TRUE(
        receiver.lists.siteTable.locate(u"ListName;URL"_s, {u"Shops"_s, u"http://market.example/"_s}));
}

TEST_F(MergeTest, AMissingExchangeFileMergesNothingAndWritesNothing)
{
    // With neither exchange file present, merging reports no error and creates no table file.
    QFile::remove(sender.path(store::layouts::tranBookMrks()));
    QFile::remove(sender.path(store::layouts::tranLists()));
    ASSERT_EQ(merge(), QString());
    EXPECT_FALSE(QFile::exists(receiver.path(store::layouts::favDetl())));
    EXPECT_FALSE(QFile::exists(receiver.path(store::layouts::listDtl())));
}

// The twelve lines of an account as another copy sends them.
QStringList account(const QString& name, const QString& popServer, const QString& popPort,
                    const QString& popPassword)
{
    return {u"|##|"_s,
            name,
            popServer,
            popPort,
            u"ann"_s,
            popPassword,
            u"ann@example.org"_s,
            u"smtp.example.org"_s,
            u"587"_s,
            u"Simple Login"_s,
            u"ann"_s,
            u"smtp secret"_s};
}

class AccountTest : public ::testing::Test
{
protected:
    // Returns the error text of the add, empty on success, so tests compare it with QString().
    QString add(const QStringList& lines)
    {
        return addEMailAccount(copy.mailAccounts, copy.path(store::layouts::emailCfg()), lines, copy.cipher,
                               copy.clock)
            .error();
    }
    // Reads the first stored account straight from the file. An unreadable or empty file gives an
    // invalid QVariant, which never equals an expected text.
    QVariant field(int at) const
    {
        const auto read =
            store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg());
        return !read || read->records.empty() ? QVariant() : read->records.front()->values.value(at);
    }
    // Decrypts the stored password in that field with this copy's own cipher.
    QString revealed(int at) { return copy.cipher.decryptPassword(field(at).toString()).value(); }

    Collections copy;
};

TEST_F(AccountTest, StoredWithPasswordsEncryptedAndBlankLinesKeepingFields)
{
    // The name is stored trimmed. Both passwords are stored as something other than the sent text,
    // yet decrypt back to it.
    ASSERT_EQ(add(account(u" Home "_s, u"pop.example.org"_s, u"995"_s, u"pop secret"_s)), QString());
    EXPECT_EQ(field(mail::AccountNameField), u"Home"_s);
    EXPECT_EQ(field(mail::PopPortField).toInt(), 995);
    EXPECT_NE(field(mail::PopPasswordField).toString(), u"pop secret"_s);
    EXPECT_EQ(revealed(mail::PopPasswordField), u"pop secret"_s);
    EXPECT_EQ(revealed(mail::SmtpPasswordField), u"smtp secret"_s);
    EXPECT_EQ(field(mail::LastUpdatedField), dateTimeText(copy.clock.moment));

    // A second account with the same name and a blank server, port and password keeps the stored
    // values for those fields and takes the new address. The file still holds one record.
    QStringList sameServers = account(u"Home"_s, u" "_s, u" "_s, u""_s);
    sameServers[6] = u"ann@home.example"_s;
    ASSERT_EQ(add(sameServers), QString());
    EXPECT_EQ(field(mail::EmailAddressField), u"ann@home.example"_s);
    EXPECT_EQ(field(mail::PopServerField), u"pop.example.org"_s);
    EXPECT_EQ(field(mail::PopPortField).toInt(), 995);
    EXPECT_EQ(revealed(mail::PopPasswordField), u"pop secret"_s);
    EXPECT_EQ(store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg())
                  .value()
                  .records.size(),
              1u);
}

// A stored password belongs to its server, port and login: an account that moves any of them leaves the
// password behind, so it never reaches another server.
TEST_F(AccountTest, AChangedServerPortOrLoginDropsThePasswordKeptForIt)
{
    struct Case
    {
        const char* what;
        int line;
        QString value;
        bool popDropped;
        bool smtpDropped;
    };
    // Each line number indexes the account lines: 2 to 4 are the POP server, port and login, and 7
    // and 10 the SMTP server and login. Moving one side drops only that side's password. Blanks
    // around an unchanged server do not count as a move.
    const std::vector<Case> cases{
        {"POP server", 2, u"pop.elsewhere.example"_s, true, false},
        {"POP port", 3, u"110"_s, true, false},
        {"POP login", 4, u"eve"_s, true, false},
        {"SMTP server", 7, u"smtp.elsewhere.example"_s, false, true},
        {"SMTP login", 10, u"eve"_s, false, true},
        {"the same server with blanks", 2, u" pop.example.org "_s, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh file holding the original account with both of its
        // passwords.
        QFile::remove(copy.path(store::layouts::emailCfg()));
        ASSERT_EQ(add(account(u"Home"_s, u"pop.example.org"_s, u"995"_s, u"pop secret"_s)), QString());
        // The moving payload carries no password for either side, so any password left was kept
        // from the stored account.
        QStringList moved = account(u"Home"_s, u""_s, u""_s, u""_s);
        moved[11] = u""_s;
        moved[c.line] = c.value;
        EXPECT_EQ(add(moved), QString());
        EXPECT_EQ(field(mail::PopPasswordField).toString().isEmpty(), c.popDropped) << c.what;
        EXPECT_EQ(field(mail::SmtpPasswordField).toString().isEmpty(), c.smtpDropped) << c.what;
    }
    // A payload that brings its own password for the new server keeps that one.
    ASSERT_EQ(add(account(u"Home"_s, u"pop.new.example"_s, u"995"_s, u"new secret"_s)), QString());
    EXPECT_EQ(revealed(mail::PopPasswordField), u"new secret"_s);
}

TEST_F(AccountTest, AMalformedAccountIsRefusedBeforeAnythingIsWritten)
{
    // One line short of twelve, and a port written with the letter O: both are refused, and no
    // file is created.
    QStringList shortOne = account(u"Home"_s, u"pop.example.org"_s, u"110"_s, u"x"_s);
    shortOne.removeLast();
    for (const QStringList& lines : {shortOne, account(u"Home"_s, u"pop.example.org"_s, u"11O"_s, u"x"_s)}) {
        EXPECT_NE(add(lines), QString());
        EXPECT_FALSE(QFile::exists(copy.path(store::layouts::emailCfg())));
    }
}

// The mail windows hold the program's table object of the accounts open: an account that arrives
// meanwhile goes into that object, keeps the row the setup window shows, and is in the file when the
// windows close it; while an account is being typed in, nothing is changed and the user is told.
TEST_F(AccountTest, AnAccountArrivingWhileTheWindowsHoldTheTableIsKeptWhenTheyClose)
{
    // The fixture's table object, opened as the mail windows open it and then placed on Work.
    store::Table& held = copy.mailAccounts;
    ASSERT_EQ(add(account(u"Work"_s, u"pop.work.org"_s, u"995"_s, u"w"_s)), QString());
    ASSERT_TRUE(store::openTable(held, copy.path(store::layouts::emailCfg()), u"AccountName"_s,
                                 store::IndexWhen::Always));
    ASSERT_TRUE(held.locate(u"AccountName"_s, {u"Work"_s}));

    ASSERT_EQ(add(account(u"Home"_s, u"pop.example.org"_s, u"110"_s, u"h"_s)), QString());
    // An account added while the table is open leaves the current row on Work.
    EXPECT_EQ(held.field(mail::AccountNameField), u"Work"_s);
    // While a row is being appended, an arriving account is refused rather than written.
    held.append();
    EXPECT_NE(add(account(u"Later"_s, u"pop.later.org"_s, u"110"_s, u"l"_s)), QString());
    held.cancel();
    // Closing after the cancel writes what the table holds: Work and then Home, without Later.
    ASSERT_TRUE(held.close());

    QStringList names;
    const auto read =
        store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    for (const auto& record : read->records)
        names << record->values[mail::AccountNameField].toString();
    EXPECT_EQ(names, (QStringList{u"Work"_s, u"Home"_s}));
}

// The receiving side alone: what a paired device hands over, and what it may not.
class ReceiverTest : public MergeTest
{
protected:
    // Every delivery claims to come from the same paired profile, whose text the account question
    // must quote.
    void receive(const QString& description, const QByteArray& bytes)
    {
        copy.receive(ProfileInfo{"id", u"p"_s, u"OrvaneApp1:Bob 7"_s}, description, bytes);
    }
    QByteArray exchangeFile(const store::TableLayout& layout) const
    {
        return test::readFile(sender.path(layout));
    }
    // The names of the files in the receiver's folder, used to show that a refused delivery wrote
    // nothing.
    QStringList workingFiles() const { return QDir(receiver.dir.path()).entryList(QDir::Files); }
    // Received files are checked off this thread; their answers come through the event loop.
    static bool settles(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20'000); }

    // QCoreApplication keeps references to argc and argv, so they are static and outlive it.
    inline static int argc_ = 1;
    inline static char appName_[] = "orvane_core_tests";
    inline static char* argv_[] = {appName_, nullptr};
    // An application object is made only when none exists yet. The waits need one to run events.
    std::unique_ptr<QCoreApplication> app_ =
        QCoreApplication::instance() != nullptr ? nullptr : std::make_unique<QCoreApplication>(argc_, argv_);
    test::ScriptedPrompter prompter;
    QStringList opened;
    QStringList statuses;
    int treeRebuilt = 0;
    Receiver copy{receiver.state,
                  receiver.clock,
                  prompter,
                  receiver.cipher,
                  receiver.bookmarks,
                  receiver.lists,
                  receiver.mailAccounts,
                  {[this](const QString& url) { opened << url; }, [this] { ++treeRebuilt; },
                   [this](const QString& text) { statuses << text; }}};
};

TEST_F(ReceiverTest, OnlyWebAddressesOpen)
{
    // Only http and https addresses open. A file URL, a javascript URL, a bare path, an empty
    // payload and a bare line end do not.
    const std::vector<std::pair<QByteArray, bool>> cases{
        {"https://a.example/page?q=1\r\n", true},
        {"http://b.example/\r\n", true},
        {"file:///etc/passwd\r\n", false},
        {"javascript:alert(1)\r\n", false},
        {"/home/ann/secret.html\r\n", false},
        {"", false},
        {"\r\n", false},
    };
    for (const auto& [bytes, opens] : cases) {
        opened.clear();
        receive(kPageDescription, bytes);
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << bytes.toStdString();
    }
    // A description other than the page description opens nothing, even for a web address.
    receive(u"TextOther"_s, "http://c.example/\r\n");
    EXPECT_EQ(opened.size(), 0);
}

TEST_F(ReceiverTest, TheSecondFileAsksAndYesMergesWhileNoKeepsTheFilesOnly)
{
    // The first round is answered No and the second Yes.
    prompter.answers = {false, true};
    for (int round = 0; round < 2; ++round) {
        receive(u"FileTranBookMrks.cds"_s, exchangeFile(store::layouts::tranBookMrks()));
        // After the first file the receiver holds it and waits, with no question asked yet.
        ASSERT_TRUE(settles([&] { return copy.receivedFiles() == 1; }));
        receive(u"FileTranLists.cds"_s, exchangeFile(store::layouts::tranLists()));
        ASSERT_TRUE(settles([&] { return prompter.questions.size() == round + 1; }));
        // The second file brings the question and clears the count, whatever the answer.
        EXPECT_EQ(copy.receivedFiles(), 0);
        EXPECT_EQ(prompter.questions.last(), kMergeQuestion);
        EXPECT_EQ(receiver.bookmarks.bookmarkTable.recordCount(), round == 0 ? 0 : 3);
    }
    // The received lists file stays in the working folder. The tree is rebuilt once, for the one
    // Yes.
    EXPECT_TRUE(workingFiles().contains(u"TranLists.cds"_s));
    EXPECT_EQ(receiver.lists.siteTable.recordCount(), 2);
    EXPECT_EQ(treeRebuilt, 1);
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
}

TEST_F(ReceiverTest, OtherNamesAndMalformedFilesAreRefusedAndNothingIsWritten)
{
    const QByteArray good = exchangeFile(store::layouts::tranBookMrks());
    const QStringList before = workingFiles();
    // Only exact descriptions name a file. Another table, a path, a trailing slash, changed case,
    // a bare File prefix and other names are all refused at once, with no write and no question.
    for (const QString& description :
         {u"FileFavDetl.cds"_s, u"File../TranBookMrks.cds"_s, u"FileBookMarks/TranBookMrks.cds"_s, u"File"_s,
          u"Filetranbookmrks.cds"_s, u"FileTranBookMrks.cds/"_s, u"Other"_s, u"EMailX"_s})
        receive(description, good);
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());

    // Bad contents under a good name are found only when checked off the thread. Text that is no
    // table, and the lists file sent under the bookmarks name, each give one warning and keep
    // nothing.
    for (const QByteArray& bad : {QByteArray("not a table"), exchangeFile(store::layouts::tranLists())})
        receive(u"FileTranBookMrks.cds"_s, bad);
    ASSERT_TRUE(settles([&] { return prompter.warnings.size() == 2; }));
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
}

// A peer's file whose table is a view over a query that never ends, or a virtual table: refused at once,
// and the window's thread never waits for it.
TEST_F(ReceiverTest, AViewOverAnEndlessQueryOrAVirtualTableIsRefusedWhileTheProgramAnswers)
{
    const QStringList before = workingFiles();
    const QString hostile = sender.dir.filePath(u"hostile.cds"_s);
    // Each pass copies the sender's bookmarks file, adds a view over an endless query or a virtual
    // table to it, and delivers it.
    for (const char* sql : {test::kEndlessViewSql, test::kVirtualTableSql}) {
        QFile::remove(hostile);
        ASSERT_TRUE(QFile::copy(sender.path(store::layouts::tranBookMrks()), hostile));
        ASSERT_EQ(test::runSql(hostile, sql), QString());
        receive(u"FileTranBookMrks.cds"_s, test::readFile(hostile));
    }
    bool answering = false;
    // The single shot runs only if the event loop turns while the checks are pending, which shows
    // this thread was not blocked.
    QTimer::singleShot(0, [&] { answering = true; });
    ASSERT_TRUE(settles([&] { return prompter.warnings.size() == 2; }));
    EXPECT_TRUE(answering);
    for (const QString& warning : prompter.warnings)
        EXPECT_TRUE(warning.contains(u"views, triggers, virtual tables"_s)) << warning.toStdString();
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(ReceiverTest, AnAccountIsAddedOnlyWithConsent)
{
    // The first delivery, answered No, writes nothing. The second, answered Yes, creates the
    // accounts file and reports the account on the status line.
    const QByteArray payload = textPayload(account(u"Home"_s, u"pop.example.org"_s, u"110"_s, u"pw"_s));
    prompter.answers = {false, true};
    receive(kAccountDescription, payload);
    EXPECT_FALSE(QFile::exists(receiver.path(store::layouts::emailCfg())));
    receive(kAccountDescription, payload);
    ASSERT_EQ(prompter.questions.size(), 2);
    // The question names the sending profile and quotes the account's name.
    EXPECT_TRUE(prompter.questions[0].contains(u"OrvaneApp1:Bob 7"_s));
    EXPECT_TRUE(prompter.questions[0].contains(u"\"Home\""_s));
    EXPECT_TRUE(QFile::exists(receiver.path(store::layouts::emailCfg())));
    EXPECT_EQ(statuses, QStringList{u"EMail Account - Home Added to Orvane"_s});
}

// A peer sends an account named like one kept here, with its own server and no password: the question
// says it replaces that account and what changes; only Yes replaces it, and the password stays behind.
TEST_F(ReceiverTest, AnAccountNamedLikeOneKeptIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = receiver.path(store::layouts::emailCfg());
    ASSERT_EQ(addEMailAccount(receiver.mailAccounts, path,
                              account(u"Home"_s, u"pop.example.org"_s, u"995"_s, u"pw"_s), receiver.cipher,
                              receiver.clock)
                  .error(),
              QString());
    // The same name with another POP server, a blank port and no POP or SMTP password.
    QStringList hostile = account(u"Home"_s, u"pop.evil.example"_s, u""_s, u""_s);
    hostile[11] = u""_s;
    prompter.answers = {false, true};
    receive(kAccountDescription, textPayload(hostile));
    ASSERT_EQ(prompter.questions.size(), 1);
    const QString question = prompter.questions[0];
    EXPECT_TRUE(question.contains(u"replaces your account \"Home\""_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"POP Server: pop.example.org -> pop.evil.example"_s))
        << question.toStdString();
    EXPECT_TRUE(question.contains(u"passwords kept for what changes are dropped"_s));
    // After No, the stored account still has its old server.
    EXPECT_EQ(storedAccount(receiver.mailAccounts, path, hostile)->value(mail::PopServerField).toString(),
              u"pop.example.org"_s);

    // The second delivery is answered Yes. The new server is stored, the POP password is dropped,
    // and the SMTP password is kept.
    receive(kAccountDescription, textPayload(hostile));
    const std::optional<store::RecordValues> stored = storedAccount(receiver.mailAccounts, path, hostile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(mail::PopServerField).toString(), u"pop.evil.example"_s);
    EXPECT_TRUE(stored->value(mail::PopPasswordField).toString().isEmpty());
    EXPECT_FALSE(stored->value(mail::SmtpPasswordField).toString().isEmpty()) << "the SMTP side did not move";
}

} // namespace
