/*
 * Runs two tethering copies on the loopback address and sends real payloads from Ann to Bob, whose
 * Receiver writes into his own collections. SetUp pairs the two copies and wires Bob's
 * resourceReceived signal to the receiver, counting each arrival. Tests then wait on that count,
 * because transfer and file checks finish on the event loop. The tests cover a page address
 * opening, the merge question guarding the collections, and a mail account stored under Bob's key.
 */
#include "exchange/Merge.h"
#include "exchange/Payloads.h"
#include "exchange/Receiver.h"

#include "CollectionsFixture.h"
#include "ExchangeTestSupport.h"
#include "mail/MailAccounts.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Collections;
using orvane::test::Copy;
using orvane::test::waitFor;

namespace {

// Ann sends from her collections; Bob's reception merges into his.
class SendingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ann.knows(bob);
        bob.knows(ann);
        ann.tethering->start(QStringLiteral("Ann"));
        bob.tethering->start(QStringLiteral("Bob"));
        // Sending needs a listed device, so setup stops here unless Ann sees Bob within the wait.
        ASSERT_TRUE(waitFor([&] { return ann.tethering->devices().size() == 1; }));
        QObject::connect(
            &bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
            [this](const ProfileInfo& from, const QString& description, const QByteArray& bytes) {
                receiver.receive(from, description, bytes);
                // The count rises after receive returns, so a test waiting on it sees what the
                // receiver did at once.
                ++received;
            });
        annData.addBookmark(u""_s, u"News"_s, u"Paper"_s, u"http://paper.example/"_s);
        annData.addList(u"Shops"_s, u"Where to buy"_s);
        annData.addSite(u"Shops"_s, u"http://shop.example/"_s);
    }

    void sendCollections()
    {
        // The exchange files are rebuilt from Ann's tables on each call, for her \News folder and
        // her Shops list only.
        ASSERT_TRUE(fillTranBookMrks(exchangeFilePath(annData.state, store::layouts::tranBookMrks()),
                                     annData.bookmarks.bookmarkTable, {u"\\News"_s}));
        ASSERT_TRUE(fillTranLists(exchangeFilePath(annData.state, store::layouts::tranLists()),
                                  annData.lists.listTable, annData.lists.siteTable, {u"Shops"_s}));
        // Counts are taken before sending, so a repeated call waits for this round's two files and
        // one question, not for earlier ones.
        const int before = received;
        const qsizetype asked = prompter.questions.size();
        ASSERT_TRUE(sendTranFiles(*ann.tethering, annData.state));
        ASSERT_TRUE(waitFor([&] { return received == before + 2; }));
        // The files are checked off the event loop's thread; the question follows.
        ASSERT_TRUE(waitFor([&] { return prompter.questions.size() == asked + 1; }));
    }

    Copy ann;
    Copy bob;
    Collections annData;
    Collections bobData;
    test::ScriptedPrompter prompter;
    QStringList opened;
    QStringList statuses;
    int received = 0;
    // The three callbacks record an opened address, ignore a tree rebuild and record a status
    // line, so tests can check what the window would have done.
    Receiver receiver{bobData.state,
                      bobData.clock,
                      prompter,
                      bobData.cipher,
                      bobData.bookmarks,
                      bobData.lists,
                      bobData.mailAccounts,
                      {[this](const QString& url) { opened << url; }, [] {},
                       [this](const QString& text) { statuses << text; }}};
};

TEST_F(SendingTest, APageAddressOpensOnThePeer)
{
    ASSERT_TRUE(sendToSelected(*ann.tethering, kPageDescription,
                               textPayload({QStringLiteral("https://example.org/a")})));
    // A file address is delivered but must not open. Waiting for both arrivals shows that it was
    // dropped rather than still on its way.
    ASSERT_TRUE(
        sendToSelected(*ann.tethering, kPageDescription, textPayload({QStringLiteral("file:///etc/hosts")})));
    ASSERT_TRUE(waitFor([&] { return received == 2; }));
    EXPECT_EQ(opened, QStringList{u"https://example.org/a"_s});
}

TEST_F(SendingTest, CollectionsMergeOnlyAfterYes)
{
    // The first merge question is answered No, the second Yes.
    prompter.answers = {false, true};
    sendCollections();
    EXPECT_EQ(prompter.questions, QStringList{kMergeQuestion});
    // After No the files have arrived, but Bob's bookmark table stays empty.
    EXPECT_EQ(bobData.bookmarks.bookmarkTable.recordCount(), 0);
    sendCollections();
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(bobData.rows(store::layouts::favDetl()).size(), 1);
    const QList<QStringList> folders = bobData.rows(store::layouts::favFolders());
    ASSERT_EQ(folders.size(), 1);
    // A folder row's first two fields are its parent, empty for a top folder, and its name.
    EXPECT_EQ(folders[0].mid(0, 2), (QStringList{u""_s, u"News"_s}));
    EXPECT_TRUE(bobData.lists.listTable.locate(u"ListName;ListDesc"_s, {u"Shops"_s, u"Where to buy"_s}));
    EXPECT_TRUE(bobData.lists.siteTable.locate(u"ListName;URL"_s, {u"Shops"_s, u"http://shop.example/"_s}));
}

TEST_F(SendingTest, AnAccountArrivesEncryptedWithTheReceiversKey)
{
    mail::AccountForm form{u"Home"_s,
                           u"ann@example.org"_s,
                           u"pop.example.org"_s,
                           u"995"_s,
                           u"ann"_s,
                           u"pop secret"_s,
                           u"smtp.example.org"_s,
                           u"465"_s,
                           u"Simple Login"_s,
                           u"ann"_s,
                           u"smtp secret"_s};
    ASSERT_TRUE(sendToSelected(*ann.tethering, kAccountDescription, textPayload(mail::accountPayload(form))));
    ASSERT_TRUE(waitFor([&] { return received == 1; }));
    EXPECT_EQ(statuses, QStringList{u"EMail Account - Home Added to Orvane"_s});
    const auto read = store::tablefile::read(exchangeFilePath(bobData.state, store::layouts::emailCfg()),
                                             store::layouts::emailCfg());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    ASSERT_EQ(read->records.size(), 1u);
    // The stored POP password must open with Bob's cipher and not with Ann's, since each fixture
    // has its own key store.
    const QString stored = read->records.front()->values[mail::PopPasswordField].toString();
    EXPECT_EQ(bobData.cipher.decryptPassword(stored).value(), u"pop secret"_s);
    EXPECT_FALSE(annData.cipher.decryptPassword(stored).ok());
}

} // namespace
