/*
 * Tests the options window by driving its widgets as a user would, with QTest mouse clicks, key
 * presses and tab clicks. The fixture points the shared state at a temporary folder with two style
 * sheets and sample options, and binds a real options table to Options.cds there. Window hooks
 * record instead of acting. Save counts and writes the options record through saveOptions with a
 * fake clock; the link strip, background picture, file and folder choosers and Help store their
 * calls or return preset answers. Exchange hooks supply list names and bookmark folders, and some
 * tests add a real Tethering over loopback to check the device list.
 */
#include "options/ui/OptionsWindow.h"

#include "app/StartUp.h"
#include "store/Options.h"
#include "store/TableFile.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"
#include "UiSupport.h"
#include "exchange/ExchangeTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using OptionsWindow = orvane::options::ui::OptionsWindow;

namespace {

// Two distinct sheets, so the application's style sheet shows which style was applied last.
const QByteArray kDarkSheet = "QWidget { background-color: #202020; }";
const QByteArray kAirSheet = "QWidget { background-color: #f4f7fb; }";

// The window over a working folder whose Styles folder holds two styles, saving into a real options table.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        ASSERT_TRUE(QDir().mkpath(state.folders.stylesFolder));
        // The extensions differ in letter case; the list test below adds Mine.STYLE and a .txt
        // file to show that only style files are offered, in any case.
        ASSERT_TRUE(test::writeFile(state.folders.stylesFolder + u"/Air.Style"_s, kAirSheet));
        ASSERT_TRUE(test::writeFile(state.folders.stylesFolder + u"/Dark.style"_s, kDarkSheet));
        state.options.userName = u"ann-pc"_s;
        state.options.fromAddress = u"ann@example.com"_s;
        state.options.toAddresses[0] = u"bob@example.com"_s;
        state.options.startPages[0] = u"example.com"_s;
        // Reads listNames on every call, so a change made between showings reaches the next
        // showing.
        exchangeHooks.listNames = [this] { return listNames; };
        exchangeHooks.bookmarkFolders = [] { return QStringList{u"\\News"_s, u"News\\Sports"_s}; };
        options.setFileName(dir.filePath(u"Options.cds"_s));
        options.create();
        // The application style sheet is global and the window changes it, so it is cleared before
        // and after every test.
        qApp->setStyleSheet({});
    }
    void TearDown() override { qApp->setStyleSheet({}); }

    std::unique_ptr<OptionsWindow> make()
    {
        // The held table array is left empty, so the backup page works from the files alone. The
        // hooks in order: save, link strip shown, background picture, file choice, folder choice
        // with its caption, help.
        return std::make_unique<OptionsWindow>(
            state, prompter, cipher, std::array<options::HeldTable, options::kBackupTableCount>{},
            OptionsWindow::Hooks{[this] {
                                     ++saves;
                                     return store::saveOptions(options, state.options, clock.now());
                                 },
                                 [this](bool shown) { linkStrip = shown; },
                                 [this](const QString& file) { backgrounds << file; },
                                 [this] { return chosenFile; },
                                 [this](const QString& caption) {
                                     folderCaptions << caption;
                                     return chosenFolder;
                                 },
                                 [this] { ++helpShown; }},
            exchangeHooks);
    }

    std::unique_ptr<OptionsWindow> open()
    {
        // Showing matters: the window refreshes its content and reapplies the running style each
        // time it shows.
        auto window = make();
        window->show();
        return window;
    }

    static void showPage(OptionsWindow& window, int page)
    {
        test::clickTab(window.pages(), page);
        ASSERT_EQ(window.pages()->currentIndex(), page);
    }

    static void clickStyle(OptionsWindow& window, const QString& name)
    {
        QListWidget* list = window.styleList();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on
        // it.
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    static void replaceText(QLineEdit* box, const QString& text)
    {
        // Select all, delete, then type, like a user, so the box's reactions to typing run; the
        // pairing test relies on this to mask its box again.
        test::pressKey(box, Qt::Key_A, Qt::ControlModifier);
        test::pressKey(box, Qt::Key_Delete);
        test::typeText(box, text);
    }

    // The options as the record holds them now.
    store::RunningOptions stored()
    {
        // Opens a new table from the file, so only what Save actually wrote is seen.
        store::RunningOptions read;
        store::Table table(store::layouts::options());
        EXPECT_TRUE(store::openOptions(table, dir.filePath(u"Options.cds"_s), read));
        return read;
    }

    // A field of the record as stored, blanks and all.
    QString storedText(const char* field)
    {
        const Result<store::TableContent> read =
            store::tablefile::read(dir.filePath(u"Options.cds"_s), store::layouts::options());
        // The field is looked up by name in the options layout; a missing or empty file gives an
        // empty string.
        return read && !read->records.empty()
                   ? read->records.front()
                         ->values.value(store::layouts::options().fieldIndex(QString::fromLatin1(field)))
                         .toString()
                   : QString();
    }

    // Items in row order whose check state matches.
    static QStringList texts(const QListWidget* list, Qt::CheckState state)
    {
        QStringList out;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == state)
                out << list->item(row)->text();
        }
        return out;
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    store::Table options{store::layouts::options()};
    // Counters and recorders that the window hooks fill, and the answers the chooser hooks give.
    int saves = 0;
    int helpShown = 0;
    std::optional<bool> linkStrip;
    QStringList backgrounds;
    QString chosenFile;
    QString chosenFolder;
    QStringList folderCaptions;
    OptionsWindow::ExchangeHooks exchangeHooks;
    QStringList listNames{u"News"_s, u"Shops"_s};
};

TEST_F(OptionsWindowTest, OpensOnTheGeneralPageWithEveryOptionInItsBox)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Set Options"_s);
    EXPECT_EQ(window->pages()->tabPosition(), QTabWidget::South);
    QStringList tabs;
    for (int i = 0; i < window->pages()->count(); ++i)
        tabs << window->pages()->tabText(i);
    // Tab order as shown; the window still opens on General, not on the first tab.
    EXPECT_EQ(tabs, (QStringList{u"Styles"_s, u"General"_s, u"EMail"_s, u"Backup"_s}));
    EXPECT_EQ(window->pages()->currentIndex(), OptionsWindow::GeneralPage);

    // Boxes are found by accessible name; the download box shows whatever default prepareState put
    // into the state, and unset boxes must read empty.
    const std::vector<std::pair<QString, QString>> boxes{
        {u"DownLoad Folder:"_s, state.options.downloadFolder},
        {u"StartUp WebPage 1:"_s, u"example.com"_s},
        {u"StartUp WebPage 5:"_s, u""_s},
        {u"StartUp Picture:"_s, u""_s},
        {u"Network User:"_s, u"ann-pc"_s},
        {u"From EMail Address:"_s, u"ann@example.com"_s},
        {u"To EMail Address 1"_s, u"bob@example.com"_s},
        {u"To EMail Address 10"_s, u""_s},
    };
    for (const auto& [name, text] : boxes) {
        auto* box = qobject_cast<QLineEdit*>(test::findByAccessibleName(window.get(), name));
        ASSERT_NE(box, nullptr) << name.toStdString();
        EXPECT_EQ(box->text(), text) << name.toStdString();
    }
    for (const QString& check :
         {u"Display Web Page Startups when App Runs"_s, u"Display WebSite Toolbar"_s,
          u"Automatically Fill To EMail Address with above Addresses"_s, u"Select All"_s})
        EXPECT_NE(qobject_cast<QCheckBox*>(test::findByAccessibleName(window.get(), check)), nullptr)
            << check.toStdString();
    EXPECT_EQ(window->userNameBox()->toolTip(),
              u"Enter Name that will be displayed on the Local Area Network"_s);

    // The device list and its commands wait for the exchange.
    EXPECT_FALSE(window->deviceBox()->isEnabled());
    // The fixture sets no tethering hook, so Connect is disabled along with the device box.
    EXPECT_FALSE(test::findByAccessibleName(window.get(), u"Connect"_s)->isEnabled());
    EXPECT_FALSE(window->sendButton()->isEnabled());
    EXPECT_EQ(window->sendButton()->toolTip(), u"Send Favorites to User on the LAN"_s);
}

TEST_F(OptionsWindowTest, SaveTakesWhatThePageShowingEdits)
{
    struct Case
    {
        int page;
        bool takesBoxes;
        bool takesStyle;
    };
    // Each round edits the user box on General and the sender box on EMail and clicks Dark.style.
    // The page showing at Save decides what is kept: either box page keeps both boxes, Styles
    // keeps only the style, and Backup keeps none.
    const Case cases[] = {
        {OptionsWindow::StylesPage, false, true},
        {OptionsWindow::GeneralPage, true, false},
        {OptionsWindow::EMailPage, true, false},
        {OptionsWindow::BackupPage, false, false},
    };
    for (const Case& c : cases) {
        // Reset each round, because the previous round's Save changed the shared options.
        state.options.styleName = u"Air.Style"_s;
        state.options.userName = u"ann-pc"_s;
        state.options.fromAddress = u"ann@example.com"_s;
        auto window = open();
        replaceText(window->userNameBox(), u"new-pc"_s);
        showPage(*window, OptionsWindow::EMailPage);
        replaceText(window->fromBox(), u"new@example.com"_s);
        showPage(*window, OptionsWindow::StylesPage);
        clickStyle(*window, u"Dark.style"_s);
        showPage(*window, c.page);
        const int savesBefore = saves;

        test::click(window.get(), u"Save"_s);

        EXPECT_EQ(saves, savesBefore + 1) << c.page;
        // Save also closes the window.
        EXPECT_FALSE(window->isVisible()) << c.page;
        const store::RunningOptions record = stored();
        EXPECT_EQ(record.userName, c.takesBoxes ? u"new-pc"_s : u"ann-pc"_s) << c.page;
        EXPECT_EQ(record.fromAddress, c.takesBoxes ? u"new@example.com"_s : u"ann@example.com"_s) << c.page;
        EXPECT_EQ(record.styleName, c.takesStyle ? u"Dark.style"_s : u"Air.Style"_s) << c.page;
        // The running options follow the record after every Save.
        EXPECT_EQ(state.options.styleName, record.styleName) << c.page;
    }
}

TEST_F(OptionsWindowTest, AStylePreviewsOnClickAndOnlySaveKeepsIt)
{
    auto window = open();
    EXPECT_EQ(window->styleList()->currentItem()->text(), u"Air.Style"_s);
    // Opening applies the running style, Air.Style.
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(kAirSheet)); // showing applies the running style again
    showPage(*window, OptionsWindow::StylesPage);

    clickStyle(*window, u"Dark.style"_s);
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(kDarkSheet));

    // Closing without Save keeps the running style name and writes nothing, although the preview
    // stays applied.
    window->close();
    EXPECT_EQ(state.options.styleName, u"Air.Style"_s);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(kDarkSheet)); // stays on screen until another comes
    window->show();
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(kAirSheet));
}

// The list holds the styles there are, every one of them can be picked, and a style file the user puts into
// the folder is offered the next time the window shows.
TEST_F(OptionsWindowTest, TheStyleListOffersTheStyleFilesInTheFolder)
{
    // Also checks that every row is selectable, so each style can be picked.
    const auto listed = [](OptionsWindow& window) {
        QStringList names;
        for (int row = 0; row < window.styleList()->count(); ++row) {
            const QListWidgetItem* item = window.styleList()->item(row);
            EXPECT_TRUE(item->flags() & Qt::ItemIsSelectable) << item->text().toStdString();
            names << item->text();
        }
        return names;
    };
    auto window = open();
    EXPECT_EQ(listed(*window), (QStringList{u"Air.Style"_s, u"Dark.style"_s}));
    showPage(*window, OptionsWindow::StylesPage);
    clickStyle(*window, u"Dark.style"_s);

    window->close();
    ASSERT_TRUE(
        test::writeFile(state.folders.stylesFolder + u"/Mine.STYLE"_s, "QWidget { color: #101010; }"));
    ASSERT_TRUE(test::writeFile(state.folders.stylesFolder + u"/notes.txt"_s, "not a style"));
    // Air.Style, the running style, is removed while the window is hidden; Mine.STYLE is added,
    // and notes.txt must be ignored.
    ASSERT_TRUE(QFile::remove(state.folders.stylesFolder + u"/Air.Style"_s));
    window->show();
    EXPECT_EQ(listed(*window), (QStringList{u"Dark.style"_s, u"Mine.STYLE"_s}));
    // Dark.style, the last one clicked, stays current after the list is rebuilt.
    EXPECT_EQ(window->styleList()->currentItem()->text(), u"Dark.style"_s);
    clickStyle(*window, u"Mine.STYLE"_s);
    EXPECT_EQ(qApp->styleSheet(), u"QWidget { color: #101010; }"_s);
}

TEST_F(OptionsWindowTest, ARunningStyleNotInTheListLeavesItWithoutASelection)
{
    // A running style with no file in the folder.
    state.options.styleName = u"Mine.Style"_s;
    auto window = open();
    EXPECT_TRUE(window->styleList()->selectedItems().isEmpty());
    showPage(*window, OptionsWindow::StylesPage);
    test::click(window.get(), u"Save"_s);
    // Saving from the Styles page without a pick keeps the running name as it was.
    EXPECT_EQ(stored().styleName, u"Mine.Style"_s);
}

TEST_F(OptionsWindowTest, ThePicturePathIsTrimmedForLoadingAndStoredWithItsBlanks)
{
    const QString picture = dir.filePath(u"sky.png"_s);
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    // One existing picture and one missing path, each in a fresh window.
    for (const QString& path : {picture, dir.filePath(u"missing.png"_s)}) {
        backgrounds.clear();
        auto window = open();
        replaceText(window->pictureBox(), u"  "_s + path + u" "_s);
        test::click(window.get(), u"Save"_s);
        // Stored untrimmed, blanks included.
        EXPECT_EQ(storedText("BackgroundPicture"), u"  "_s + path + u" "_s);
        // The background hook gets the trimmed path, and only for a picture that exists.
        EXPECT_EQ(backgrounds, path == picture ? QStringList{picture} : QStringList{});
    }
}

TEST_F(OptionsWindowTest, TheLinkStripFollowsItsBoxWhenSaved)
{
    auto window = open();
    EXPECT_FALSE(window->linkStripCheck()->isChecked());
    test::click(window.get(), u"Display WebSite Toolbar"_s);
    test::click(window.get(), u"Save"_s);
    // The hook gets the new setting and the record keeps it.
    EXPECT_EQ(linkStrip, std::optional<bool>(true));
    EXPECT_TRUE(stored().showLinkStrip);

    // Adding a page to the strip ticks the box, so a later Save keeps the strip.
    state.options.showLinkStrip = false;
    // The running option was set off before this showing, so the box starts unticked; only
    // tickLinkStrip ticks it before Save.
    window->show();
    window->tickLinkStrip();
    test::click(window.get(), u"Save"_s);
    EXPECT_TRUE(stored().showLinkStrip);
}

TEST_F(OptionsWindowTest, TheCheckListsOfferTheCollectionsAndSelectAllTicksTheFolders)
{
    auto window = open();
    // Both lists start unticked, filled from the exchange hooks.
    EXPECT_EQ(texts(window->folderChecks(), Qt::Unchecked), (QStringList{u"\\News"_s, u"News\\Sports"_s}));
    EXPECT_EQ(texts(window->listChecks(), Qt::Unchecked), (QStringList{u"News"_s, u"Shops"_s}));

    // Select All ticks the bookmark folders only, never the lists; a second click unticks them.
    test::click(window.get(), u"Select All"_s);
    EXPECT_EQ(texts(window->folderChecks(), Qt::Checked), (QStringList{u"\\News"_s, u"News\\Sports"_s}));
    EXPECT_EQ(texts(window->listChecks(), Qt::Checked), QStringList{});
    test::click(window.get(), u"Select All"_s);
    EXPECT_EQ(texts(window->folderChecks(), Qt::Checked), QStringList{});

    // Each showing starts the lists afresh.
    test::click(window.get(), u"Select All"_s);
    // Folders are ticked and the list names change before the next showing.
    listNames = {u"Travel"_s};
    window->hide();
    window->show();
    // Showing again rebuilds the lists from the hooks and leaves every folder unticked.
    EXPECT_EQ(texts(window->listChecks(), Qt::Unchecked), QStringList{u"Travel"_s});
    EXPECT_EQ(texts(window->folderChecks(), Qt::Checked), QStringList{});
}

// Downloads go into the download folder, so its box takes a folder; the picture box takes a file.
TEST_F(OptionsWindowTest, DoubleClickingTheBoxesPicksAFolderAndAFileAndHelpAsksForItsPage)
{
    auto window = open();
    chosenFolder = u"/home/ann/Downloads"_s;
    chosenFile = u"/home/ann/Pictures/sea.jpg"_s;
    // The download box opens the folder chooser with its caption; the picture box opens the file
    // chooser.
    QTest::mouseDClick(window->downloadFolderBox(), Qt::LeftButton);
    EXPECT_EQ(window->downloadFolderBox()->text(), chosenFolder);
    EXPECT_EQ(folderCaptions, QStringList{u"DownLoad Folder"_s});
    QTest::mouseDClick(window->pictureBox(), Qt::LeftButton);
    EXPECT_EQ(window->pictureBox()->text(), chosenFile);
    // An empty answer stands for a cancelled choice.
    chosenFile.clear();
    QTest::mouseDClick(window->pictureBox(), Qt::LeftButton);
    EXPECT_EQ(window->pictureBox()->text(), u"/home/ann/Pictures/sea.jpg"_s)
        << "a cancelled choice changes nothing";
    test::click(window.get(), u"Help"_s);
    EXPECT_EQ(helpShown, 1);
}

TEST_F(OptionsWindowTest, TheDeviceListShowsThePairedCopiesAndConnectLooksAgain)
{
    // A second copy of the program, whose profile text is what the device list should show.
    auto peer = std::make_unique<test::Copy>();
    peer->manager().setProfileText(QStringLiteral("OrvaneApp1:Peer 3"));
    test::ShiftedClock tetheringClock;
    exchange::Tethering tethering(
        std::make_unique<exchange::TetheringManager>(test::loopbackSettings(), tetheringClock));
    // Each side is given the other's discovery port on localhost, so they find each other over
    // loopback.
    tethering.manager().addPeerAddress(QHostAddress::LocalHost, peer->manager().discoveryPort());
    peer->manager().addPeerAddress(QHostAddress::LocalHost, tethering.manager().discoveryPort());
    // With a tethering hook set, the device box becomes enabled.
    exchangeHooks.tethering = [&tethering] { return &tethering; };

    auto window = open();
    EXPECT_TRUE(window->deviceBox()->isEnabled());
    EXPECT_EQ(window->deviceBox()->count(), 0);
    test::click(window.get(), u"Connect"_s);
    // A device appears only after the two copies have talked, so the test waits for the list to
    // fill.
    ASSERT_TRUE(test::waitFor([&] { return window->deviceBox()->count() == 1; }))
        << tethering.problem().toStdString();
    EXPECT_EQ(window->deviceBox()->currentText(), u"OrvaneApp1:Peer 3"_s);
    EXPECT_EQ(tethering.selectedDevice()->profileText, u"OrvaneApp1:Peer 3"_s);
    // Nothing sends the collections yet, so Send stays off although a device is there.
    EXPECT_FALSE(window->sendButton()->isEnabled());

    // Destroying the peer must remove it from the list.
    peer.reset();
    EXPECT_TRUE(test::waitFor([&] { return window->deviceBox()->count() == 0; }));

    // Why no device is listed is told under the list, and only while none is.
    EXPECT_FALSE(window->devicesProblem()->isVisible());
    // The problem label shows the noted text while the list is empty.
    tethering.noteProblem(u"Pairing with 10.0.0.5 failed: the pairing passwords differ"_s);
    EXPECT_TRUE(window->devicesProblem()->isVisible());
    EXPECT_EQ(window->devicesProblem()->text(),
              u"Pairing with 10.0.0.5 failed: the pairing passwords differ"_s);
}

// Out of the box no device can pair: the device area says why until the user saves a password of their own.
TEST_F(OptionsWindowTest, NoDeviceIsListedUntilAPairingPasswordOfOnesOwnIsSaved)
{
    test::Copy peer; // its user set "our own word"
    peer.manager().setProfileText(QStringLiteral("OrvaneApp1:Peer 3"));
    // A fresh copy without a pairing password of its own; the device area says so at once.
    test::NewCopy fresh;
    exchange::Tethering& tethering = fresh.tethering;
    tethering.manager().addPeerAddress(QHostAddress::LocalHost, peer.manager().discoveryPort());
    tethering.start(QStringLiteral("ann-pc"));
    exchangeHooks.tethering = [&tethering] { return &tethering; };

    auto window = open();
    QLineEdit* box = window->pairingPasswordBox();
    // The box named "Pairing Password:" is this one, masked by default.
    EXPECT_EQ(test::findByAccessibleName(window.get(), u"Pairing Password:"_s), box);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window->devicesProblem()->isVisible());
    EXPECT_EQ(window->devicesProblem()->text(), exchange::kNoPairingPassword);

    // Generate proposes one to read and set on the other devices; typing over it masks the box again.
    test::click(window.get(), u"Generate"_s);
    EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
    // The test expects a proposal of 19 characters, shown in clear until typed over.
    EXPECT_EQ(box->text().size(), 19);
    replaceText(box, u"our own word"_s);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);

    test::click(window.get(), u"Save"_s);
    // Save hands the typed password to the copy, which keeps it; pairing with the peer then
    // succeeds and one device appears.
    EXPECT_EQ(fresh.kept, QStringList{u"our own word"_s});
    ASSERT_TRUE(test::waitFor([&] { return tethering.devices().size() == 1; }))
        << tethering.problem().toStdString();
    window->show();
    EXPECT_TRUE(box->text().isEmpty()) << "the password in use is never shown";
    EXPECT_EQ(window->deviceBox()->currentText(), u"OrvaneApp1:Peer 3"_s);
    EXPECT_FALSE(window->devicesProblem()->isVisible());
}

TEST_F(OptionsWindowTest, TheBackupPageCopiesAwayAndBackAndSaysHowItWent)
{
    QTemporaryDir folder;
    auto window = open();
    showPage(*window, OptionsWindow::BackupPage);
    // The backup choice is preselected and no result is shown yet.
    EXPECT_TRUE(window->backupChoice()->isChecked());
    EXPECT_FALSE(window->resultPanel()->isVisible());

    // A cancelled folder choice does nothing.
    test::click(window.get(), u"Backup"_s);
    // chosenFolder is still empty here, which the window takes as a cancelled choice.
    EXPECT_FALSE(window->resultPanel()->isVisible());

    chosenFolder = folder.path();
    test::click(window.get(), u"Backup"_s);
    EXPECT_TRUE(window->resultPanel()->isVisible());
    EXPECT_EQ(window->resultLabel()->text(), u"8 Files Copied."_s);
    // The window remembers the chosen folder.
    EXPECT_EQ(window->lastFolder(), folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), options::kBackupTableCount);
    EXPECT_TRUE(prompter.warnings.isEmpty());

    // Picking the restore choice relabels the action button.
    test::click(window.get(), u"Restore All BookMarks, List, and ThumbNail Files"_s);
    EXPECT_EQ(window->backupRestoreButton()->text(), u"Restore"_s);
    // Damages the backup of ListDtl.cds, second in order, so the restore stops there.
    ASSERT_TRUE(test::writeFile(folder.filePath(u"ListDtl.cds"_s), "not a table"));
    // Every working table file is rewritten with no records before restoring.
    for (const options::BackupTable& table : options::backupTables())
        ASSERT_TRUE(
            store::tablefile::writeWhole(dir.filePath(table.layout->fileName), *table.layout, {}, 1).ok());
    test::click(window.get(), u"Restore"_s);
    EXPECT_EQ(window->resultLabel()->text(), u" Restore stopped at ListDtl.cds."_s);
    // A stopped run raises one warning, whose text lists what was restored before the stop.
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_TRUE(prompter.warnings[0].contains(u"Restored: ListDefs.cds"_s))
        << prompter.warnings[0].toStdString();
    // The damaged backup is left as it was.
    EXPECT_EQ(test::readFile(folder.filePath(u"ListDtl.cds"_s)), "not a table");

    // Switching back relabels the button again.
    test::click(window.get(), u"Backup All BookMarks, List, and ThumbNail Files"_s);
    EXPECT_EQ(window->backupRestoreButton()->text(), u"Backup"_s);
}

} // namespace
