/*
 * Tests the main window and the windows built around it through what a person sees and does:
 * captions, tool tips, tab order, clicks, key chords and the names a screen reader announces. Each
 * test gets a fresh temporary folder from the fixture, and start() builds a MainWindow on that
 * folder and then an AppWindows set over it, so every secondary window exists once start()
 * returns. Options, thumbs and tool-bar links are written into that folder's table files before a
 * run or read back after a close, so a test can check both what a start reads and what a close
 * stores.
 */
#include "app/ui/MainWindow.h"
#include "app/ui/AppWindows.h"
#include "app/ui/PanelTabs.h"
#include "app/ui/StatusBar.h"
#include "browse/ui/NavigationBar.h"
#include "help/ui/HelpWindow.h"
#include "quick/ui/LinkStrip.h"

#include "TestSupport.h"
#include "UiSupport.h"
#include "base/Text.h"
#include "quick/QuickLinks.h"
#include "quick/ui/QuickPanels.h"
#include "store/Options.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app;
using namespace orvane::app::ui;

namespace {

using test::findByAccessibleName;

// Every member is built anew for each test: dir is an empty temporary folder, and keys, prompter
// and clock are test doubles handed to both the main window and its AppWindows.
class MainWindowTest : public ::testing::Test
{
protected:
    // The style sheet belongs to the whole application, so a style applied by an earlier test
    // would otherwise still be in force here.
    void SetUp() override { qApp->setStyleSheet(QString()); }

    // Opens the options table in the test folder, lets the caller change the record and saves it,
    // so the next start() reads the change; a failed open is reported but the change and save
    // still run, while a failed save ends the helper.
    void storeOptions(const std::function<void(store::RunningOptions&)>& change)
    {
        store::Table options(store::layouts::options());
        store::RunningOptions o;
        EXPECT_TRUE(store::openOptions(options, dir.filePath(u"Options.cds"_s), o));
        change(o);
        ASSERT_TRUE(store::saveOptions(options, o, QDateTime::currentDateTime()));
    }

    // Only EXPECT is used here because gtest's ASSERT macros can only appear in functions
    // returning void.
    store::RunningOptions storedOptions()
    {
        store::Table options(store::layouts::options());
        store::RunningOptions o;
        EXPECT_TRUE(store::openOptions(options, dir.filePath(u"Options.cds"_s), o));
        return o;
    }

    // The window is built first because AppWindows is given it by reference; the caller owns the
    // window, and each call replaces the fixture's windows, destroying the previous set.
    std::unique_ptr<MainWindow> start()
    {
        auto w = std::make_unique<MainWindow>(
            StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
        windows = std::make_unique<AppWindows>(*w, prompter, clock, keys);
        return w;
    }

    QTemporaryDir dir;
    test::MemoryKeyStore keys;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(MainWindowTest, ShowsEveryControlWithItsCaptionAndHint)
{
    auto w = start();
    EXPECT_EQ(w->windowTitle(), u"Orvane 7"_s);
    const std::vector<std::pair<QString, QString>> buttons{
        {u"Go"_s, u"Go to Website shown on right (Enter)"_s},
        {u"Next"_s, u"Go to Next Page (Alt+Right)"_s},
        {u"Prior"_s, u"Go to Previous Page (Alt+Left)"_s},
        {u"Open"_s, u"Open file on computer to view"_s},
        {u"Lists"_s, u"Create Lists of websites to display on timer"_s},
        {u"Thumb"_s, u"Create ThumbNail of Website for quick access"_s},
        {u"Add"_s, u"Add current website to Favorites, Lists or ThumbNails"_s},
        {u"Source"_s, u"View HTML Source code for web site"_s},
        {u"Close"_s, u"Close current Web Page (Ctrl+W)"_s},
        {u"Passwords"_s, u"Save Passwords for Web Sites"_s},
        {u"BookMarks"_s, u"Create BookMark Folders and add to Bookmark"_s},
        {u"Send"_s, u"Send web Page to another user on the Local Area Network"_s},
        {u"EMail"_s, u"Send and Receive EMail"_s},
        {u"Options"_s, u"Set Options for app"_s},
        {u"Help"_s, u""_s},
    };
    // Each button is found by the name a screen reader announces and must be a QToolButton; the
    // ASSERT stops at the first caption not found and prints it.
    for (const auto& [caption, hint] : buttons) {
        auto* button = qobject_cast<QToolButton*>(findByAccessibleName(w.get(), caption));
        ASSERT_NE(button, nullptr) << caption.toStdString();
        EXPECT_EQ(button->toolTip(), hint);
    }
    // Send is the one button expected to start disabled.
    EXPECT_FALSE(findByAccessibleName(w.get(), u"Send"_s)->isEnabled());
    ASSERT_NE(qobject_cast<QComboBox*>(findByAccessibleName(w.get(), u"Address"_s)), nullptr);

    QTabWidget* panels = &w->panels();
    QStringList tabs;
    for (int i = 0; i < panels->count(); ++i)
        tabs << panels->tabText(i);
    // Tab texts are compared as a list, so their order matters as well as their captions.
    EXPECT_EQ(tabs, (QStringList{u"Favorites"_s, u"Lists"_s, u"Thumbs"_s, u"History"_s}));
    EXPECT_EQ(panels->tabPosition(), QTabWidget::South);
    EXPECT_EQ(w->browserTabWidget().tabPosition(), QTabWidget::South);
    // A fresh start opens no page, and neither the link strip nor the background picture is shown.
    EXPECT_EQ(w->browserTabWidget().count(), 0);
    EXPECT_TRUE(w->linkStrip().isHidden());
    EXPECT_TRUE(w->background().isHidden());
}

TEST_F(MainWindowTest, StartsInItsFolderTicksTheClockAndSavesOnClose)
{
    auto w = start();
    // Starting creates these sub-folders inside the working folder.
    for (const QString& sub : {u"Styles"_s, u"EMailAttm"_s, u"Downloads"_s, u"BookMarks"_s, u"Help"_s})
        EXPECT_TRUE(QDir(dir.filePath(sub)).exists()) << sub.toStdString();
    EXPECT_EQ(w->status().clockTimer().interval(), 1000);
    EXPECT_TRUE(w->status().clockTimer().isActive());

    w->show();
    // The label shows the fake clock's moment, so its text is predictable; after the clock is
    // moved one second, showTime is called directly rather than waiting for the timer.
    EXPECT_EQ(w->status().clockLabel().text(), dateTimeText(clock.moment));
    // room is the available screen size less the frame's borders and title bar, the largest client
    // size that fits; e.g. a 1024×768 available area with a 0×30 frame gives room 1024×738, and
    // boundedTo turns 1175×646 into 1024×646.
    const QSize room = w->screen()->availableGeometry().size() - (w->frameGeometry().size() - w->size());
    EXPECT_EQ(w->size(), QSize(1175, 646).boundedTo(room)); // the default, on the screen there is
    EXPECT_EQ(w->panels().currentIndex(), 0);
    clock.moment = clock.moment.addSecs(1);
    w->status().showTime();
    EXPECT_EQ(w->status().clockLabel().text(), dateTimeText(clock.moment));

    // The size set just before closing is the one expected in the stored options.
    w->resize(1200, 550);
    w->close();
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u"\n"_s).toStdString();
    store::Table options(store::layouts::options());
    store::RunningOptions stored;
    // ASSERT on the outcome, because the rest of the test reads a record that closing must have
    // written.
    ASSERT_EQ(store::openOptions(options, dir.filePath(u"Options.cds"_s), stored)->outcome,
              store::Opening::Outcome::Opened);
    EXPECT_EQ(stored.windowWidth, 1200);
    EXPECT_EQ(stored.windowHeight, 550);
    // Closing also writes these three tables even though the test put nothing in them.
    for (const QString& file : {u"Thumbs.cds"_s, u"History.cds"_s, u"Toolbar.cds"_s})
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file.toStdString();
}

TEST_F(MainWindowTest, BackgroundPictureCoversTheBrowserArea)
{
    auto w = start();
    w->show();
    w->background().show();
    for (const QSize size : {QSize(1300, 700), QSize(1100, 450)}) {
        w->resize(size);
        // Lets the resize and the layout settle before any geometry is read.
        QApplication::processEvents();
        // The background's geometry, which is relative to its parent, is expected to equal the
        // browser tab widget's rectangle mapped into the central widget, at both a larger and a
        // smaller size.
        const QRect area(w->browserTabWidget().mapTo(w->centralWidget(), QPoint(0, 0)),
                         w->browserTabWidget().size());
        EXPECT_EQ(w->background().geometry(), area);
    }
}

TEST_F(MainWindowTest, WindowsAreCreatedOnceInOrderAndShownByTheirButtons)
{
    const QStringList expected{
        u"Create and Maintain Lists"_s,
        u"Add to Favorites or List"_s,
        u"Internal BookMarks - BookMarks are easily Transferable to Other PCs and Devices running Orvane"_s,
        u"Set Options"_s,
        u"View Web Page Source"_s,
        u"Run List"_s,
        u"Passwords"_s,
        u"Add Folder"_s,
        u"EMail"_s,
        u"EMail Setup"_s,
        u"EMail Contacts"_s,
        u"Help with Orvane"_s,
        u"Rename or Delete Favorite"_s,
    };
    auto w = start();
    // WindowId(i) for i from 0 walks the enum in value order, so the titles must be listed in that
    // order; a value inserted in the enum shifts every title after it.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(windows->window(WindowId(i)).windowTitle(), expected[i]);

    const std::vector<std::pair<QString, WindowId>> shows{
        {u"Lists"_s, WindowId::ListEditor},    {u"Add"_s, WindowId::AddPage},
        {u"Passwords"_s, WindowId::Passwords}, {u"EMail"_s, WindowId::Mail},
        {u"Options"_s, WindowId::Options},     {u"Help"_s, WindowId::Help},
    };
    for (const auto& [caption, id] : shows) {
        // A real mouse click on each button must make its window visible; hiding it again keeps
        // each case independent of the one before.
        QTest::mouseClick(findByAccessibleName(w.get(), caption), Qt::LeftButton);
        EXPECT_TRUE(windows->window(id).isVisible()) << caption.toStdString();
        windows->window(id).hide();
    }
    // The static_cast relies on the Help window being a HelpWindow; opening it from its button
    // lands on index.htm.
    EXPECT_EQ(static_cast<help::ui::HelpWindow&>(windows->window(WindowId::Help)).page(), u"index.htm"_s);

    // The mail window leads to the contacts.
    QDialog& mail = windows->window(WindowId::Mail);
    // The mail window is shown first so its Contacts button can be clicked by its announced name.
    mail.show();
    test::click(&mail, u"Contacts"_s);
    EXPECT_TRUE(windows->window(WindowId::Contacts).isVisible());
    windows->window(WindowId::Contacts).hide();
}

TEST_F(MainWindowTest, WindowPlaceSurvivesARestartAndSavingOptionsKeepsIt)
{
    {
        // The first run moves and resizes the window; closing it stores that place.
        auto w = start();
        w->show();
        w->move(50, 60);
        w->resize(700, 500);
        w->close();
    }
    // windowLeft is changed through saveOptions, yet the next start is expected back at 50,60, so
    // saveOptions must leave the stored window place alone.
    storeOptions([](store::RunningOptions& o) { o.windowLeft = 999; }); // not a window-place save
    {
        auto w = start();
        w->show();
        EXPECT_EQ(w->pos(), QPoint(50, 60));
        EXPECT_EQ(w->size(), QSize(700, 500));
        w->close();
    }
    // A stored place far larger than the screen: the window stays on the screen's available area.
    {
        // The place is written through saveWindowOptions, and the table must close successfully
        // before the next start reads the file.
        store::Table options(store::layouts::options());
        store::RunningOptions o;
        EXPECT_TRUE(store::openOptions(options, dir.filePath(u"Options.cds"_s), o));
        o.windowLeft = -100;
        o.windowWidth = 32767;
        o.windowHeight = 32767;
        store::saveWindowOptions(options, o);
        ASSERT_TRUE(options.close());
    }
    auto w = start();
    w->show();
    // The whole frame, title bar included, must fit inside the available area even though the
    // stored size is 32767 square and the left edge negative.
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
}

TEST_F(MainWindowTest, StoredStyleIsAppliedOrLeftAloneWhenItsFileIsMissing)
{
    storeOptions([](store::RunningOptions& o) { o.styleName = u"Dark.style"_s; });
    {
        auto w = start();
        // The stored style's sheet is loaded into the application at start; the check looks for
        // one string that the bundled Dark.style holds.
        EXPECT_TRUE(qApp->styleSheet().contains(u"#23262b"_s));
        w->close();
    }
    // Cleared so the next check shows that a missing style leaves the sheet empty, not merely
    // unchanged from the previous run.
    qApp->setStyleSheet(QString());
    storeOptions([](store::RunningOptions& o) { o.styleName = u"Missing.Style"_s; });
    auto w = start();
    // A missing style file leaves the sheet empty, but its name stays in the running options and
    // is written back unchanged on close.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(w->state().options.styleName, u"Missing.Style"_s);
    w->close();
    EXPECT_EQ(storedOptions().styleName, u"Missing.Style"_s);
    // The bundled styles are copied into Styles; the mixed case of their extensions is part of the
    // expected names.
    for (const QString& bundled : {u"Air.Style"_s, u"Dark.style"_s, u"Light.Style"_s})
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Styles/") + bundled)))
            << bundled.toStdString();

    // A bundled style the user deleted stays deleted.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"Styles/Dark.style"_s)));
    // A later start does not recreate a bundled style that has been removed.
    start()->close();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Styles/Dark.style"_s)));
}

TEST_F(MainWindowTest, BackgroundPictureShowsOnlyAfterCloseWithNoTab)
{
    const QString picture = dir.filePath(u"back.png"_s);
    // The image's pixels do not matter; it only has to be a picture file that loads.
    QImage(40, 30, QImage::Format_RGB32).save(picture);
    storeOptions([&](store::RunningOptions& o) { o.backgroundPicture = picture; });
    auto w = start();
    w->show();
    // The picture is loaded at start but kept hidden until the Close button is clicked with no
    // page open.
    EXPECT_FALSE(w->background().pixmap().isNull());
    EXPECT_TRUE(w->background().isHidden());
    QTest::mouseClick(findByAccessibleName(w.get(), u"Close"_s), Qt::LeftButton);
    EXPECT_FALSE(w->background().isHidden());
}

TEST_F(MainWindowTest, AHugeStoredNameIsShownShortAndKeptWhole)
{
    // 50 × 1024 × 1024 = 52,428,800 characters, stored as the name of both a thumb and a tool-bar
    // link.
    const QString huge(50 * 1024 * 1024, u'n');
    {
        std::vector<quick::QuickItem> none;
        store::Table thumbs(store::layouts::thumbs());
        EXPECT_TRUE(quick::openThumbs(thumbs, dir.filePath(u"Thumbs.cds"_s), none));
        ASSERT_TRUE(
            quick::addThumbRecord(thumbs, huge, u"http://pic.com/"_s, {}, QDateTime::currentDateTime()));
        store::Table links(store::layouts::toolbar());
        EXPECT_TRUE(quick::openLinks(links, dir.filePath(u"Toolbar.cds"_s), none));
        ASSERT_TRUE(quick::addLinkRecord(links, huge, u"http://news.com/"_s, QDateTime::currentDateTime()));
    }
    auto w = start();
    for (quick::ui::QuickList* list : {&w->panels().thumbs(), &w->linkStrip().links()}) {
        ASSERT_EQ(list->count(), 1);
        // Each shown text may be at most 20 characters longer than kShownLength; the list's
        // accessible name tells which list failed.
        EXPECT_LE(list->item(0)->text().size(), kShownLength + 20) << qPrintable(list->accessibleName());
    }
    w->close();
    std::vector<quick::QuickItem> stored;
    store::Table thumbs(store::layouts::thumbs());
    EXPECT_TRUE(quick::openThumbs(thumbs, dir.filePath(u"Thumbs.cds"_s), stored));
    ASSERT_EQ(stored.size(), 1u);
    // After the close has saved the tables again, the stored name still has every one of its
    // characters.
    EXPECT_EQ(stored[0].name.size(), huge.size());
}

TEST_F(MainWindowTest, DoubleClickEmptiesTheAddressBox)
{
    auto w = start();
    w->show();
    w->navigation().addressBox().setEditText(u"http://news.com"_s);
    // A double click on the box's line edit clears the whole text rather than selecting a word.
    QTest::mouseDClick(w->navigation().addressBox().lineEdit(), Qt::LeftButton);
    EXPECT_EQ(w->navigation().addressBox().currentText(), u""_s);
}

// Every way of selecting or moving in the address box, then typing: what is typed replaces the selection or
// lands at the cursor, whatever the releases of the keys that made them.
TEST_F(MainWindowTest, TheAddressBoxEditsWithTheKeysEveryTextBoxHas)
{
    auto w = start();
    w->show();
    QComboBox* box = &w->navigation().addressBox();
    const QString address = u"http://127.0.0.1/alpha.html"_s;
    // Presses each key alone, with no modifier, on the address box.
    const auto keys = [box](std::initializer_list<Qt::Key> pressed) {
        for (const Qt::Key key : pressed)
            test::pressKey(box, key);
    };
    // Returns the chord as a deferred call, so the cases table can hold it and run it later.
    const auto chord = [](QWidget* control, Qt::KeyboardModifiers modifiers, Qt::Key key) {
        return [=] { test::pressChord(control, modifiers, key); };
    };
    // keys labels the case in the failure message; Ctrl+L and Alt+D are sent to the panels, so
    // they must move focus into the box and select its text, and Ctrl+Shift+Left selects only the
    // last word, "html".
    const struct
    {
        const char* keys;
        std::function<void()> press;
        const char* typed;
        QString expected;
    } cases[] = {
        {"Ctrl+A", chord(box, Qt::ControlModifier, Qt::Key_A), "beta", u"beta"_s},
        {"Shift+Home", chord(box, Qt::ShiftModifier, Qt::Key_Home), "beta", u"beta"_s},
        {"Home, Shift+End",
         [&] {
             // Home first, so that Shift+End selects the whole text from its start.
             keys({Qt::Key_Home});
             test::pressChord(box, Qt::ShiftModifier, Qt::Key_End);
         },
         "beta", u"beta"_s},
        {"Ctrl+Shift+Left", chord(box, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Left), "htm",
         u"http://127.0.0.1/alpha.htm"_s},
        {"Ctrl+L", chord(&w->panels(), Qt::ControlModifier, Qt::Key_L), "beta", u"beta"_s},
        {"Alt+D", chord(&w->panels(), Qt::AltModifier, Qt::Key_D), "beta", u"beta"_s},
        {"double click", [box] { QTest::mouseDClick(box->lineEdit(), Qt::LeftButton); }, "beta", u"beta"_s},
        {"Left x5",
         [&] {
             // Five Lefts from the end of the address stop before ".html", so X lands after
             // "alpha".
             keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
         },
         "X", u"http://127.0.0.1/alphaX.html"_s},
        {"Home, Right",
         [&] {
             // Home then Right leaves the cursor after the first "h".
             keys({Qt::Key_Home, Qt::Key_Right});
         },
         "X", u"hXttp://127.0.0.1/alpha.html"_s},
        {"Home", [&] { keys({Qt::Key_Home}); }, "X", u"Xhttp://127.0.0.1/alpha.html"_s},
        {"Home, End",
         [&] {
             // End after Home brings the cursor back to the end, so X is appended.
             keys({Qt::Key_Home, Qt::Key_End});
         },
         "X", u"http://127.0.0.1/alpha.htmlX"_s},
    };
    // Every case starts from the same address; the Left and Home, End cases expect setEditText to
    // leave the cursor at the end.
    for (const auto& c : cases) {
        box->setEditText(address);
        c.press();
        test::typeText(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText(), c.expected) << c.keys;
    }
}

// At the size the window starts with, every button of the tool bar is in sight (none behind an overflow
// arrow) and the address box takes at least a third of the width.
TEST_F(MainWindowTest, AtTheFirstSizeEveryButtonIsInSightAndTheAddressIsWide)
{
    auto w = start();
    w->show();
    // Set explicitly because the start size may have been bounded by a smaller screen.
    w->resize(1175, 646);
    QApplication::processEvents();
    int buttons = 0;
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // Qt names a tool bar's overflow arrow qt_toolbar_ext_button; it must stay hidden and
            // is not counted as a button.
            if (button->objectName() == u"qt_toolbar_ext_button"_s) {
                EXPECT_FALSE(button->isVisible()) << "an overflow arrow on " << qPrintable(bar->objectName());
                continue;
            }
            ++buttons;
            // The button's rectangle in window coordinates must lie wholly inside the window.
            const QRect place(button->mapTo(w.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(button->isVisible() && w->rect().contains(place)) << qPrintable(button->text());
        }
    }
    // Fifteen, the same number of captions the first test checks.
    EXPECT_EQ(buttons, 15);
    // For example, at 1175 wide the box must be at least 392 wide, since 3 × 391 = 1173 is too
    // little.
    EXPECT_GE(3 * w->navigation().addressBox().width(), w->width());
}

namespace {
// Counts as input every widget a person types into, presses or picks from, buttons and item views
// included; header views are left out.
bool isInput(QWidget* control)
{
    return qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
           qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QTextEdit*>(control) ||
           qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
           (qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QHeaderView*>(control));
}

// Qt's own parts of a control (a combo box's line edit and list, a spin box's editor, a tool bar's
// arrow) are read as that control.
bool isPartOfAControl(QWidget* control)
{
    // Qt's internal widgets carry names starting with qt_.
    if (control->objectName().startsWith(u"qt_"_s))
        return true;
    // Any widget inside a combo box, spin box, line edit, item view or a combo box's popup
    // container is read as part of that control.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up) ||
            qobject_cast<QLineEdit*>(up) || qobject_cast<QAbstractItemView*>(up) ||
            up->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

// Hidden until it has something to say (not merely on a page not shown): no one can reach it yet.
bool hiddenOnPurpose(QWidget* control, QWidget* window)
{
    // A widget hidden itself, or with a hidden ancestor below window, counts as hidden on purpose
    // unless its parent is a stacked widget, where hidden only means another page is current.
    for (QWidget* w = control; w && w != window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            return true;
    }
    return false;
}

// A label's text as a name: without its mnemonic mark, with or without its closing colon.
bool namedBy(const QString& name, const QString& caption)
{
    // Every ampersand is removed, so "&Name:" becomes "Name:", and either "Name:" or "Name"
    // matches.
    const QString text = QString(caption).remove(u'&');
    return name == text || (text.endsWith(u':') && name == text.chopped(1));
}
} // namespace

// Every window read as a screen reader reads it: each input is named, by its label's text where it has
// one; a combo box is never named by the item it shows; and a label is read by what it says now, whatever
// text it is given.
TEST_F(MainWindowTest, EveryInputIsNamedByItsLabelAndEveryLabelReadsItsText)
{
    auto w = start();
    std::vector<QWidget*> all{w.get()};
    // Covers every window from the first WindowId up to RenameFavorite, the last one in the titles
    // test.
    for (int id = 0; id <= int(WindowId::RenameFavorite); ++id)
        all.push_back(&windows->window(WindowId(id)));
    for (QWidget* window : all) {
        const std::string where = qPrintable(window->windowTitle());
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // A buddy inside another control is skipped, since the outer control carries the name.
            if (label->buddy() && !isPartOfAControl(label->buddy())) {
                EXPECT_TRUE(namedBy(test::accessibleName(label->buddy()), label->text()))
                    << where << ": " << qPrintable(label->buddy()->objectName()) << " is named "
                    << qPrintable(test::accessibleName(label->buddy())) << ", not "
                    << qPrintable(label->text());
            }
            // A picture is named for what it shows.
            if (!label->pixmap().isNull() || label->hasScaledContents() ||
                label->objectName().startsWith(u"qt_"_s))
                continue;
            // The text is swapped and then restored, so the check sees whether the accessible
            // interface follows a change; the label passes if either its name or its description
            // follows.
            const QString shown = label->text();
            label->setText(u"A result to read"_s);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
            EXPECT_TRUE(face->text(QAccessible::Name) == u"A result to read"_s ||
                        face->text(QAccessible::Description) == u"A result to read"_s)
                << where << ": the label " << qPrintable(label->objectName()) << " stays "
                << qPrintable(face->text(QAccessible::Name));
            label->setText(shown);
        }
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Skipped are non-inputs, Qt's own inner parts and controls hidden until they have
            // something to show.
            if (!isInput(control) || isPartOfAControl(control) || hiddenOnPurpose(control, window))
                continue;
            const QString name = test::accessibleName(control);
            EXPECT_FALSE(name.isEmpty()) << where << ": " << qPrintable(control->objectName()) << " "
                                         << control->metaObject()->className();
            // The announced name alone may be the item shown, so the box's own accessibleName
            // property must be set.
            if (auto* box = qobject_cast<QComboBox*>(control)) {
                EXPECT_FALSE(box->accessibleName().isEmpty())
                    << where << ": " << qPrintable(box->objectName()) << " is named by its item "
                    << qPrintable(name);
            }
        }
    }
}

TEST_F(MainWindowTest, StripAndThumbsDeleteOneRecordPerItemAndSaveAtTheEnd)
{
    {
        store::Table toolbar(store::layouts::toolbar());
        std::vector<quick::QuickItem> none;
        EXPECT_TRUE(quick::openLinks(toolbar, dir.filePath(u"Toolbar.cds"_s), none));
        ASSERT_TRUE(
            quick::addLinkRecord(toolbar, u"News"_s, u"http://news.com/"_s, QDateTime::currentDateTime()));
        ASSERT_TRUE(quick::addLinkRecord(toolbar, u"News too"_s, u"http://news.com/"_s,
                                         QDateTime::currentDateTime()));
        store::Table thumbs(store::layouts::thumbs());
        EXPECT_TRUE(quick::openThumbs(thumbs, dir.filePath(u"Thumbs.cds"_s), none));
        ASSERT_TRUE(
            quick::addThumbRecord(thumbs, u"Pic"_s, u"http://pic.com/"_s, {}, QDateTime::currentDateTime()));
    }
    // The strip is hidden by default, so it is turned on for this run.
    storeOptions([](store::RunningOptions& o) { o.showLinkStrip = true; });
    {
        auto w = start();
        w->show();
        EXPECT_TRUE(w->linkStrip().isVisible());
        quick::ui::QuickList* strip = &w->linkStrip().links();
        ASSERT_EQ(strip->count(), 2);
        // Items on the strip are shown with leading spaces before their names.
        EXPECT_EQ(strip->item(1)->text(), u"              News too"_s);
        strip->setCurrentRow(1);
        // Two yes answers are queued, one for each Delete's question.
        prompter.answers = {true, true};
        test::pressKey(strip, Qt::Key_Delete);
        // The question names the link's address, not its shown name.
        EXPECT_EQ(prompter.questions.last(),
                  u"Do you want to Delete - http://news.com/ from the ToolBar ?"_s);
        EXPECT_EQ(strip->count(), 1);

        quick::ui::QuickList* thumbs = &w->panels().thumbs();
        ASSERT_EQ(thumbs->count(), 1);
        // The Thumbs page is made current before Delete is pressed on its list.
        w->panels().setCurrentWidget(thumbs);
        thumbs->setCurrentRow(0);
        test::pressKey(thumbs, Qt::Key_Delete);
        EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - http://pic.com/ from the List ?"_s);
        EXPECT_EQ(thumbs->count(), 0);
        // Deletes are checked only in the files written after the close.
        w->close();
    }
    std::vector<quick::QuickItem> links, pictures;
    store::Table toolbar(store::layouts::toolbar());
    EXPECT_TRUE(quick::openLinks(toolbar, dir.filePath(u"Toolbar.cds"_s), links));
    store::Table thumbs(store::layouts::thumbs());
    EXPECT_TRUE(quick::openThumbs(thumbs, dir.filePath(u"Thumbs.cds"_s), pictures));
    EXPECT_EQ(links.size(), 1u);
    EXPECT_TRUE(pictures.empty());
}

} // namespace
