#include "mail/Contacts.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        Contacts reader(state, clock);
        EXPECT_TRUE(reader.open());
        return reader.all();
    }

    void add(const QString& name, const QString& address)
    {
        contacts.startNew();
        ASSERT_EQ(contacts.save(name, address).error(), "");
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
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
    add("Carol", "carol@example.org");
    add("Ann", "ann@example.org");
    add("Bob", "bob@example.org");
    EXPECT_EQ(namesOf(contacts.all()), (QStringList{"Ann", "Bob", "Carol"}));
    EXPECT_EQ(contacts.current().name, "Bob"); // the walk leaves the current contact where it was
    EXPECT_EQ(namesOf(stored()), (QStringList{"Ann", "Bob", "Carol"}));
}

TEST_F(ContactsTest, DateCreatedIsSetWhenBegunAndLastUpdatedAtEverySave)
{
    const QDateTime begun = clock.moment;
    contacts.startNew();
    EXPECT_EQ(contacts.current().dateCreated, dateTimeText(begun));
    clock.moment = begun.addSecs(60);
    ASSERT_TRUE(contacts.save("Ann", "ann@example.org"));
    EXPECT_EQ(contacts.current().dateCreated, dateTimeText(begun));
    EXPECT_EQ(contacts.current().lastUpdated, begun.addSecs(60));

    clock.moment = begun.addDays(3);
    ASSERT_TRUE(contacts.save("Ann Lee", "ann@example.org"));
    const std::vector<Contact> file = stored();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].name, "Ann Lee");
    EXPECT_EQ(file[0].dateCreated, dateTimeText(begun));
    EXPECT_EQ(file[0].lastUpdated, begun.addDays(3));
}

TEST_F(ContactsTest, ASavedContactIsWrittenAtOnceAndOneNeverSavedIsNotStored)
{
    add("Ann", "ann@example.org");
    EXPECT_EQ(namesOf(stored()), QStringList{"Ann"});
    contacts.startNew(); // begun, never saved
    ASSERT_TRUE(contacts.close());
    EXPECT_EQ(namesOf(stored()), QStringList{"Ann"});
}

TEST_F(ContactsTest, AnEmptyTableShowsANewContact)
{
    contacts.startNewIfNone();
    EXPECT_TRUE(contacts.isNew());
    ASSERT_TRUE(contacts.save("", "")); // nothing is validated: an empty contact is stored as typed
    contacts.startNewIfNone();
    EXPECT_FALSE(contacts.isNew());
}

TEST_F(ContactsTest, DeleteRemovesTheStoredContactAtOnce)
{
    add("Ann", "ann@example.org");
    add("Bob", "bob@example.org");
    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_EQ(namesOf(stored()), QStringList{"Ann"});
    EXPECT_EQ(contacts.current().name, "Ann");

    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(contacts.isNew()); // nothing left to show: a new contact is begun
}

TEST_F(ContactsTest, DeletingANewContactOnlyDropsIt)
{
    add("Ann", "ann@example.org");
    contacts.startNew();
    ASSERT_TRUE(contacts.deleteCurrent());
    EXPECT_FALSE(contacts.isNew());
    EXPECT_EQ(contacts.current().name, "Ann");
    EXPECT_EQ(namesOf(stored()), QStringList{"Ann"});
}

TEST_F(ContactsTest, MovingToAContactDropsOneBegun)
{
    add("Ann", "ann@example.org");
    add("Bob", "bob@example.org");
    const QVariant ann = contacts.all().front().id;
    contacts.startNew();
    ASSERT_TRUE(contacts.moveTo(ann));
    EXPECT_FALSE(contacts.isNew());
    EXPECT_EQ(contacts.current().address, "ann@example.org");
    EXPECT_EQ(contacts.all().size(), 2u);
}

} // namespace
