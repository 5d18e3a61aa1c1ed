#include "mail/MailAccounts.h"
#include "mail/MailTransport.h"

#include "app/StartUp.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace orvane;
using namespace orvane::mail;

namespace {

const QString kPopPassword = QStringLiteral("pop \"secret\" 'one'");
const QString kSmtpPassword = QStringLiteral("smtp-secret-two");

AccountForm sampleAccount()
{
    return {"Home",
            "ann@example.com",
            "pop.example.com",
            "995",
            "ann",
            kPopPassword,
            "smtp.example.com",
            "587",
            "Simple Login",
            "ann-smtp",
            kSmtpPassword,
            {},
            {}};
}

TEST(MailTransportTest, ThePortImpliesTlsFromTheStartOrStartTlsAndNeverNone)
{
    struct Case
    {
        MailProtocol protocol;
        int port;
        TransportSecurity expected;
    };
    const std::vector<Case> cases{
        {MailProtocol::Pop3, 995, TransportSecurity::ImplicitTls},
        {MailProtocol::Smtp, 465, TransportSecurity::ImplicitTls},
        {MailProtocol::Smtp, 587, TransportSecurity::StartTls},
        {MailProtocol::Pop3, 110, TransportSecurity::StartTls},
        {MailProtocol::Smtp, 25, TransportSecurity::StartTls},
        {MailProtocol::Pop3, 465, TransportSecurity::StartTls}, // implicit ports are per protocol
        {MailProtocol::Smtp, 995, TransportSecurity::StartTls},
        {MailProtocol::Smtp, 2525, TransportSecurity::StartTls},
        {MailProtocol::Smtp, 0, TransportSecurity::StartTls},
    };
    for (const Case& c : cases)
        EXPECT_EQ(securityFor(c.protocol, c.port), c.expected) << int(c.protocol) << " " << c.port;
    for (const TransportSecurity security :
         {TransportSecurity::ImplicitTls, TransportSecurity::StartTls, TransportSecurity::None})
        EXPECT_EQ(transportSecurityNamed(transportSecurityName(security)), security);
    EXPECT_EQ(transportSecurityNames(), (QStringList{"SSL/TLS", "STARTTLS", "None"}));
    EXPECT_EQ(transportSecurityNamed("none"), std::nullopt);
    EXPECT_EQ(transportSecurityNamed(""), std::nullopt);
}

TEST(MailTransportTest, OnlyAnUnencryptedLoginNeedsTheUsersConsent)
{
    struct Case
    {
        TransportSecurity pop;
        TransportSecurity smtp;
        SmtpAuth auth;
        bool popInClear;
        bool smtpInClear;
    };
    const std::vector<Case> cases{
        {TransportSecurity::ImplicitTls, TransportSecurity::ImplicitTls, SmtpAuth::SimpleLogin, false, false},
        {TransportSecurity::StartTls, TransportSecurity::StartTls, SmtpAuth::SimpleLogin, false, false},
        {TransportSecurity::None, TransportSecurity::None, SmtpAuth::SimpleLogin, true, true},
        {TransportSecurity::None, TransportSecurity::None, SmtpAuth::None, true, false},
        {TransportSecurity::StartTls, TransportSecurity::None, SmtpAuth::SimpleLogin, false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ActiveMailAccount account;
        account.popSecurity = cases[i].pop;
        account.smtpSecurity = cases[i].smtp;
        account.authType = cases[i].auth;
        EXPECT_EQ(sendsPasswordInClear(account, MailProtocol::Pop3), cases[i].popInClear) << "case " << i;
        EXPECT_EQ(sendsPasswordInClear(account, MailProtocol::Smtp), cases[i].smtpInClear) << "case " << i;
    }
}

TEST(MailAccountRulesTest, TheSecureBoxFollowsOnlyTheTwoKnownPopPorts)
{
    EXPECT_EQ(secureFromPort("110"), false);
    EXPECT_EQ(secureFromPort("995"), true);
    for (const char* other : {"", "25", "465", " 995", "abc"})
        EXPECT_EQ(secureFromPort(QString::fromLatin1(other)), std::nullopt) << other;
    EXPECT_EQ(portsFor(true).pop, 995);
    EXPECT_EQ(portsFor(true).smtp, 465);
    EXPECT_EQ(portsFor(false).pop, 110);
    EXPECT_EQ(portsFor(false).smtp, 25);
}

TEST(MailAccountRulesTest, TheSmtpServerIsFilledFromALowerCasePopNameIntoAnEmptyBoxOnly)
{
    struct Case
    {
        const char* pop;
        const char* smtp;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"mypop1", "", QStringLiteral("mysmtp1")},
        {"pop.example.com", "", QStringLiteral("smtp.example.com")},
        {"pop.pop.net", "", QStringLiteral("smtp.pop.net")}, // the first one only
        {"POP.example.com", "", std::nullopt},
        {"mail.example.com", "", std::nullopt},
        {"pop.example.com", "out.example.com", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smtpServerFor(QString::fromLatin1(c.pop), QString::fromLatin1(c.smtp)), c.expected)
            << c.pop;
}

TEST(MailAccountRulesTest, OnlyTheActivePageIsChecked)
{
    struct Case
    {
        AccountForm form;
        AccountPage page;
        std::optional<AccountBox> expected;
    };
    const auto without = [](QString AccountForm::*box) {
        AccountForm form = sampleAccount();
        form.*box = QStringLiteral("  ");
        return form;
    };
    const std::vector<Case> cases{
        {sampleAccount(), AccountPage::Pop, std::nullopt},
        {sampleAccount(), AccountPage::Smtp, std::nullopt},
        {AccountForm{}, AccountPage::Pop, AccountBox::AccountName},
        {AccountForm{}, AccountPage::Smtp, AccountBox::SmtpServer},
        {without(&AccountForm::accountName), AccountPage::Smtp, std::nullopt},
        {without(&AccountForm::popServer), AccountPage::Pop, AccountBox::PopServer},
        {without(&AccountForm::popAccount), AccountPage::Pop, AccountBox::PopAccount},
        {without(&AccountForm::popPassword), AccountPage::Pop, AccountBox::PopPassword},
        {without(&AccountForm::emailAddress), AccountPage::Pop, AccountBox::Email},
        {without(&AccountForm::smtpServer), AccountPage::Pop, std::nullopt},
        {without(&AccountForm::smtpAccount), AccountPage::Smtp, AccountBox::SmtpAccount},
        {without(&AccountForm::smtpPassword), AccountPage::Smtp, AccountBox::SmtpPassword},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(firstBlankBox(cases[i].form, cases[i].page), cases[i].expected) << "case " << i;
}

TEST(MailAccountRulesTest, OkTakesTheBoxesWithThePlainPortsForTextThatIsNoNumber)
{
    AccountForm form = sampleAccount();
    form.popPort = "pop";
    form.smtpPort = "";
    form.smtpType = "None";
    ActiveMailAccount active;
    acceptForm(form, active);
    EXPECT_EQ(active.popServer, "pop.example.com");
    EXPECT_EQ(active.popPort, 110);
    EXPECT_EQ(active.smtpPort, 25);
    EXPECT_EQ(active.popPassword, kPopPassword);
    EXPECT_EQ(active.smtpAccount, "ann-smtp");
    EXPECT_EQ(active.authType, SmtpAuth::None);
    acceptForm(sampleAccount(), active);
    EXPECT_EQ(active.popPort, 995);
    EXPECT_EQ(active.smtpPort, 587);
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(active.popSecurity, TransportSecurity::ImplicitTls); // by the port: no choice was shown
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::StartTls);

    form = sampleAccount();
    form.popSecurity = "None";
    form.smtpSecurity = "SSL/TLS";
    active.clearLoginConfirmed = true;
    acceptForm(form, active);
    EXPECT_EQ(active.popSecurity, TransportSecurity::None);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
    EXPECT_FALSE(active.clearLoginConfirmed); // the boxes are no account the user confirmed
}

TEST(MailAccountRulesTest, ThePayloadHasTwelveLinesWithEmptyLinesForMissingValues)
{
    EXPECT_EQ(accountPayload(sampleAccount()),
              (QStringList{"|##|", "Home", "pop.example.com", "995", "ann", kPopPassword, "ann@example.com",
                           "smtp.example.com", "587", "Simple Login", "ann-smtp", kSmtpPassword}));
    AccountForm sparse = sampleAccount();
    sparse.smtpPassword.clear();
    sparse.popPort.clear();
    sparse.smtpPort = "not a port";
    const QStringList lines = accountPayload(sparse);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[11], "");
}

class MailAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    // Stores `form` as a new account through a fresh copy of the table, as the setup window's Save does.
    void storeAccount(const AccountForm& form)
    {
        MailAccounts accounts(state, clock, cipher, active, accountTable);
        EXPECT_TRUE(accounts.open());
        QString error;
        if (!accounts.current(error).accountName.isEmpty())
            accounts.addRow();
        ASSERT_EQ(accounts.save(form).error(), "");
        ASSERT_TRUE(accounts.close());
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    ActiveMailAccount active;
    store::Table accountTable{store::layouts::emailCfg()}; // the program's one object of EMailCfg.cds
};

TEST_F(MailAccountsTest, ANewAccountStartsWithThePlainPortsAndSimpleLogin)
{
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    const AccountForm shown = accounts.current(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(shown.popPort, "110");
    EXPECT_EQ(shown.smtpPort, "25");
    EXPECT_EQ(shown.smtpType, "Simple Login");
    EXPECT_EQ(shown.popSecurity, "STARTTLS");
    EXPECT_EQ(shown.smtpSecurity, "STARTTLS");
    EXPECT_TRUE(shown.accountName.isEmpty());
    EXPECT_TRUE(shown.popPassword.isEmpty());
}

TEST_F(MailAccountsTest, PasswordsAreStoredEncryptedAndABlankBoxKeepsTheStoredOne)
{
    storeAccount(sampleAccount());
    const QByteArray bytes = test::readFile(dir.filePath("EMailCfg.cds"));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.contains("pop.example.com"));
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains(kSmtpPassword.toUtf8()));

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(shown.popPassword, kPopPassword);
    EXPECT_EQ(shown.smtpPassword, kSmtpPassword);
    EXPECT_EQ(shown.popAccount, "ann");
    EXPECT_EQ(accounts.table.field(LastUpdatedField).toString(), dateTimeText(clock.moment));

    shown.popPassword = QStringLiteral("   ");
    shown.smtpPassword.clear();
    shown.popAccount = QStringLiteral("ann2");
    ASSERT_TRUE(accounts.save(shown));
    EXPECT_EQ(active.popPassword, "   "); // the password in effect is what the box held
    EXPECT_TRUE(active.smtpPassword.isEmpty());
    ASSERT_TRUE(accounts.close());
    EXPECT_TRUE(accounts.open());
    shown = accounts.current(error);
    EXPECT_EQ(shown.popPassword, kPopPassword);
    EXPECT_EQ(shown.smtpPassword, kSmtpPassword);
    EXPECT_EQ(shown.popAccount, "ann2");
}

TEST_F(MailAccountsTest, NothingIsStoredWhenThePasswordCannotBeEncrypted)
{
    keys.failure = QStringLiteral("no keyring");
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    const Result<void> saved = accounts.save(sampleAccount());
    EXPECT_TRUE(saved.error().contains("no keyring")) << saved.error().toStdString();
    EXPECT_TRUE(accounts.close());
    EXPECT_FALSE(test::readFile(dir.filePath("EMailCfg.cds")).contains("pop.example.com"));
}

TEST_F(MailAccountsTest, MovingStoresChangedBoundBoxesButNotUserNames)
{
    AccountForm second = sampleAccount();
    second.accountName = "Work";
    storeAccount(sampleAccount());
    storeAccount(second);

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    ASSERT_EQ(shown.accountName, "Home");
    shown.popServer = "pop.changed.org";
    shown.popAccount = "typed but not saved";
    accounts.next(shown);
    EXPECT_EQ(accounts.current(error).accountName, "Work");
    accounts.prior(accounts.current(error));
    shown = accounts.current(error);
    EXPECT_EQ(shown.popServer, "pop.changed.org");
    EXPECT_EQ(shown.popAccount, "ann");
}

TEST_F(MailAccountsTest, SendCarriesTheStoredLoginsInPlain)
{
    storeAccount(sampleAccount());
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    shown.popServer = "pop.typed.org"; // a bound box goes as typed
    shown.popPassword = "typed";       // passwords and user names as last stored
    shown.smtpAccount = "typed";
    const Result<AccountForm> source = accounts.payloadSource(shown);
    ASSERT_TRUE(source) << source.error().toStdString();
    const QStringList lines = accountPayload(*source);
    EXPECT_EQ(lines[2], "pop.typed.org");
    EXPECT_EQ(lines[5], kPopPassword);
    EXPECT_EQ(lines[10], "ann-smtp");
    EXPECT_EQ(lines[11], kSmtpPassword);
}

TEST_F(MailAccountsTest, DeletingTheLastAccountStartsANewOne)
{
    storeAccount(sampleAccount());
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    accounts.deleteCurrent();
    QString error;
    EXPECT_TRUE(accounts.current(error).accountName.isEmpty());
    EXPECT_EQ(accounts.current(error).popPort, "110");
    ASSERT_TRUE(accounts.close());
    EXPECT_FALSE(test::readFile(dir.filePath("EMailCfg.cds")).contains("pop.example.com"));
}

TEST_F(MailAccountsTest, TheAccountListSelectsTheFirstNameAndAnUnknownNameChangesOnlyTheLogin)
{
    AccountList list(state, cipher, active, accountTable);
    EXPECT_EQ(list.load(), std::nullopt);
    EXPECT_TRUE(list.close());

    AccountForm work = sampleAccount();
    work.accountName = "Work";
    work.smtpType = "None";
    work.emailAddress = "ann@work.org";
    storeAccount(work);
    AccountForm home = sampleAccount();
    home.smtpPassword.clear();
    storeAccount(home);

    active.smtpPassword = "kept";
    EXPECT_EQ(list.load(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(active.popServer, "pop.example.com");
    EXPECT_EQ(active.popPort, 995);
    EXPECT_EQ(active.popPassword, kPopPassword);
    EXPECT_EQ(active.smtpPassword, "kept"); // Home stores no SMTP password
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(state.options.fromAddress, "ann@example.com");

    ASSERT_TRUE(list.selectAccount("Work"));
    EXPECT_EQ(active.authType, SmtpAuth::None);
    EXPECT_EQ(active.smtpPassword, kSmtpPassword);
    EXPECT_EQ(state.options.fromAddress, "ann@work.org");

    const ActiveMailAccount before = active;
    EXPECT_FALSE(list.selectAccount("work")); // names match exactly
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(active.popServer, before.popServer);
    EXPECT_EQ(active.smtpPassword, before.smtpPassword);
    EXPECT_EQ(active.smtpAccount, before.smtpAccount);
    EXPECT_EQ(state.options.fromAddress, "ann@work.org");
}

TEST_F(MailAccountsTest, TheChosenSecurityIsStoredAndAConsentToLogInInClearHoldsForOneAccount)
{
    AccountForm home = sampleAccount();
    home.popSecurity = "None";
    home.smtpSecurity = "SSL/TLS"; // on port 587: the choice, not the port, decides
    storeAccount(home);
    AccountForm work = sampleAccount();
    work.accountName = "Work";
    work.popSecurity = "STARTTLS";
    work.smtpSecurity = "None";
    storeAccount(work);

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    EXPECT_EQ(accounts.current(error).popSecurity, "None");
    EXPECT_EQ(accounts.current(error).smtpSecurity, "SSL/TLS");
    EXPECT_TRUE(accounts.close());

    AccountList list(state, cipher, active, accountTable);
    list.load();
    EXPECT_EQ(active.popSecurity, TransportSecurity::None);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
    EXPECT_FALSE(active.clearLoginConfirmed);
    list.confirmClearLogin();
    EXPECT_TRUE(active.clearLoginConfirmed);
    ASSERT_TRUE(list.selectAccount("Work"));
    EXPECT_EQ(active.popSecurity, TransportSecurity::StartTls);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::None);
    EXPECT_FALSE(active.clearLoginConfirmed);
    ASSERT_TRUE(list.selectAccount("Home"));
    EXPECT_TRUE(active.clearLoginConfirmed);
}

// A file written before the security choice existed holds twelve fields.
TEST_F(MailAccountsTest, AnOldFileReadsAsBeforeWithTheSecurityItsPortsImply)
{
    store::TableLayout oldLayout = store::layouts::emailCfg();
    oldLayout.fields.resize(LastUpdatedField + 1);
    oldLayout.fieldsOfOldFiles = 0;
    {
        store::Table old(oldLayout);
        EXPECT_TRUE(
            store::openTable(old, dir.filePath("EMailCfg.cds"), "AccountName", store::IndexWhen::Always));
        for (const auto& [name, popPort, smtpPort] :
             {std::tuple{"Home", 995, 465}, std::tuple{"Work", 41753, 587}}) {
            old.append();
            old.setField(AccountNameField, name);
            old.setField(PopServerField, "pop.example.com");
            old.setField(PopPortField, popPort);
            old.setField(SmtpPortField, smtpPort);
            old.setField(SmtpTypeField, "Simple Login");
            ASSERT_TRUE(old.post());
        }
        ASSERT_TRUE(old.close());
    }

    const auto expectAsBefore = [&] {
        AccountList list(state, cipher, active, accountTable);
        ASSERT_EQ(list.load(), (QStringList{"Home", "Work"})) << list.table.lastError().toStdString();
        EXPECT_EQ(active.popSecurity, TransportSecurity::ImplicitTls);
        EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
        ASSERT_TRUE(list.selectAccount("Work"));
        EXPECT_EQ(active.popPort, 41753); // the old file holds it as the 16-bit -23783
        EXPECT_EQ(active.popSecurity, TransportSecurity::StartTls);
        EXPECT_EQ(active.smtpSecurity, TransportSecurity::StartTls);
        EXPECT_TRUE(list.close());
    };
    expectAsBefore();

    // Moving over an old row changes nothing; a Save writes the file in the new layout.
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    EXPECT_EQ(shown.popSecurity, "SSL/TLS");
    accounts.next(shown);
    EXPECT_FALSE(accounts.table.isChanged());
    shown = accounts.current(error);
    shown.popPassword = kPopPassword;
    ASSERT_EQ(accounts.save(shown).error(), "");
    ASSERT_TRUE(accounts.close());
    EXPECT_TRUE(test::readFile(dir.filePath("EMailCfg.cds")).contains("SMTPSecurity"));
    expectAsBefore();
}

// The port fields hold 16 bits; every port must come back as it was typed.
TEST_F(MailAccountsTest, EveryPortComesBackAsTyped)
{
    for (const int port : {1, 25, 32767, 32768, 41753, 65535}) {
        const QString typed = QString::number(port);
        AccountForm form = sampleAccount();
        form.accountName = typed;
        form.popPort = typed;
        form.smtpPort = typed;
        storeAccount(form);

        MailAccounts accounts(state, clock, cipher, active, accountTable);
        EXPECT_TRUE(accounts.open());
        ASSERT_TRUE(accounts.table.locate("AccountName", {typed}));
        QString error;
        EXPECT_EQ(accounts.current(error).popPort, typed);
        EXPECT_EQ(accounts.current(error).smtpPort, typed);
        EXPECT_EQ(accountPayload(accounts.current(error))[3], typed);
        EXPECT_TRUE(accounts.close());
        AccountList list(state, cipher, active, accountTable);
        list.load();
        ASSERT_TRUE(list.selectAccount(typed));
        EXPECT_EQ(active.popPort, port);
        EXPECT_EQ(active.smtpPort, port);
        EXPECT_TRUE(list.close());
    }
}

} // namespace
