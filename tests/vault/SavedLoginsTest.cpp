/*
 * Tests loginOrigin, which reduces an address to its scheme, host and port, and SavedLogins, which
 * decides whether to offer saving a login and stores logins in Passwords through PasswordCipher.
 * SavedLogins gets Passwords only through a getter, and the fixture opens the file on the first
 * call. A separate "never ask" file keeps the sites the user declined, and the last test reads it
 * with a new SavedLogins instance.
 */
#include "vault/SavedLogins.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::vault;

namespace {

class SavedLoginsTest : public ::testing::Test
{
protected:
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    SavedLogins make()
    {
        // Passwords is reached through a callback rather than opened here, so it is opened on the
        // first use; the fixture keeps the same object, so tests can inspect its current row.
        return SavedLogins([this]() -> Passwords& { return opened(); }, cipher, neverFile());
    }

    // Opens the file at most once and then returns the same object.
    Passwords& opened()
    {
        if (!passwordsOpen) {
            EXPECT_TRUE(passwords.open());
            passwordsOpen = true;
        }
        return passwords;
    }
    QString neverFile() const { return dir.filePath(u"NeverSavePasswords.txt"_s); }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    PasswordCipher cipher{keys};
    Passwords passwords{state, clock};
    bool passwordsOpen = false;
};

// The port defaults by scheme, so an explicit 443 matches https. Host case does not matter, while
// path, query and fragment are ignored. A subdomain, a lookalike suffix or a non-ASCII host is a
// different site, and file, about, data and schemeless addresses have no origin.
TEST(LoginOriginTest, OnlyTheSameSchemeHostAndPortIsTheSameSite)
{
    const QString site = loginOrigin(QUrl(u"https://bank.test/login?next=1"_s));
    struct Case
    {
        QString address;
        bool same;
    } cases[] = {
        {u"https://bank.test:443/other#part"_s, true},
        {u"https://BANK.test/"_s, true},
        {u"http://bank.test/"_s, false},
        {u"https://bank.test:8443/"_s, false},
        {u"https://www.bank.test/"_s, false},
        {u"https://bank.test.evil.test/"_s, false},
        {u"https://bánk.test/"_s, false},
        {u"https://evil.test/?bank.test"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginOrigin(QUrl(c.address)) == site, c.same) << c.address.toStdString();
    for (const QString& none :
         {u"file:///home/user/login.html"_s, u"about:blank"_s, u"data:text/html,x"_s, u"bank.test"_s})
        EXPECT_TRUE(loginOrigin(QUrl(none)).isEmpty()) << none.toStdString();
}

// Save is offered for an unknown user and Update for a changed password. Nothing is offered for an
// identical login, an empty password or a page without an origin.
TEST_F(SavedLoginsTest, StoredLoginIsOfferedOnlyWhenNewOrChangedAndKeptEncrypted)
{
    SavedLogins logins = make();
    const QUrl page(u"http://127.0.0.1:8080/signin?token=secret"_s);
    EXPECT_EQ(logins.offerFor(page, u"ann"_s, u"first pass"_s), LoginOffer::Save);
    ASSERT_EQ(logins.store(u"Sign in"_s, page, u"ann"_s, u"first pass"_s).error(), u""_s);
    EXPECT_EQ(logins.offerFor(page, u"ann"_s, u"first pass"_s), LoginOffer::None);
    EXPECT_EQ(logins.offerFor(page, u"ann"_s, u"second pass"_s), LoginOffer::Update);
    EXPECT_EQ(logins.offerFor(page, u"bob"_s, u"first pass"_s), LoginOffer::Save);
    EXPECT_EQ(logins.offerFor(page, u"ann"_s, u""_s), LoginOffer::None);
    EXPECT_EQ(logins.offerFor(QUrl(u"file:///tmp/signin.html"_s), u"ann"_s, u"x"_s), LoginOffer::None);

    ASSERT_EQ(logins.store(u"Another title"_s, page, u"ann"_s, u"second pass"_s).error(), u""_s);
    // Storing the same user again replaces the login rather than adding one, and lookup matches by
    // origin, so another path on the same host and port finds it.
    const std::vector<SavedLogin> stored = logins.loginsFor(QUrl(u"http://127.0.0.1:8080/elsewhere"_s));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].userId, u"ann"_s);
    EXPECT_EQ(logins.password(stored[0]).value(), u"second pass"_s);
    EXPECT_TRUE(logins.loginsFor(QUrl(u"http://127.0.0.1:8081/signin"_s)).empty());
    EXPECT_TRUE(logins.loginsFor(QUrl(u"http://localhost:8080/signin"_s)).empty());

    // As the Passwords window shows it: the name it was first saved with, the address without its query.
    EXPECT_EQ(passwords.current(PasswordSiteName), u"Sign in"_s);
    EXPECT_EQ(passwords.current(PasswordSiteUrl), u"http://127.0.0.1:8080/signin"_s);
    EXPECT_TRUE(isEncryptedPassword(passwords.current(PasswordStored)));
    EXPECT_FALSE(test::readFile(dir.filePath(u"Passwords.cds"_s)).contains("second pass"));

    // A login the user is starting in the Passwords window neither hides the stored ones nor is lost.
    passwords.addRow({});
    passwords.table.setField(PasswordSiteName, u"being typed"_s);
    EXPECT_EQ(logins.loginsFor(page).size(), 1u);
    EXPECT_EQ(logins.offerFor(page, u"ann"_s, u"second pass"_s), LoginOffer::None);
    EXPECT_TRUE(passwords.isNewRow());
    EXPECT_EQ(passwords.current(PasswordSiteName), u"being typed"_s);
}

// A "never" choice is written to the file and read by a later SavedLogins, and it applies per
// origin, so another path matches while another port or host does not.
TEST_F(SavedLoginsTest, NeverIsRememberedPerSiteAcrossRuns)
{
    {
        SavedLogins logins = make();
        EXPECT_FALSE(logins.neverAsks(QUrl(u"https://shop.test/a"_s)));
        EXPECT_EQ(logins.neverAsk(QUrl(u"https://shop.test/a"_s)).error(), u""_s);
    }
    SavedLogins later = make();
    EXPECT_TRUE(later.neverAsks(QUrl(u"https://shop.test/b"_s)));
    EXPECT_FALSE(later.neverAsks(QUrl(u"https://shop.test:8443/b"_s)));
    EXPECT_FALSE(later.neverAsks(QUrl(u"https://other.test/"_s)));
}

} // namespace
