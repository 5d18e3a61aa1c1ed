#include "vault/SavedLogins.h"

#include "app/StartUp.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vault;

namespace {

class SavedLoginsTest : public ::testing::Test
{
protected:
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    SavedLogins make()
    {
        return SavedLogins([this]() -> Passwords& { return opened(); }, cipher, neverFile());
    }

    Passwords& opened()
    {
        if (!passwordsOpen) {
            EXPECT_TRUE(passwords.open());
            passwordsOpen = true;
        }
        return passwords;
    }
    QString neverFile() const { return dir.filePath("NeverSavePasswords.txt"); }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    PasswordCipher cipher{keys};
    Passwords passwords{state, clock};
    bool passwordsOpen = false;
};

TEST(LoginOriginTest, OnlyTheSameSchemeHostAndPortIsTheSameSite)
{
    const QString site = loginOrigin(QUrl("https://bank.test/login?next=1"));
    struct Case
    {
        const char* address;
        bool same;
    } cases[] = {
        {"https://bank.test:443/other#part", true},
        {"https://BANK.test/", true},
        {"http://bank.test/", false},
        {"https://bank.test:8443/", false},
        {"https://www.bank.test/", false},
        {"https://bank.test.evil.test/", false},
        {"https://bánk.test/", false},
        {"https://evil.test/?bank.test", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginOrigin(QUrl(c.address)) == site, c.same) << c.address;
    for (const char* none : {"file:///home/user/login.html", "about:blank", "data:text/html,x", "bank.test"})
        EXPECT_TRUE(loginOrigin(QUrl(none)).isEmpty()) << none;
}

TEST_F(SavedLoginsTest, StoredLoginIsOfferedOnlyWhenNewOrChangedAndKeptEncrypted)
{
    SavedLogins logins = make();
    const QUrl page("http://127.0.0.1:8080/signin?token=secret");
    EXPECT_EQ(logins.offerFor(page, "ann", "first pass"), LoginOffer::Save);
    ASSERT_EQ(logins.store("Sign in", page, "ann", "first pass").error(), "");
    EXPECT_EQ(logins.offerFor(page, "ann", "first pass"), LoginOffer::None);
    EXPECT_EQ(logins.offerFor(page, "ann", "second pass"), LoginOffer::Update);
    EXPECT_EQ(logins.offerFor(page, "bob", "first pass"), LoginOffer::Save);
    EXPECT_EQ(logins.offerFor(page, "ann", ""), LoginOffer::None);
    EXPECT_EQ(logins.offerFor(QUrl("file:///tmp/signin.html"), "ann", "x"), LoginOffer::None);

    ASSERT_EQ(logins.store("Another title", page, "ann", "second pass").error(), "");
    const std::vector<SavedLogin> stored = logins.loginsFor(QUrl("http://127.0.0.1:8080/elsewhere"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].userId, "ann");
    EXPECT_EQ(logins.password(stored[0]).password, "second pass");
    EXPECT_TRUE(logins.loginsFor(QUrl("http://127.0.0.1:8081/signin")).empty());
    EXPECT_TRUE(logins.loginsFor(QUrl("http://localhost:8080/signin")).empty());

    // As the Passwords window shows it: the name it was first saved with, the address without its query.
    EXPECT_EQ(passwords.current(PasswordSiteName), "Sign in");
    EXPECT_EQ(passwords.current(PasswordSiteUrl), "http://127.0.0.1:8080/signin");
    EXPECT_TRUE(isEncryptedPassword(passwords.current(PasswordStored)));
    EXPECT_FALSE(test::readFile(dir.filePath("Passwords.cds")).contains("second pass"));

    // A login the user is starting in the Passwords window neither hides the stored ones nor is lost.
    passwords.addRow();
    passwords.table.setField(PasswordSiteName, "being typed");
    EXPECT_EQ(logins.loginsFor(page).size(), 1u);
    EXPECT_EQ(logins.offerFor(page, "ann", "second pass"), LoginOffer::None);
    EXPECT_TRUE(passwords.isNewRow());
    EXPECT_EQ(passwords.current(PasswordSiteName), "being typed");
}

TEST_F(SavedLoginsTest, NeverIsRememberedPerSiteAcrossRuns)
{
    {
        SavedLogins logins = make();
        EXPECT_FALSE(logins.neverAsks(QUrl("https://shop.test/a")));
        EXPECT_EQ(logins.neverAsk(QUrl("https://shop.test/a")).error(), "");
    }
    SavedLogins later = make();
    EXPECT_TRUE(later.neverAsks(QUrl("https://shop.test/b")));
    EXPECT_FALSE(later.neverAsks(QUrl("https://shop.test:8443/b")));
    EXPECT_FALSE(later.neverAsks(QUrl("https://other.test/")));
}

} // namespace
