/*
 * Drives a whole program restore through the options window and checks that its effects reach
 * every place that holds the tables. The test writes four old tables into the program folder and
 * four different ones into a backup folder. It then starts the main window and its companion
 * windows on the program folder and clicks through the backup page, while a timer answers the
 * folder dialog. The restored values are read back from the list editor, the thumbnail panel, the
 * passwords grid, the running options, the options window and the application style sheet. Last,
 * it closes the program and reads the options file from disk to see that the restored values were
 * kept.
 */
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "lists/ui/ListEditor.h"
#include "options/ui/OptionsWindow.h"
#include "quick/ui/QuickPanels.h"
#include "store/Options.h"
#include "store/TableFile.h"
#include "vault/ui/PasswordsWindow.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

// Writes a table file holding one record; `values` by field position, the rest empty.
void writeTable(const QString& path, const store::TableLayout& layout, const std::map<int, QVariant>& values)
{
    // Record id 1, with one null value per field of the layout, so unset fields stay empty; set()
    // then fills only the positions given.
    store::Record record{1, QVariantList(qsizetype(layout.fields.size()))};
    for (const auto& [field, value] : values)
        record.values.set(field, value);
    // An ASSERT in a void helper only returns from the helper; gtest still marks the test failed,
    // and the path in the message tells which file could not be written.
    ASSERT_TRUE(store::tablefile::writeWhole(path, layout, {&record}, 2).ok()) << path.toStdString();
}

// Answers the folder dialog that opens next, as a person picks a folder in it.
void pickFolderWhenAsked(const QString& folder)
{
    // The timer is armed before the click that opens the dialog, because that dialog runs its own
    // modal event loop and the click does not return until it closes; the timer fires inside that
    // loop.
    QTimer::singleShot(20, [folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return pickFolderWhenAsked(folder);
        dialog->selectFile(folder);
        // Accept is invoked through the meta-object, reaching the same slot the dialog's own
        // button does.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// A restore puts the restored tables into use at once: the windows show them, the running options are
// the restored ones, and ending the program does not write the old options over them.
TEST(ProgramRestoreTest, RestoredTablesAreInUseAtOnceAndSurviveTheEnd)
{
    QTemporaryDir dir;
    QTemporaryDir backup;
    // The tables as an earlier run left them.
    writeTable(dir.filePath(u"ListDefs.cds"_s), store::layouts::listDefs(), {{1, u"Old list"_s}});
    writeTable(dir.filePath(u"Thumbs.cds"_s), store::layouts::thumbs(),
               {{1, u"Old page"_s}, {2, u"http://old.example.com"_s}});
    writeTable(dir.filePath(u"Passwords.cds"_s), store::layouts::passwords(),
               {{1, u"Old site"_s}, {2, u"http://old.example.com"_s}});
    // Field 22 of the options layout is the user name, as the userName checks below show; the old
    // value differs, so a stale write would be seen.
    writeTable(dir.filePath(u"Options.cds"_s), store::layouts::options(), {{22, u"old-pc"_s}});
    // The backup.
    writeTable(backup.filePath(u"ListDefs.CDS"_s), store::layouts::listDefs(), {{1, u"Travel"_s}});
    writeTable(backup.filePath(u"Thumbs.CDS"_s), store::layouts::thumbs(),
               {{1, u"Restored page"_s}, {2, u"http://new.example.com"_s}});
    writeTable(backup.filePath(u"Passwords.CDS"_s), store::layouts::passwords(),
               {{1, u"Restored site"_s}, {2, u"http://new.example.com"_s}});
    // Field 1 carries the style name, checked below both as styleName and as the style sheet
    // loaded from the styles folder.
    writeTable(backup.filePath(u"Options.CDS"_s), store::layouts::options(),
               {{1, u"Dark.style"_s}, {22, u"restored-pc"_s}});

    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    // Clears the application-wide style sheet so the check below compares against what the restore
    // loaded, not something left by an earlier test; it is cleared again on the way out.
    qApp->setStyleSheet({});
    MainWindow main(StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
    AppWindows windows(main, prompter, clock, keys);
    main.show();
    windows.show(WindowId::Options);
    auto& optionsWindow = static_cast<options::ui::OptionsWindow&>(windows.window(WindowId::Options));
    test::clickTab(optionsWindow.pages(), options::ui::OptionsWindow::BackupPage);
    test::click(&optionsWindow, u"Restore All BookMarks, List, and ThumbNail Files"_s);
    pickFolderWhenAsked(backup.path());
    // This click opens the folder dialog that the timer armed just above answers.
    test::click(&optionsWindow, u"Restore"_s);

    EXPECT_EQ(optionsWindow.resultLabel()->text(), u"4 Files Restored. 4 without a backup file."_s);
    // Exactly four questions must be asked during the restore; joining them in the message shows
    // which ones if the count differs.
    EXPECT_EQ(prompter.questions.size(), 4) << prompter.questions.join(u'\n').toStdString();
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();
    EXPECT_EQ(main.profile().lists().names(), QStringList{u"Travel"_s});
    // Column 1 of the list editor grid shows the list name.
    EXPECT_EQ(windows.listEditor().listGrid()->item(0, 1)->text(), u"Travel"_s);
    ASSERT_EQ(main.panels().thumbs().count(), 1);
    // The panel text begins with the page name; the rest of the text is not checked.
    EXPECT_TRUE(main.panels().thumbs().item(0)->text().startsWith(u"Restored page"_s))
        << main.panels().thumbs().item(0)->text().toStdString();
    EXPECT_EQ(windows.passwordsWindow().passwordGrid()->item(0, 1)->text(), u"Restored site"_s);
    EXPECT_EQ(main.state().options.userName, u"restored-pc"_s);
    EXPECT_EQ(optionsWindow.userNameBox()->text(), u"restored-pc"_s);
    // The restored style is applied at once: the application style sheet equals the file of that
    // name in the styles folder.
    EXPECT_EQ(qApp->styleSheet(),
              QString::fromUtf8(test::readFile(main.state().folders.stylesFolder + u"/Dark.style"_s)));

    // Closing writes the running options back, so reading the file afterwards shows whether the
    // restored values or the old ones were written last.
    main.closeUnattended();
    store::RunningOptions stored;
    store::Table table(store::layouts::options());
    EXPECT_TRUE(store::openOptions(table, dir.filePath(u"Options.cds"_s), stored));
    EXPECT_EQ(stored.userName, u"restored-pc"_s);
    EXPECT_EQ(stored.styleName, u"Dark.style"_s);
    qApp->setStyleSheet({});
}

} // namespace
