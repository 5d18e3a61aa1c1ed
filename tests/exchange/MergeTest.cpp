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

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Collections;

namespace {

// A sender builds the exchange files; a receiver merges them.
class MergeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sender.addBookmark("News", "Sports", "Scores", "http://scores.example/");
        sender.addBookmark("News", "Sports", "Games", "http://games.example/");
        sender.addBookmark("", "Cooking", "Soup", "http://soup.example/");
        sender.addList("Shops", "Where to buy");
        sender.addSite("Shops", "http://shop.example/");
        sender.addSite("Shops", "http://market.example/");
        ASSERT_TRUE(fillTranBookMrks(sender.path(store::layouts::tranBookMrks()),
                                     sender.bookmarks.bookmarkTable, {"News\\Sports", "\\Cooking"}));
        ASSERT_TRUE(fillTranLists(sender.path(store::layouts::tranLists()), sender.lists.listTable,
                                  sender.lists.siteTable, {"Shops"}));
    }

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
    receiver.addBookmark("News", "Sports", "Old name", "http://scores.example/");
    ASSERT_EQ(merge(), QString());
    receiver.clock.moment = receiver.clock.moment.addDays(1);
    ASSERT_EQ(merge(), QString());

    const QList<QStringList> marks = receiver.rows(store::layouts::favDetl());
    ASSERT_EQ(marks.size(), 3);
    for (const QStringList& row : marks)
        EXPECT_EQ(row[4], history::timeStamp(receiver.clock.moment)) << row.join('|').toStdString();
    EXPECT_EQ(marks[0][2], "Scores"); // the existing bookmark was changed, not doubled
    QStringList folders;
    for (const QStringList& row : receiver.rows(store::layouts::favFolders()))
        folders << row[0] + '\\' + row[1];
    EXPECT_EQ(folders, (QStringList{"News\\Sports", "\\Cooking"}));

    QStringList listRows;
    for (const QStringList& row : receiver.rows(store::layouts::listDefs()))
        listRows << row[0] + '|' + row[1];
    EXPECT_EQ(listRows.count("Shops|Where to buy"), 1);
    EXPECT_EQ(receiver.rows(store::layouts::listDtl()).size(), 2);
    // The tables are open again with what was merged.
    EXPECT_EQ(receiver.bookmarks.bookmarkTable.recordCount(), 3);
    EXPECT_TRUE(receiver.lists.siteTable.locate("ListName;URL", {"Shops", "http://market.example/"}));
}

TEST_F(MergeTest, AMissingExchangeFileMergesNothingAndWritesNothing)
{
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
    return {"|##|",
            name,
            popServer,
            popPort,
            "ann",
            popPassword,
            "ann@example.org",
            "smtp.example.org",
            "587",
            "Simple Login",
            "ann",
            "smtp secret"};
}

class AccountTest : public ::testing::Test
{
protected:
    QString add(const QStringList& lines)
    {
        return addEMailAccount(copy.mailAccounts, copy.path(store::layouts::emailCfg()), lines, copy.cipher,
                               copy.clock)
            .error();
    }
    QVariant field(int at) const
    {
        const auto read =
            store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg());
        return read.content.records.empty() ? QVariant() : read.content.records.front()->values.value(at);
    }
    QString revealed(int at) { return copy.cipher.decryptPassword(field(at).toString()).password; }

    Collections copy;
};

TEST_F(AccountTest, StoredWithPasswordsEncryptedAndBlankLinesKeepingFields)
{
    ASSERT_EQ(add(account(" Home ", "pop.example.org", "995", "pop secret")), QString());
    EXPECT_EQ(field(mail::AccountNameField), "Home");
    EXPECT_EQ(field(mail::PopPortField).toInt(), 995);
    EXPECT_NE(field(mail::PopPasswordField).toString(), "pop secret");
    EXPECT_EQ(revealed(mail::PopPasswordField), "pop secret");
    EXPECT_EQ(revealed(mail::SmtpPasswordField), "smtp secret");
    EXPECT_EQ(field(mail::LastUpdatedField), dateTimeText(copy.clock.moment));

    QStringList sameServers = account("Home", " ", " ", "");
    sameServers[6] = "ann@home.example";
    ASSERT_EQ(add(sameServers), QString());
    EXPECT_EQ(field(mail::EmailAddressField), "ann@home.example");
    EXPECT_EQ(field(mail::PopServerField), "pop.example.org");
    EXPECT_EQ(field(mail::PopPortField).toInt(), 995);
    EXPECT_EQ(revealed(mail::PopPasswordField), "pop secret");
    EXPECT_EQ(store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg())
                  .content.records.size(),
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
        const char* value;
        bool popDropped;
        bool smtpDropped;
    };
    const std::vector<Case> cases{
        {"POP server", 2, "pop.elsewhere.example", true, false},
        {"POP port", 3, "110", true, false},
        {"POP login", 4, "eve", true, false},
        {"SMTP server", 7, "smtp.elsewhere.example", false, true},
        {"SMTP login", 10, "eve", false, true},
        {"the same server with blanks", 2, " pop.example.org ", false, false},
    };
    for (const Case& c : cases) {
        QFile::remove(copy.path(store::layouts::emailCfg()));
        ASSERT_EQ(add(account("Home", "pop.example.org", "995", "pop secret")), QString());
        QStringList moved = account("Home", "", "", "");
        moved[11] = "";
        moved[c.line] = c.value;
        EXPECT_EQ(add(moved), QString());
        EXPECT_EQ(field(mail::PopPasswordField).toString().isEmpty(), c.popDropped) << c.what;
        EXPECT_EQ(field(mail::SmtpPasswordField).toString().isEmpty(), c.smtpDropped) << c.what;
    }
    // A payload that brings its own password for the new server keeps that one.
    ASSERT_EQ(add(account("Home", "pop.new.example", "995", "new secret")), QString());
    EXPECT_EQ(revealed(mail::PopPasswordField), "new secret");
}

TEST_F(AccountTest, AMalformedAccountIsRefusedBeforeAnythingIsWritten)
{
    QStringList shortOne = account("Home", "pop.example.org", "110", "x");
    shortOne.removeLast();
    for (const QStringList& lines : {shortOne, account("Home", "pop.example.org", "11O", "x")}) {
        EXPECT_NE(add(lines), QString());
        EXPECT_FALSE(QFile::exists(copy.path(store::layouts::emailCfg())));
    }
}

// The mail windows hold the program's table object of the accounts open: an account that arrives
// meanwhile goes into that object, keeps the row the setup window shows, and is in the file when the
// windows close it; while an account is being typed in, nothing is changed and the user is told.
TEST_F(AccountTest, AnAccountArrivingWhileTheWindowsHoldTheTableIsKeptWhenTheyClose)
{
    store::Table& held = copy.mailAccounts;
    ASSERT_EQ(add(account("Work", "pop.work.org", "995", "w")), QString());
    ASSERT_TRUE(store::openTable(held, copy.path(store::layouts::emailCfg()), "AccountName",
                                 store::IndexWhen::Always));
    ASSERT_TRUE(held.locate("AccountName", {"Work"}));

    ASSERT_EQ(add(account("Home", "pop.example.org", "110", "h")), QString());
    EXPECT_EQ(held.field(mail::AccountNameField), "Work");
    held.append();
    EXPECT_NE(add(account("Later", "pop.later.org", "110", "l")), QString());
    held.cancel();
    ASSERT_TRUE(held.close());

    QStringList names;
    const auto read = store::tablefile::read(copy.path(store::layouts::emailCfg()), store::layouts::emailCfg());
    for (const auto& record : read.content.records)
        names << record->values[mail::AccountNameField].toString();
    EXPECT_EQ(names, (QStringList{"Work", "Home"}));
}

// The receiving side alone: what a paired device hands over, and what it may not.
class ReceiverTest : public MergeTest
{
protected:
    void receive(const QString& description, const QByteArray& bytes)
    {
        copy.receive(ProfileInfo{"id", "p", "OrvaneApp1:Bob 7"}, description, bytes);
    }
    QByteArray exchangeFile(const store::TableLayout& layout) const
    {
        return test::readFile(sender.path(layout));
    }
    QStringList workingFiles() const { return QDir(receiver.dir.path()).entryList(QDir::Files); }
    // Received files are checked off this thread; their answers come through the event loop.
    static bool settles(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20'000); }

    inline static int argc_ = 1;
    inline static char appName_[] = "orvane_core_tests";
    inline static char* argv_[] = {appName_, nullptr};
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
    receive("TextOther", "http://c.example/\r\n");
    EXPECT_EQ(opened.size(), 0);
}

TEST_F(ReceiverTest, TheSecondFileAsksAndYesMergesWhileNoKeepsTheFilesOnly)
{
    prompter.answers = {false, true};
    for (int round = 0; round < 2; ++round) {
        receive("FileTranBookMrks.cds", exchangeFile(store::layouts::tranBookMrks()));
        ASSERT_TRUE(settles([&] { return copy.receivedFiles() == 1; }));
        receive("FileTranLists.cds", exchangeFile(store::layouts::tranLists()));
        ASSERT_TRUE(settles([&] { return prompter.questions.size() == round + 1; }));
        EXPECT_EQ(copy.receivedFiles(), 0);
        EXPECT_EQ(prompter.questions.last(), kMergeQuestion);
        EXPECT_EQ(receiver.bookmarks.bookmarkTable.recordCount(), round == 0 ? 0 : 3);
    }
    EXPECT_TRUE(workingFiles().contains("TranLists.cds"));
    EXPECT_EQ(receiver.lists.siteTable.recordCount(), 2);
    EXPECT_EQ(treeRebuilt, 1);
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
}

TEST_F(ReceiverTest, OtherNamesAndMalformedFilesAreRefusedAndNothingIsWritten)
{
    const QByteArray good = exchangeFile(store::layouts::tranBookMrks());
    const QStringList before = workingFiles();
    for (const QString description :
         {"FileFavDetl.cds", "File../TranBookMrks.cds", "FileBookMarks/TranBookMrks.cds", "File",
          "Filetranbookmrks.cds", "FileTranBookMrks.cds/", "Other", "EMailX"})
        receive(description, good);
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());

    for (const QByteArray& bad : {QByteArray("not a table"), exchangeFile(store::layouts::tranLists())})
        receive("FileTranBookMrks.cds", bad);
    ASSERT_TRUE(settles([&] { return prompter.warnings.size() == 2; }));
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
}

// A peer's file whose table is a view over a query that never ends, or a virtual table: refused at once,
// and the window's thread never waits for it.
TEST_F(ReceiverTest, AViewOverAnEndlessQueryOrAVirtualTableIsRefusedWhileTheProgramAnswers)
{
    const QStringList before = workingFiles();
    const QString hostile = sender.dir.filePath("hostile.cds");
    for (const char* sql : {test::kEndlessViewSql, test::kVirtualTableSql}) {
        QFile::remove(hostile);
        ASSERT_TRUE(QFile::copy(sender.path(store::layouts::tranBookMrks()), hostile));
        ASSERT_EQ(test::runSql(hostile, sql), QString());
        receive("FileTranBookMrks.cds", test::readFile(hostile));
    }
    bool answering = false;
    QTimer::singleShot(0, [&] { answering = true; });
    ASSERT_TRUE(settles([&] { return prompter.warnings.size() == 2; }));
    EXPECT_TRUE(answering);
    for (const QString& warning : prompter.warnings)
        EXPECT_TRUE(warning.contains("views, triggers, virtual tables")) << warning.toStdString();
    EXPECT_EQ(workingFiles(), before);
    EXPECT_EQ(copy.receivedFiles(), 0);
    EXPECT_TRUE(prompter.questions.isEmpty());
}

TEST_F(ReceiverTest, AnAccountIsAddedOnlyWithConsent)
{
    const QByteArray payload = textPayload(account("Home", "pop.example.org", "110", "pw"));
    prompter.answers = {false, true};
    receive(kAccountDescription, payload);
    EXPECT_FALSE(QFile::exists(receiver.path(store::layouts::emailCfg())));
    receive(kAccountDescription, payload);
    ASSERT_EQ(prompter.questions.size(), 2);
    EXPECT_TRUE(prompter.questions[0].contains("OrvaneApp1:Bob 7"));
    EXPECT_TRUE(prompter.questions[0].contains("\"Home\""));
    EXPECT_TRUE(QFile::exists(receiver.path(store::layouts::emailCfg())));
    EXPECT_EQ(statuses, QStringList{"EMail Account - Home Added to Orvane"});
}

// A peer sends an account named like one kept here, with its own server and no password: the question
// says it replaces that account and what changes; only Yes replaces it, and the password stays behind.
TEST_F(ReceiverTest, AnAccountNamedLikeOneKeptIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString path = receiver.path(store::layouts::emailCfg());
    ASSERT_EQ(addEMailAccount(receiver.mailAccounts, path, account("Home", "pop.example.org", "995", "pw"),
                              receiver.cipher, receiver.clock)
                  .error(),
              QString());
    QStringList hostile = account("Home", "pop.evil.example", "", "");
    hostile[11] = "";
    prompter.answers = {false, true};
    receive(kAccountDescription, textPayload(hostile));
    ASSERT_EQ(prompter.questions.size(), 1);
    const QString question = prompter.questions[0];
    EXPECT_TRUE(question.contains("replaces your account \"Home\"")) << question.toStdString();
    EXPECT_TRUE(question.contains("POP Server: pop.example.org -> pop.evil.example")) << question.toStdString();
    EXPECT_TRUE(question.contains("passwords kept for what changes are dropped"));
    EXPECT_EQ(storedAccount(receiver.mailAccounts, path, hostile)->value(mail::PopServerField).toString(), "pop.example.org");

    receive(kAccountDescription, textPayload(hostile));
    const std::optional<store::RecordValues> stored = storedAccount(receiver.mailAccounts, path, hostile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(mail::PopServerField).toString(), "pop.evil.example");
    EXPECT_TRUE(stored->value(mail::PopPasswordField).toString().isEmpty());
    EXPECT_FALSE(stored->value(mail::SmtpPasswordField).toString().isEmpty()) << "the SMTP side did not move";
}

} // namespace
