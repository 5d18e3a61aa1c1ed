/*
 * Drives the contacts window with real clicks and typing over a temporary profile. The fixture
 * builds the window on an opened Contacts without showing it. Its hooks count requests for help
 * and pass each selected address through appendAddress into mailTo. Grid cells are read through
 * the column constants. storedNames opens a separate reader to see which contacts reached the
 * file.
 */
#include "mail/ui/ContactsWindow.h"

#include "app/StartUp.h"

#include "TestSupport.h"
#include "UiSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

// Columns the tests read. Columns 0 and 3 are expected to stay hidden.
constexpr int kNameColumn = 1;
constexpr int kAddressColumn = 2;
constexpr int kLastUpdatedColumn = 4;

class ContactsWindowTest : public ::testing::Test
{
protected:
    // Made at program start, before it is first shown.
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path());
        EXPECT_TRUE(contacts.open());
        window = std::make_unique<ui::ContactsWindow>(
            state, prompter, contacts,
            ui::ContactsWindow::Hooks{
                [this] { ++helpShown; },
                [this](const QString& address) { mailTo = appendAddress(mailTo, address); }});
    }

    void click(const char* caption) { test::click(window.get(), QString::fromLatin1(caption)); }

    // Clicks the centre of the row's name cell so the click lands on that row.
    void clickRow(int row)
    {
        QTableWidget* grid = window->contactGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, kNameColumn)).center());
    }

    // Types a new contact and saves it, as a person does.
    void addContact(const QString& name, const QString& address)
    {
        click("New");
        test::typeText(window->nameBox(), name);
        test::typeText(window->addressBox(), address);
        click("Save");
    }

    static QStringList column(QTableWidget* grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << grid->item(row, column)->text();
        return texts;
    }

    QStringList storedNames()
    {
        Contacts reader(state, clock);
        EXPECT_TRUE(reader.open());
        QStringList names;
        for (const Contact& c : reader.all())
            names << c.name;
        return names;
    }

    QTemporaryDir dir;
    SharedState state;
    test::ScriptedPrompter prompter;
    test::FakeClock clock;
    Contacts contacts{state, clock};
    int helpShown = 0;
    QString mailTo; // the mail window's To box
    std::unique_ptr<ui::ContactsWindow> window;
};

TEST_F(ContactsWindowTest, ContactsAreTypedSavedAndChosenInTheGrid)
{
    window->show();
    EXPECT_EQ(window->windowTitle(), u"EMail Contacts"_s);
    EXPECT_EQ(window->focusWidget(), window->nameBox());
    EXPECT_EQ(test::accessibleName(window->nameBox()), u"To EMail Name"_s);
    EXPECT_EQ(test::accessibleName(window->addressBox()), u"To EMail Address"_s);

    // No New click is needed, because showing the window began a new contact.
    test::typeText(window->nameBox(), u"Carol"_s);
    test::typeText(window->addressBox(), u"carol@example.org"_s);
    click("Save");
    // Ann is saved 90 seconds later than Carol, so her last-updated time is the moved clock.
    clock.moment = clock.moment.addSecs(90);
    addContact(u"Ann"_s, u"ann@example.org"_s);
    EXPECT_TRUE(prompter.warnings.isEmpty()) << prompter.warnings.join(u'\n').toStdString();

    QTableWidget* grid = window->contactGrid();
    EXPECT_EQ(column(grid, kNameColumn), (QStringList{u"Ann"_s, u"Carol"_s}));
    // Ann sorts first, so row 0 shows her save time.
    EXPECT_EQ(grid->item(0, kLastUpdatedColumn)->text(), dateTimeText(clock.moment));
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_FALSE(grid->isColumnHidden(kLastUpdatedColumn));

    clickRow(1);
    EXPECT_EQ(window->nameBox()->text(), u"Carol"_s);
    // Arrow keys move the grid's current row, and the boxes follow it.
    test::pressKey(grid, Qt::Key_Up);
    EXPECT_EQ(window->addressBox()->text(), u"ann@example.org"_s);

    // Changing a stored contact keeps it one contact.
    test::pressKey(window->addressBox(), Qt::Key_A, Qt::ControlModifier);
    test::typeText(window->addressBox(), u"ann@example.net"_s);
    click("Save");
    EXPECT_EQ(column(grid, kAddressColumn), (QStringList{u"ann@example.net"_s, u"carol@example.org"_s}));
    // The edited contact is still one row in the file.
    EXPECT_EQ(storedNames(), (QStringList{u"Ann"_s, u"Carol"_s}));

    click("Help");
    EXPECT_EQ(helpShown, 1);
}

TEST_F(ContactsWindowTest, DeleteAsksFirstAndNoKeepsTheContact)
{
    window->show();
    addContact(u"Ann"_s, u"ann@example.org"_s);
    addContact(u"Bob"_s, u"bob@example.org"_s);
    clickRow(0);

    // A single No answer, for the first question asked.
    prompter.answers = {false};
    click("Delete");
    EXPECT_EQ(prompter.questions.last(), u"Do you want to Delete - Ann from the Contacts ?"_s);
    EXPECT_EQ(column(window->contactGrid(), kNameColumn), (QStringList{u"Ann"_s, u"Bob"_s}));

    prompter.answers = {true};
    click("Delete");
    EXPECT_EQ(column(window->contactGrid(), kNameColumn), QStringList{u"Bob"_s});
    // After the delete, the boxes show the remaining contact.
    EXPECT_EQ(window->nameBox()->text(), u"Bob"_s);
    EXPECT_EQ(storedNames(), QStringList{u"Bob"_s});
}

TEST_F(ContactsWindowTest, SelectAddsTheAddressToTheToBoxAndCloses)
{
    mailTo = QStringLiteral("bob@example.org");
    window->show();
    addContact(u"Ann"_s, u"ann@example.org"_s);
    click("Select");
    // The new address joins the existing To text with one separator.
    EXPECT_EQ(mailTo, u"bob@example.org;ann@example.org"_s);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ContactsWindowTest, AContactBegunAndNotSavedIsDroppedWhenTheWindowCloses)
{
    // The clock moves before the window is shown, so the contact begun on show gets this time.
    clock.moment = clock.moment.addSecs(3600);
    window->show();
    test::typeText(window->nameBox(), u"Ann"_s);
    test::typeText(window->addressBox(), u"ann@example.org"_s);
    click("Save");
    EXPECT_EQ(window->contacts().current().dateCreated, dateTimeText(clock.moment)); // begun when shown

    click("New");
    test::typeText(window->nameBox(), u"Zed"_s);
    // Cancel hides the window. Showing it again brings back Ann, and Zed is never stored.
    click("Cancel");
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_EQ(window->nameBox()->text(), u"Ann"_s);
    ASSERT_TRUE(window->contacts().close());
    EXPECT_EQ(storedNames(), QStringList{u"Ann"_s});
}

} // namespace
