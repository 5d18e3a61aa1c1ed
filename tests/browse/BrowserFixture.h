#pragma once

#include "app/StartUp.h"
#include "app/ui/MainWindow.h"
#include "browse/ui/BrowserTabs.h"
#include "browse/ui/NavigationBar.h"
#include "history/History.h"
#include "store/Options.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::test {

inline QByteArray page(const char* title, const char* body = "")
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// A main window in a working folder of its own, with the history it records.
class BrowserFixture : public ::testing::Test
{
protected:
    std::unique_ptr<app::ui::MainWindow> start(const QStringList& arguments = {})
    {
        auto w = std::make_unique<app::ui::MainWindow>(
            app::StartContext{dir.path(), arguments, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
        recorded = std::make_unique<QSignalSpy>(&w->browserTabs(), &browse::ui::BrowserTabs::pageLoaded);
        w->show();
        return w;
    }

    // Waits until `count` page loads have been recorded in all.
    bool waitForVisits(int count)
    {
        for (int tries = 0; recorded->count() < count && tries < 60; ++tries)
            recorded->wait(1000);
        return recorded->count() >= count;
    }

    static void clickInPage(QWebEngineView* browser)
    {
        QTest::mouseClick(browser->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
    }

    // Clicks in the page until `done`, as a person clicks again when a page just shown took no notice
    // (the engine may not yet route input to a page that has only just finished loading).
    static bool clickInPageUntil(QWebEngineView* browser, const std::function<bool()>& done)
    {
        for (int tries = 0; tries < 4; ++tries) {
            clickInPage(browser);
            if (QTest::qWaitFor(done, 5000))
                return true;
        }
        return false;
    }

    void typeAndEnter(app::ui::MainWindow& w, const QString& text)
    {
        QComboBox* box = &w.navigation().addressBox();
        // Emptied as a person would: a double click empties the box, and Delete starts the type-ahead
        // again from the empty text.
        QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
        pressKey(box, Qt::Key_Delete);
        typeText(box, text);
        pressKey(box, Qt::Key_Return);
    }

    std::vector<QStringList> historyRows()
    {
        SharedState state;
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        store::Table t(store::layouts::history());
        EXPECT_TRUE(history::openHistory(t, state));
        t.setIndexFieldNames(QStringLiteral("ID"));
        std::vector<QStringList> rows;
        for (t.first(); !t.eof(); t.next())
            rows.push_back(
                {t.field(1).toString(), t.field(2).toString(), t.field(3).toString(), t.field(4).toString()});
        return rows;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeClock clock;
    std::unique_ptr<QSignalSpy> recorded;
};

} // namespace orvane::test
