#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"

#include "ExchangeTestSupport.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QHostAddress>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::app::ui;
using namespace orvane::exchange;
using orvane::test::waitFor;

namespace {

// The main window starts tethering when it is first shown; its Send button follows the device list:
// enabled once another copy is paired and listed, disabled again when that copy ends.
TEST(MainWindowTetheringTest, SendFollowsTheDeviceListFromTheFirstShowToAPeersEnd)
{
    QTemporaryDir dir;
    test::MemoryKeyStore keys;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    MainWindow window(StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
    AppWindows windows(window, prompter, clock, keys);
    window.setWindows(&windows);

    auto peer = std::make_unique<test::Copy>();
    peer->manager().setProfileText(QStringLiteral("OrvaneApp1:Peer 3"));
    test::ShiftedClock tetheringClock;
    auto tethering = std::make_unique<Tethering>(
        std::make_unique<TetheringManager>(test::loopbackSettings(), tetheringClock));
    ASSERT_TRUE(tethering->manager().setEnabled(true).isEmpty());
    tethering->manager().addPeerAddress(QHostAddress::LocalHost, peer->manager().discoveryPort());
    peer->manager().addPeerAddress(QHostAddress::LocalHost, tethering->manager().discoveryPort());
    window.setTethering(std::move(tethering));
    QString shownStatus;
    QObject::connect(window.tethering(), &Tethering::statusTextChanged,
                     [&] { shownStatus = window.clockLabel()->text(); });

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
    EXPECT_TRUE(waitFor([&] { return window.statusLabel()->text().startsWith("Not sent to the device: "); }))
        << window.statusLabel()->text().toStdString();

    peer.reset();
    EXPECT_TRUE(waitFor([&] { return !send->isEnabled(); }));
    window.closeUnattended();
}

} // namespace
