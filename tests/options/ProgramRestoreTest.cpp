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

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

// Writes a table file holding one record; `values` by field position, the rest empty.
void writeTable(const QString& path, const store::TableLayout& layout, const std::map<int, QVariant>& values)
{
    store::Record record{1, QVariantList(qsizetype(layout.fields.size()))};
    for (const auto& [field, value] : values)
        record.values.set(field, value);
    ASSERT_TRUE(store::tablefile::writeWhole(path, layout, {&record}, 2).ok()) << path.toStdString();
}

// Answers the folder dialog that opens next, as a person picks a folder in it.
void pickFolderWhenAsked(const QString& folder)
{
    QTimer::singleShot(20, [folder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return pickFolderWhenAsked(folder);
        dialog->selectFile(folder);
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
    writeTable(dir.filePath("ListDefs.cds"), store::layouts::listDefs(), {{1, "Old list"}});
    writeTable(dir.filePath("Thumbs.cds"), store::layouts::thumbs(),
               {{1, "Old page"}, {2, "http://old.example.com"}});
    writeTable(dir.filePath("Passwords.cds"), store::layouts::passwords(),
               {{1, "Old site"}, {2, "http://old.example.com"}});
    writeTable(dir.filePath("Options.cds"), store::layouts::options(), {{22, "old-pc"}});
    // The backup.
    writeTable(backup.filePath("ListDefs.CDS"), store::layouts::listDefs(), {{1, "Travel"}});
    writeTable(backup.filePath("Thumbs.CDS"), store::layouts::thumbs(),
               {{1, "Restored page"}, {2, "http://new.example.com"}});
    writeTable(backup.filePath("Passwords.CDS"), store::layouts::passwords(),
               {{1, "Restored site"}, {2, "http://new.example.com"}});
    writeTable(backup.filePath("Options.CDS"), store::layouts::options(),
               {{1, "Dark.style"}, {22, "restored-pc"}});

    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    qApp->setStyleSheet({});
    MainWindow main(StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock);
    AppWindows windows(main, prompter, clock, keys);
    main.show();
    windows.show(WindowId::Options);
    auto& optionsWindow = static_cast<options::ui::OptionsWindow&>(windows.window(WindowId::Options));
    test::clickTab(optionsWindow.pages(), options::ui::OptionsWindow::BackupPage);
    test::click(&optionsWindow, "Restore All BookMarks, List, and ThumbNail Files");
    pickFolderWhenAsked(backup.path());
    test::click(&optionsWindow, "Restore");

    EXPECT_EQ(optionsWindow.resultLabel()->text(), "4 Files Restored. 4 without a backup file.");
    EXPECT_EQ(prompter.questions.size(), 4) << prompter.questions.join('\n').toStdString();
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join('\n').toStdString();
    EXPECT_EQ(main.profile().lists().names(), QStringList{"Travel"});
    EXPECT_EQ(windows.listEditor().listGrid()->item(0, 1)->text(), "Travel");
    ASSERT_EQ(main.panels().thumbs().count(), 1);
    EXPECT_TRUE(main.panels().thumbs().item(0)->text().startsWith("Restored page"))
        << main.panels().thumbs().item(0)->text().toStdString();
    EXPECT_EQ(windows.passwordsWindow().passwordGrid()->item(0, 1)->text(), "Restored site");
    EXPECT_EQ(main.state().options.userName, "restored-pc");
    EXPECT_EQ(optionsWindow.userNameBox()->text(), "restored-pc");
    EXPECT_EQ(qApp->styleSheet(),
              QString::fromUtf8(test::readFile(main.state().folders.stylesFolder + "/Dark.style")));

    main.closeUnattended();
    store::RunningOptions stored;
    store::Table table(store::layouts::options());
    EXPECT_TRUE(store::openOptions(table, dir.filePath("Options.cds"), stored));
    EXPECT_EQ(stored.userName, "restored-pc");
    EXPECT_EQ(stored.styleName, "Dark.style");
    qApp->setStyleSheet({});
}

} // namespace
