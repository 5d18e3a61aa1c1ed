/*
 * Drives the list editor and the lists panel together as a user would, over a fresh profile in a
 * temporary directory. The editor's first hook calls the panel's rebuildTree, so saves and deletes
 * made in the editor refresh the tree; the other hooks do nothing. Buttons are found by accessible
 * name. The scripted prompter records warnings and questions and hands out yes or no answers in
 * order, and OpenedPages records the address and name of each page the panel opens.
 */
#include "lists/ui/ListEditor.h"
#include "lists/ui/ListsPanel.h"

#include "app/StartUp.h"
#include "base/ui/GridColors.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::lists;

namespace {

class ListsWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        EXPECT_TRUE(lists.openListDefinitions());
        EXPECT_TRUE(lists.openListSites());
        // The panel is built before the editor, because the editor's hook calls into it.
        panel = std::make_unique<ui::ListsPanel>(prompter, opened.hook());
        editor = std::make_unique<ui::ListEditor>(
            state, prompter, lists,
            ui::ListEditor::Hooks{[this] { panel->rebuildTree(); }, [] {}, [] {}, [] { return QString(); }});
        // Points the panel at the editor's Lists, so the tree and the grid read the same tables.
        panel->setLists(&editor->lists());
        panel->rebuildTree();
        editor->show();
        panel->show();
    }

    void addSite(const QString& list, const QString& url)
    {
        store::Table& sites = editor->lists().siteTable;
        sites.append();
        sites.setField(SiteListName, list);
        sites.setField(SiteURL, url);
        sites.post();
    }

    // Finds the button by its accessible name under the editor, then clicks it.
    void click(const char* caption)
    {
        QTest::mouseClick(test::findByAccessibleName(editor.get(), QString::fromLatin1(caption)),
                          Qt::LeftButton);
    }

    // Collects the column 0 text of each top-level row, one per list.
    QStringList topLevel() const
    {
        QStringList out;
        for (int i = 0; i < panel->treeView()->topLevelItemCount(); ++i)
            out << panel->treeView()->topLevelItem(i)->text(0);
        return out;
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    // Declared after state and clock, because members are built in declaration order and Lists
    // takes both.
    Lists lists{state, clock};
    test::OpenedPages opened;
    std::unique_ptr<ui::ListsPanel> panel;
    // Destroyed before panel, because members go in reverse order and the editor's hook refers to
    // the panel.
    std::unique_ptr<ui::ListEditor> editor;
};

TEST_F(ListsWindowsTest, TheEditorMakesListsThatTheTreeShows)
{
    const QString when = dateTimeText(clock.moment);
    EXPECT_EQ(editor->nameBox()->text(), u"List 1"_s);
    EXPECT_EQ(editor->descriptionBox()->text(), u"List 1 Description"_s);
    // The tree label is seven spaces, name, description and the fake clock's time.
    EXPECT_EQ(topLevel(), QStringList{u"       List 1 - List 1 Description - "_s + when});
    EXPECT_EQ(lists.names(), QStringList{u"List 1"_s});
    // The grid's text reads on its rows when the editor is shown.
    const QPalette grid = editor->listGrid()->palette();
    // Checks that grid text against its base colour meets the readable contrast ratio.
    EXPECT_GE(widgets::contrastRatio(grid.color(QPalette::Text), grid.color(QPalette::Base)),
              widgets::kReadableContrast);

    click("Add List");
    EXPECT_EQ(editor->nameBox()->text(), u"New List"_s);
    editor->nameBox()->setText(u"News"_s);
    click("Save List");
    EXPECT_EQ(editor->listGrid()->rowCount(), 2);
    EXPECT_EQ(lists.names(), (QStringList{u"List 1"_s, u"News"_s}));
    EXPECT_EQ(topLevel().last(), u"       News - New List Description - "_s + when);

    addSite(u"News"_s, u"http://news.com/"_s);
    // The site was posted behind the editor's back, so the tree is rebuilt by hand.
    panel->rebuildTree();
    QTreeWidgetItem* site = panel->treeView()->topLevelItem(1)->child(0);
    ASSERT_NE(site, nullptr);
    panel->treeView()->setCurrentItem(site);
    panel->openSelectedSite();
    EXPECT_EQ(opened.addresses, QStringList{u"http://news.com/"_s});
    EXPECT_EQ(opened.names.back(), u"News"_s);

    // A list with sites cannot be deleted; once its site is gone, it can.
    click("Delete List");
    ASSERT_EQ(prompter.warnings.size(), 1);
    EXPECT_EQ(prompter.warnings.last(),
              u" URLs present for List - News. Please Delete URLs from Lists Tab on Left using Delete Key"_s);
    // Answers are used in order: the first Delete key gets No, the second Yes, the first Delete
    // List No, the second Yes.
    prompter.answers = {false, true, false, true};
    test::pressKey(panel->treeView(), Qt::Key_Delete);
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - http://news.com/ from the List ?"_s);
    EXPECT_EQ(panel->treeView()->topLevelItem(1)->childCount(), 1); // No keeps it
    test::pressKey(panel->treeView(), Qt::Key_Delete);
    EXPECT_EQ(panel->treeView()->topLevelItem(1)->childCount(), 0);
    click("Delete List");
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete List - News ?"_s);
    EXPECT_EQ(editor->listGrid()->rowCount(), 2); // No keeps it
    click("Delete List");
    EXPECT_EQ(editor->listGrid()->rowCount(), 1);
}

} // namespace
