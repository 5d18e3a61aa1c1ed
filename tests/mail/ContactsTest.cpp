/*
 * Tests the address appender and the Contacts store over a temporary profile. appendAddress is
 * checked as a table of To-box texts and addresses to add. The fixture opens one Contacts tied to
 * a fake clock. stored() opens a second reader over the same file to see what has really been
 * written, which keeps the in-memory current contact apart from what is on disk. add begins a new
 * contact and saves it, asserting that save reported no error.
 */
#include "mail/Contacts.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

struct AppendCase
{
    const char* toBox;
    const char* address;
    const char* expected;
};

class AppendAddressTest : public ::testing::TestWithParam<AppendCase>
{
};

TEST_P(AppendAddressTest, AddsOneAddressWithOneSeparator)
{
    const AppendCase& c = GetParam();
    // The cases are UTF-8 literals, so they are read as UTF-8.
    EXPECT_EQ(appendAddress(QString::fromUtf8(c.toBox), QString::fromUtf8(c.address)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendAddressTest,
    ::testing::Values(AppendCase{"", "ann@example.org", "ann@example.org"},
                      AppendCase{"bob@example.org", "ann@example.org", "bob@example.org;ann@example.org"},
                      AppendCase{"   ", "ann@example.org", "   ann@example.org"},
                      AppendCase{"bob@example.org;", "ann@example.org", "bob@example.org;ann@example.org"},
                      AppendCase{"bob@example.org; ", "ann@example.org", "bob@example.org; ann@example.org"},
                      AppendCase{"bob@example.org;cy@example.org", "ann@example.org",
                                 "bob@example.org;cy@example.org;ann@example.org"},
                      AppendCase{"bob@example.org", "", "bob@example.org"},
                      AppendCase{"bob@example.org", "  ", "bob@example.org"}, AppendCase{"", "", ""}));

class ContactsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app::prepareState(state, dir.path(), PathStyle::linuxStyle());
        EXPECT_TRUE(contacts.open());
    }

    // What another reader of the file finds there now.
    std::vector<Contact> stored()
    {
        // A separate reader sees only the rows that have been saved.
        Contacts reader(state, clock);
        EXPECT_TRUE(reader.open());
        return reader.all();
    }

    void add(const QString& name, const QString& address)
    {
        contacts.startNew();
        // save's result carries an error text, which is empty when the save succeeded.
        ASSERT_EQ(contacts.save(name, address).error(), u""_s);
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    // Declared after state and clock, which are built first and passed in.
    Contacts contacts{state, clock};
};

QStringList namesOf(const std::vector<Contact>& contacts)
{
    QStringList names;
    for (const Contact& c : contacts)
        names << c.name;
    return names;
}

TEST_F(ContactsTest, ContactsAreInNameOrder)
{
    add(u"Carol"_s, u"carol@example.org"_s);
    add(u"Ann"_s, u"ann@example.org"_s);
    add(u"Bob"_s, u"bob@example.org"_s);
    EXPECT_EQ(namesOf(contacts.all()), (QStringList{u"Ann"_s, u"Bob"_s, u"Carol"_s}));
    // Listing in name order does not move the current contact away from Bob, the last one added.
    EXPECT_EQ(contacts.current().name, u"Bob"_s); // the walk leaves the current contact where it was
    EXPECT_EQ(namesOf(stored()), (QStringList{u"Ann"_s, u"Bob"_s, u"Carol"_s}));
}

TEST_F(ContactsTest, DateCreatedIsSetWhenBegunAndLastUpdatedAtEverySave)
{
    const QDateTime begun = clock.moment;
    contacts.startNew();
    // dateCreated is stored as text from the clock when the contact is begun, while lastUpdated is
    // a date-time.
    EXPECT_EQ(contacts.current().dateCreated, dateTimeText(begun));
    clock.moment = begun.addSecs(60);
    ASSERT_TRUE(contacts.save(u"Ann"_s, u"ann@example.org"_s));
    EXPECT_EQ(contacts.current().dateCreated, dateTimeText(begun));
    EXPECT_EQ(contacts.current().lastUpdated, begun.addSecs(60));

    clock.moment = begun.addDays(3);
    // The second save updates the same record: the file still holds one contact, with its creation
    // time unchanged.
    ASSERT_TRUE(contacts.save(u"Ann Lee"_s, u"ann@example.org"_s));
    const std::vector<Contact> file = stored();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].name, u"Ann Lee"_s);
    EXPECT_EQ(file[0].dateCreated, dateTimeText(begun));
    EXPECT_EQ(file[0].lastUpdated, begun.addDays(3));
}

TEST_F(ContactsTest, ASavedContactIsWrittenAtOnceAndOneNeverSavedIsNotStored)
{
    add(u"Ann"_s, u"ann@example.org"_s);
    EXPECT_EQ(namesOf(stored()), QStringList{u"Ann"_s});
    contacts.startNew(); // begun, never saved
    // Closing drops the contact that was begun but never saved.
    ASSERT_TRUE(contacts.close());
    EXPECT_EQ(namesOf(stored()), QStringList{u"Ann"_s});
}

TEST_F(ContactsTest, AnEmptyTableShowsANewContact)
{
    // A new contact is begun only while the table is empty, so the second call leaves the saved
    // one current.
    contacts.startNewIfNone();
    EXPECT_TRUE(contacts.isNew());
    ASSERT_TRUE(contacts.save(u""_s, u""_s)); // nothing is validated: an empty contact is stored as typed
    contacts.startNewIfNone();
    EXPECT_FALSE(contacts.isNew());
}

TEST_F(ContactsTest, DeleteRemovesTheStoredContactAtOnce)
{
    add(u"Ann"_s, u"ann@example.org"_s);
    add(u"Bob"_s, u"bob@example.org"_s);
    // Bob, the last one added, is current. After deleting him, Ann becomes current.
    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_EQ(namesOf(stored()), QStringList{u"Ann"_s});
    EXPECT_EQ(contacts.current().name, u"Ann"_s);

    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(contacts.isNew()); // nothing left to show: a new contact is begun
}

TEST_F(ContactsTest, DeletingANewContactOnlyDropsIt)
{
    add(u"Ann"_s, u"ann@example.org"_s);
    contacts.startNew();
    // Deleting an unsaved contact only drops it, leaving the file as it was and Ann current.
    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_FALSE(contacts.isNew());
    EXPECT_EQ(contacts.current().name, u"Ann"_s);
    EXPECT_EQ(namesOf(stored()), QStringList{u"Ann"_s});
}

TEST_F(ContactsTest, MovingToAContactDropsOneBegun)
{
    add(u"Ann"_s, u"ann@example.org"_s);
    add(u"Bob"_s, u"bob@example.org"_s);
    // In name order the front contact is Ann.
    const QVariant ann = contacts.all().front().id;
    contacts.startNew();
    ASSERT_TRUE(contacts.moveTo(ann));
    EXPECT_FALSE(contacts.isNew());
    EXPECT_EQ(contacts.current().address, u"ann@example.org"_s);
    EXPECT_EQ(contacts.all().size(), 2u);
}

} // namespace
