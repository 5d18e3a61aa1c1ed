#include "browse/ui/BrowserTabs.h"
#include "browse/ui/SourceEditor.h"
#include "browse/ui/SourceWindow.h"

#include "HttpTestServer.h"
#include "ProgramUnderTest.h"
#include "UiSupport.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;

namespace {

class SourceCommandTest : public ::testing::Test
{
protected:
    void SetUp() override { program.main->show(); }

    test::ProgramUnderTest program;
    MainWindow* main = program.main.get();
    AppWindows* windows = program.windows.get();
};

TEST_F(SourceCommandTest, SourceShowsTheActivePagesSourceAndEMailForwardsIt)
{
    const QByteArray page = "<html><head><title>Shown</title></head>\n<body>the page</body></html>\n";
    test::HttpTestServer server({{u"/page.htm"_s, page}});
    browse::ui::SourceWindow& source = windows->sourceWindow();
    test::click(main, u"Source"_s);
    EXPECT_FALSE(source.isVisible()); // no page, no source

    QSignalSpy recorded(&main->browserTabs(), &browse::ui::BrowserTabs::pageLoaded);
    main->openAddress(server.url(u"/page.htm"_s));
    ASSERT_TRUE(recorded.wait(20000));
    QSignalSpy shown(&source, &browse::ui::SourceWindow::sourceShown);
    test::click(main, u"Source"_s);
    ASSERT_TRUE(source.isVisible());
    EXPECT_EQ(source.windowTitle(), u"View Web Page Source for - "_s + server.url(u"/page.htm"_s));
    ASSERT_TRUE(shown.count() > 0 || shown.wait(20000));
    EXPECT_EQ(source.editor()->toPlainText(), QString::fromUtf8(page));

    test::click(&source, u"EMail"_s);
    QDialog& mail = windows->window(WindowId::Mail);
    EXPECT_TRUE(mail.isVisible());
    auto* message = qobject_cast<QPlainTextEdit*>(test::findByAccessibleName(&mail, u"Message:"_s));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toPlainText(), QString::fromUtf8(page));
}

} // namespace
