/*
 * Loads every .htm page found in the help folder into the help window's embedded browser, one
 * after another. For each page it checks that loading succeeded, that the page has a title and
 * that no picture failed. The browser is queried through JavaScript that answers asynchronously,
 * so brokenPictures waits for the callback with a limit and reports a timeout instead of blocking
 * the test.
 */
#include "help/ui/HelpWindow.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;

namespace {

// The pictures of the page in the browser that did not load, by their names.
QString brokenPictures(QWebEngineView& browser)
{
    QVariant broken;
    bool answered = false;
    browser.page()->runJavaScript(
        QStringLiteral("Array.from(document.images).filter(i => !i.complete || i.naturalWidth == 0)"
                       ".map(i => i.getAttribute('src')).join(' ')"),
        [&](const QVariant& result) {
            broken = result;
            answered = true;
        });
    // qWaitFor keeps the event loop running so the callback can arrive. After ten seconds with no
    // answer, the placeholder text makes the caller's comparison fail with a readable value.
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        return QStringLiteral("(no answer)");
    return broken.toString();
}

// Every page of the manual loads in the help window with all its pictures.
TEST(HelpPagesTest, EveryPageLoadsWithItsPictures)
{
    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
    help::ui::HelpWindow window(state, prompter, {});
    const QStringList pages = QDir(state.folders.helpFolder).entryList({u"*.htm"_s}, QDir::Files);
    // A lower bound on the page count keeps an empty or wrong help folder from passing with no
    // pages checked.
    ASSERT_GE(pages.size(), 23);
    for (const QString& name : pages) {
        // The spy is made before setPage, so a loadFinished emitted while the page changes is not
        // missed.
        QSignalSpy loaded(window.browser(), &QWebEngineView::loadFinished);
        window.setPage(name);
        // The window loads the page it was asked for when it is shown, so every round hides it and
        // shows it again.
        window.hide();
        window.show();
        ASSERT_TRUE(loaded.wait(20000)) << name.toStdString();
        // The first argument of loadFinished is its success flag.
        EXPECT_TRUE(loaded.front().front().toBool()) << name.toStdString();
        EXPECT_FALSE(window.browser()->title().isEmpty()) << name.toStdString();
        EXPECT_EQ(brokenPictures(*window.browser()), u""_s) << name.toStdString();
    }
}

} // namespace
