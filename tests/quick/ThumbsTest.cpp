/*
 * Exercises the Thumb button of the main window end to end: a test web server serves one red page,
 * a browser tab loads it, and thumbnails are taken either from the rendered page or from a
 * substituted capture device. The fixture builds a fresh main window on a temporary program
 * folder, swaps in a fake camera whose running flag it can watch, and reads the thumbs file back
 * after the window closes. The tests check that one record is kept per address, that the camera
 * runs only while its prompt is up, and which picture is stored with and without a camera.
 */
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "browse/ui/BrowserTabs.h"
#include "quick/QuickLinks.h"
#include "quick/ui/QuickPanels.h"
#include "quick/ui/ThumbnailMaker.h"
#include "quick/ui/VideoCapture.h"

#include "HttpTestServer.h"
#include "TestSupport.h"
#include "UiSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

// A capture device: none at all, or one that delivers a plain green picture.
class FakeCapture final : public quick::ui::VideoCapture
{
public:
    // running refers to the fixture's flag, so the test sees start and stop as they happen.
    FakeCapture(bool present, bool& running) : present_(present), running_(running) {}
    bool start() override
    {
        if (present_) {
            running_ = true;
            QImage green(32, 24, QImage::Format_RGB32);
            green.fill(Qt::green);
            // The picture is emitted during start itself, before start returns.
            emit pictureReady(green);
        }
        // Reports failure when no device is present, without emitting any picture.
        return present_;
    }
    void stop() override { running_ = false; }

private:
    bool present_;
    bool& running_;
};

class ThumbsTest : public ::testing::Test
{
protected:
    std::unique_ptr<MainWindow> start(bool camera)
    {
        auto w = std::make_unique<MainWindow>(
            StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
        // Replaces the ThumbnailMaker's camera before the window is shown, so every thumbnail in
        // the test goes through the fake.
        w->findChild<quick::ui::ThumbnailMaker*>()->setCamera(
            std::make_unique<FakeCapture>(camera, cameraRunning));
        w->resize(1200, 800);
        w->show();
        return w;
    }

    void openPage(MainWindow& w)
    {
        QSignalSpy recorded(&w.browserTabs(), &browse::ui::BrowserTabs::pageLoaded);
        w.openAddress(server.url(u"/red.htm"_s));
        // Waits up to 20 seconds for the tab to report the page loaded.
        ASSERT_TRUE(recorded.wait(20000));
        // Loaded is not yet painted: wait until the page shows its colour.
        QWebEngineView* browser = w.browserTabs().activeTab()->browser;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return browser->grab().toImage().pixelColor(100, 100).red() > 200; }, 20000));
    }

    static void thumb(MainWindow& w) { test::click(&w, u"Thumb"_s); }
    // The Thumb button's menu entry.
    static void thumbFromCamera(MainWindow& w)
    {
        auto* button = qobject_cast<QToolButton*>(test::findByAccessibleName(&w, u"Thumb"_s));
        // The first menu entry asks for a picture from the camera.
        button->menu()->actions().value(0)->trigger();
    }

    std::vector<quick::QuickItem> storedThumbs()
    {
        store::Table thumbs(store::layouts::thumbs());
        std::vector<quick::QuickItem> items;
        EXPECT_TRUE(quick::openThumbs(thumbs, dir.filePath(u"Thumbs.cds"_s), items));
        return items;
    }

    // Serves the single page the tests load; its red background is what the picture checks look
    // for.
    test::HttpTestServer server{
        {{u"/red.htm"_s, "<html><body style='background:#e00000'><h1>Red</h1></body></html>"}}};
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    // Set by the fake camera; true only between its start and stop.
    bool cameraRunning = false;
};

TEST_F(ThumbsTest, ThumbStoresAPictureOfThePageOncePerAddress)
{
    {
        auto w = start(false);
        thumb(*w); // no tab: nothing
        EXPECT_TRUE(prompter.warnings.isEmpty());
        openPage(*w);
        thumb(*w);
        EXPECT_TRUE(prompter.warnings.isEmpty()); // no camera is asked for
        thumb(*w);                                // the same address again: a second item, no second record
        EXPECT_EQ(w->panels().thumbs().count(), 2);
        // Taking a thumbnail brings the thumbs panel to the front.
        EXPECT_EQ(w->panels().currentWidget(), &w->panels().thumbs());
        EXPECT_EQ(w->panels().thumbs().item(0)->text(),
                  server.url(u"/red.htm"_s) + u" - "_s + server.url(u"/red.htm"_s));
        w->close();
    }
    // Read after the window is destroyed, so whatever the table wrote on closing is included.
    const auto stored = storedThumbs();
    ASSERT_EQ(stored.size(), 1u);
    const QImage picture = QImage::fromData(stored[0].picture, "PNG");
    ASSERT_FALSE(picture.isNull());
    // The stored picture is scaled to at most 160 pixels wide.
    EXPECT_LE(picture.width(), 160);
    EXPECT_GT(picture.pixelColor(picture.width() / 2, picture.height() - 5).red(), 200); // the page's red

    auto again = start(false);
    // A new start lists only the one stored record, so the panel's second item was never written.
    EXPECT_EQ(again->panels().thumbs().count(), 1);
}

TEST_F(ThumbsTest, TheCameraRunsOnlyWhileItsPictureIsAskedFor)
{
    prompter.whileShown = [] { QCoreApplication::processEvents(); }; // as a real message box does
    {
        auto w = start(true);
        openPage(*w);
        thumb(*w);
        EXPECT_FALSE(cameraRunning);
        thumbFromCamera(*w);
        // This prompt is the only warning, and the camera runs only while it is shown; once it is
        // answered the camera is stopped.
        EXPECT_EQ(prompter.warnings, QStringList{u" Click OK to Continue."_s});
        EXPECT_FALSE(cameraRunning);
        w->close();
    }
    const auto stored = storedThumbs();
    ASSERT_EQ(stored.size(), 1u); // the page's picture came first; the camera's found its address stored
    // The stored picture is the page's, not the fake camera's green.
    EXPECT_NE(QImage::fromData(stored[0].picture, "PNG").pixelColor(1, 1), QColor(Qt::green));
}

TEST_F(ThumbsTest, ACameraPictureIsStoredAndWithoutACameraThePagePictureIs)
{
    prompter.whileShown = [] { QCoreApplication::processEvents(); };
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "camera" : "no camera");
        // Each round starts with no thumbs file, so the one stored record comes from that round.
        QFile::remove(dir.filePath(u"Thumbs.cds"_s));
        {
            auto w = start(present);
            openPage(*w);
            thumbFromCamera(*w);
            // The window title reports the missing device only in the round without a camera.
            EXPECT_EQ(w->windowTitle() == u"Video capture devices not available."_s, !present);
            w->close();
        }
        const auto stored = storedThumbs();
        ASSERT_EQ(stored.size(), 1u);
        const QImage picture = QImage::fromData(stored[0].picture, "PNG");
        // Green near the corner marks the camera's picture; without a camera the page's picture is
        // stored instead.
        EXPECT_EQ(picture.pixelColor(1, 1) == QColor(Qt::green), present);
    }
}

} // namespace
