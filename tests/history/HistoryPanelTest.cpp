/*
 * Tests the history panel over a history file seeded with four visits on three days, then the
 * history's part in the main window: the trim offered at close and the address box's type-ahead.
 * writeHistory stores the visits through a table of its own before the panel opens its table over
 * the same file. recordsOnDisk opens yet another table to count what was actually written, apart
 * from the panel's unsaved rows. The fixture gives the panel a callback returning its table and
 * hooks from OpenedPages that record what a double click opens.
 */
#include "history/ui/HistoryPanel.h"

#include "app/StartUp.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PanelTabs.h"
#include "browse/ui/AddressTypeAhead.h"
#include "browse/ui/NavigationBar.h"
#include "history/History.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::history;

namespace {

// One visit as the panel tests seed it; the date is a fourteen-digit year-to-second stamp.
struct Visit
{
    QString name;
    QString url;
    QString date;
};

// News is visited twice, on 01/05 and 01/07, so the name view has a group with two visits while
// the day view splits them.
const std::vector<Visit> kVisits{
    {u"Weather"_s, u"http://weather.com/"_s, u"20260105093000"_s},
    {u"News"_s, u"https://www.news.com/"_s, u"20260105100000"_s},
    {u"Sports"_s, u"http://sports.org/"_s, u"20260106080000"_s},
    {u"News"_s, u"https://www.news.com/"_s, u"20260107120000"_s},
};

// Writes the visits into History.cds of the folder, as earlier sessions would have.
void writeHistory(const SharedState& state)
{
    store::Table t(store::layouts::history());
    EXPECT_TRUE(openHistory(t, state));
    for (const Visit& v : kVisits) {
        t.append();
        t.setField(URLName, v.name);
        t.setField(URL, v.url);
        // Here the search field holds the full address, not a shortened search form.
        t.setField(SrchUrl, v.url);
        t.setField(DateCreated, v.date);
        t.post();
    }
    // Closing writes the appended records to the file.
    ASSERT_TRUE(t.close());
}

// Opens a separate table, so only what is in the file is counted, not rows the panel's table holds
// in memory.
int recordsOnDisk(const SharedState& state)
{
    store::Table t(store::layouts::history());
    EXPECT_TRUE(openHistory(t, state));
    return t.recordCount();
}

// Top-level texts of the tree; the model shows them with six leading spaces.
QStringList topLevelTexts(QTreeView* tree)
{
    QStringList out;
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        out << tree->model()->index(i, 0).data().toString();
    return out;
}

class HistoryPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        writeHistory(state);
        EXPECT_TRUE(openHistory(history, state));
        // The panel reaches the fixture's table through this callback, so the test can change the
        // table and watch the panel's effect on it.
        panel = std::make_unique<ui::HistoryPanel>([this]() -> store::Table& { return history; }, prompter,
                                                   opened.hook());
        panel->resize(350, 500);
        panel->show();
        // "D" builds the day view.
        panel->loadTree(u"D"_s);
    }

    // Index of a visit: `row` under the top-level group `group`.
    QModelIndex visit(int group, int row) const
    {
        QAbstractItemModel* model = panel->treeView()->model();
        return model->index(row, 0, model->index(group, 0));
    }

    // Buttons are found by their accessible names, as they have no other handle here.
    void click(const char* caption)
    {
        QTest::mouseClick(test::findByAccessibleName(panel.get(), QString::fromLatin1(caption)),
                          Qt::LeftButton);
    }

    QTemporaryDir dir;
    SharedState state;
    store::Table history{store::layouts::history()};
    test::ScriptedPrompter prompter;
    test::OpenedPages opened;
    std::unique_ptr<ui::HistoryPanel> panel;
};

TEST_F(HistoryPanelTest, SortButtonsReorderWriteAndRebuild)
{
    QTreeView* tree = panel->treeView();
    // Day groups follow date order, and the first group is expanded.
    EXPECT_EQ(topLevelTexts(tree),
              (QStringList{u"      01/05/2026"_s, u"      01/06/2026"_s, u"      01/07/2026"_s}));
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));

    history.append(); // a visit not yet written: sorting closes the table, which writes it
    history.setField(URLName, u"Art"_s);
    history.setField(DateCreated, u"20260108000000"_s);
    history.post();
    click("Name");
    // The Name button sorts the table by URLName.
    EXPECT_EQ(history.indexFieldNames(), u"URLName"_s);
    // Five records on disk: the four seeded ones and the unsaved Art, written when sorting closed
    // the table.
    EXPECT_EQ(recordsOnDisk(state), 5);
    // The name view groups both News visits under one item.
    EXPECT_EQ(topLevelTexts(tree),
              (QStringList{u"      Art"_s, u"      News"_s, u"      Sports"_s, u"      Weather"_s}));

    click("All");
    // The All view has one top-level item for each of the five visits.
    EXPECT_EQ(topLevelTexts(tree).size(), 5);
    click("Url");
    EXPECT_EQ(history.indexFieldNames(), u"SrchUrl"_s);
    click("Date");
    EXPECT_EQ(history.indexFieldNames(), u"DateCreated"_s);
}

TEST_F(HistoryPanelTest, DeleteKeyRemovesSelectedVisitsAndReturnsToTheDayView)
{
    QTreeView* tree = panel->treeView();
    click("Name"); // News (2 visits), Sports, Weather
    tree->setCurrentIndex(visit(0, 0));
    // Both News visits and the Sports group are selected; the Delete key removes visits only.
    tree->selectionModel()->select(visit(0, 1), QItemSelectionModel::Select);
    tree->selectionModel()->select(tree->model()->index(1, 0), QItemSelectionModel::Select); // a group: kept
    // One yes answer for the one question Delete asks.
    prompter.answers = {true};
    test::pressKey(tree, Qt::Key_Delete);

    // The question names the current visit's address and covers the rest of the selection.
    EXPECT_EQ(
        prompter.questions,
        QStringList{u"Do you want to Delete - https://www.news.com/ from History and others Selected ?"_s});
    EXPECT_EQ(recordsOnDisk(state), 2); // written at once
    EXPECT_EQ(history.indexFieldNames(), u"URLName"_s);
    // The day view over name order: Sports (01/06), then Weather (01/05).
    EXPECT_EQ(topLevelTexts(tree), (QStringList{u"      01/06/2026"_s, u"      01/05/2026"_s}));

    tree->setCurrentIndex(tree->model()->index(0, 0)); // a group alone: the key does nothing
    test::pressKey(tree, Qt::Key_Delete);
    EXPECT_EQ(prompter.questions.size(), 1);
}

TEST_F(HistoryPanelTest, DeleteAllEmptiesTheTreeAndTheFileFollowsAtTheNextWrite)
{
    // The first Delete All is refused, the second accepted.
    prompter.answers = {false, true};
    click("Delete All");
    EXPECT_EQ(history.recordCount(), 4);
    click("Delete All");
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete All History ?"_s);
    // Accepting empties the table and the tree, but the file keeps its four records until the
    // table is written.
    EXPECT_EQ(history.recordCount(), 0);
    EXPECT_EQ(panel->treeView()->model()->rowCount(), 0);
    EXPECT_EQ(recordsOnDisk(state), 4);
    ASSERT_TRUE(history.writeToFile());
    EXPECT_EQ(recordsOnDisk(state), 0);
}

TEST_F(HistoryPanelTest, DoubleClickOnAVisitOpensItWithItsPageName)
{
    QTreeView* tree = panel->treeView();
    tree->setCurrentIndex(tree->model()->index(0, 0));
    panel->openSelectedVisit(); // a group: nothing
    EXPECT_TRUE(opened.addresses.isEmpty());

    // The second visit of the first day group is News, as 01/05 holds Weather and then News.
    const QRect cell = tree->visualRect(visit(0, 1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      cell.center()); // a double click starts with a click
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened.addresses, QStringList{u"https://www.news.com/"_s});
    // The page name is passed along with the address.
    EXPECT_EQ(opened.names.back(), u"News"_s);
}

// At a normal close a history over its capacity is offered the trim, after a restart as well; one within it
// is left as it is.
TEST(HistoryInMainWindow, AtCloseAFullHistoryIsOfferedTheTrim)
{
    QTemporaryDir dir;
    SharedState state;
    app::prepareState(state, dir.path(), PathStyle::linuxStyle());
    // Exactly at capacity and one over, to show that the limit itself is not trimmed.
    for (const int visits : {kHistoryCapacity, kHistoryCapacity + 1}) {
        SCOPED_TRACE(visits);
        store::Table stored(store::layouts::history());
        ASSERT_TRUE(openHistory(stored, state));
        // Empties the file left by the previous round before refilling it.
        stored.emptyTable();
        for (int i = 0; i < visits; ++i) {
            stored.append();
            stored.setField(URL, u"https://site%1.org/"_s.arg(i));
            stored.setField(DateCreated, u"20260105120000"_s);
            stored.post();
        }
        ASSERT_TRUE(stored.close());
        test::ScriptedPrompter prompter;
        prompter.answers = {true};
        test::FakeClock clock;
        {
            app::ui::MainWindow w(app::StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()},
                                  prompter, clock);
            w.show();
            w.close();
        }
        // Only the round over capacity asks, and a yes removes kHistoryTrim records.
        const bool full = visits > kHistoryCapacity;
        EXPECT_EQ(prompter.questions.size(), full ? 1 : 0);
        EXPECT_EQ(recordsOnDisk(state), full ? visits - kHistoryTrim : visits);
    }
}

TEST(HistoryInMainWindow, TypeAheadAndPanelSelection)
{
    QTemporaryDir dir;
    SharedState state;
    app::prepareState(state, dir.path(), PathStyle::linuxStyle());
    writeHistory(state);
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    app::ui::MainWindow w(app::StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter,
                          clock);
    w.show();

    QComboBox* box = &w.navigation().addressBox();
    const auto* typeAhead = box->findChild<browse::ui::AddressTypeAhead*>();
    // "ne" proposes the address of the visit named News from the history.
    test::typeText(box, u"ne"_s);
    EXPECT_EQ(box->currentText(), u"https://www.news.com/"_s);
    // A capital: the Shift key's own press and release leave the proposal alone.
    test::pressChord(box, Qt::ShiftModifier, Qt::Key_W);
    EXPECT_EQ(typeAhead->typedText(), u"neW"_s);
    EXPECT_EQ(box->currentText(), u"https://www.news.com/"_s);
    // No visit name starts with "neWz", so the box shows the typed text alone.
    test::typeText(box, u"z"_s);
    EXPECT_EQ(box->currentText(), u"neWz"_s);
    // Typing over a selection starts the typed text afresh.
    test::pressChord(box, Qt::ControlModifier, Qt::Key_A);
    test::typeText(box, u"spo"_s);
    EXPECT_EQ(typeAhead->typedText(), u"spo"_s);
    EXPECT_EQ(box->currentText(), u"http://sports.org/"_s);
    // Backspace is taken from the box's current text, so "sp" becomes the typed text "s".
    box->setEditText(u"sp"_s);
    test::pressKey(box, Qt::Key_Backspace);
    EXPECT_EQ(typeAhead->typedText(), u"s"_s);
    test::typeText(box, u"p"_s);
    EXPECT_EQ(box->currentText(), u"http://sports.org/"_s);

    // Sorting by name, then coming back to the panel: the day view over name order.
    w.panels().setCurrentWidget(&w.panels().history());
    QTest::mouseClick(test::findByAccessibleName(&w.panels().history(), u"Name"_s), Qt::LeftButton);
    // Leaving the panel and coming back rebuilds its tree in the day view.
    w.panels().setCurrentIndex(0);
    w.panels().setCurrentWidget(&w.panels().history());
    // In name order the visits are News 01/05, News 01/07, Sports 01/06 and Weather 01/05; each
    // neighbour differs in day, so there are four day groups.
    EXPECT_EQ(topLevelTexts(w.panels().history().treeView()),
              (QStringList{u"      01/05/2026"_s, u"      01/07/2026"_s, u"      01/06/2026"_s,
                           u"      01/05/2026"_s}));
}

} // namespace
