#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/StatusBar.h"

#include "ExchangeTestSupport.h"
#include "TestSupport.h"
#include "UiSupport.h"
#include "exchange/CollectionsFixture.h"
#include "exchange/Merge.h"
#include "exchange/Payloads.h"

#include <QHostAddress>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;
using namespace orvane::exchange;
using orvane::test::waitFor;

namespace {

// The main window with its windows, its tethering and another copy it finds on 127.0.0.1.
class MainWindowTetheringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        peer->manager().setProfileText(QStringLiteral("OrvaneApp1:Peer 3"));
        auto tethering = std::make_unique<Tethering>(
            std::make_unique<TetheringManager>(test::loopbackSettings(), tetheringClock));
        ASSERT_EQ(tethering->manager().setEnabled(true).error(), u""_s);
        tethering->manager().addPeerAddress(QHostAddress::LocalHost, peer->manager().discoveryPort());
        peer->manager().addPeerAddress(QHostAddress::LocalHost, tethering->manager().discoveryPort());
        window.setTethering(std::move(tethering));
    }
    void TearDown() override { window.closeUnattended(); }

    QTemporaryDir dir;
    test::MemoryKeyStore keys;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::ShiftedClock tetheringClock; // made before the window, whose tethering uses it to its end
    MainWindow window{StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock};
    AppWindows windows{window, prompter, clock, keys};
    std::unique_ptr<test::Copy> peer = std::make_unique<test::Copy>();
};

// The main window starts tethering when it is first shown; its Send button follows the device list:
// enabled once another copy is paired and listed, disabled again when that copy ends.
TEST_F(MainWindowTetheringTest, SendFollowsTheDeviceListFromTheFirstShowToAPeersEnd)
{
    QString shownStatus;
    QObject::connect(window.tethering(), &Tethering::statusTextChanged, window.tethering(),
                     [&] { shownStatus = window.status().clockLabel().text(); });

    QWidget* send = test::findByAccessibleName(&window, QStringLiteral("Send"));
    ASSERT_NE(send, nullptr);
    EXPECT_FALSE(send->isEnabled());
    window.show();
    ASSERT_TRUE(waitFor([&] { return send->isEnabled(); })) << window.tethering()->problem().toStdString();
    EXPECT_EQ(window.tethering()->deviceTexts(), QStringList{QStringLiteral("OrvaneApp1:Peer 3")});
    EXPECT_EQ(shownStatus, QStringLiteral("Sucessfully Connected to Mobile Device"));
    EXPECT_TRUE(window.tethering()->manager().profileText().startsWith(QStringLiteral("OrvaneApp1:")));

    // A send the device does not take is said, not passed over in silence.
    peer->manager().setProfileEnabled(false);
    test::click(&window, QStringLiteral("Send"));
    EXPECT_TRUE(waitFor([&] {
        return window.status().statusLabel().text().startsWith(u"Not sent to the device: "_s);
    })) << window.status().statusLabel().text().toStdString();

    peer.reset();
    EXPECT_TRUE(waitFor([&] { return !send->isEnabled(); }));
}

// What a merge brings is offered at once, for adding pages and for sending: no restart is needed.
TEST_F(MainWindowTetheringTest, AMergedListAndFolderAreOfferedAtOnce)
{
    window.show();
    ASSERT_TRUE(waitFor([&] { return peer->tethering->devices().size() == 1; }));
    test::Collections peerData;
    peerData.addBookmark(u""_s, u"Recipes"_s, u"Soup"_s, u"http://soup.example/"_s);
    peerData.addList(u"Shops"_s, u"Where to buy"_s);
    peerData.addSite(u"Shops"_s, u"http://shop.example/"_s);
    ASSERT_EQ(fillTranBookMrks(exchangeFilePath(peerData.state, store::layouts::tranBookMrks()),
                               peerData.bookmarks.bookmarkTable, {u"\\Recipes"_s})
                  .error(),
              QString());
    ASSERT_EQ(fillTranLists(exchangeFilePath(peerData.state, store::layouts::tranLists()),
                            peerData.lists.listTable, peerData.lists.siteTable, {u"Shops"_s})
                  .error(),
              QString());
    ASSERT_TRUE(sendTranFiles(*peer->tethering, peerData.state));
    ASSERT_TRUE(waitFor([&] { return window.profile().lists().names().contains(u"Shops"_s); }))
        << prompter.warnings.join(u'\n').toStdString();
    EXPECT_EQ(prompter.questions, QStringList{kMergeQuestion});
    EXPECT_TRUE(window.profile().bookmarks().folderTexts().contains(u"\\Recipes"_s));
}

} // namespace
