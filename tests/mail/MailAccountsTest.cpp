/*
 * Tests the mail account rules and their storage. The first tests call the plain helpers directly:
 * how a port maps to transport security, when a login goes out unencrypted, how the SMTP server is
 * filled in, which box on a page is blank, how a form is accepted, and the twelve payload lines.
 * The fixture then gives MailAccounts, the editor, and AccountList, the picker, one shared table
 * object, a temporary state directory, a fake clock and an in-memory key store behind the password
 * cipher. Each test writes accounts through one MailAccounts and closes it before a fresh
 * MailAccounts or AccountList reopens the same table and reads them back. The raw file bytes are
 * checked for plain server names and for the absence of passwords.
 */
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

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::mail;

namespace {

// Holds spaces, double quotes and single quotes so the payload and storage checks show such
// characters come back unchanged; its "secret" part is what the raw file bytes must never contain.
const QString kPopPassword = QStringLiteral("pop \"secret\" 'one'");
// Differs from the POP password, so a test can tell which stored password came back in which
// place.
const QString kSmtpPassword = QStringLiteral("smtp-secret-two");

// Aggregate-initialised in AccountForm's member order; the two trailing members are left empty, so
// nothing in them overrides what the ports imply.
AccountForm sampleAccount()
{
    return {u"Home"_s,
            u"ann@example.com"_s,
            u"pop.example.com"_s,
            u"995"_s,
            u"ann"_s,
            kPopPassword,
            u"smtp.example.com"_s,
            u"587"_s,
            u"Simple Login"_s,
            u"ann-smtp"_s,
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
    // Implicit TLS is tied to the port and the protocol together: 995 only for POP3 and 465 only
    // for SMTP, so POP3 on 465 and SMTP on 995 fall back to STARTTLS. Every other port, 0
    // included, also gives STARTTLS, so no port ever yields None.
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
    // Every enumerator must survive the round trip from enumerator to display name and back.
    for (const TransportSecurity security :
         {TransportSecurity::ImplicitTls, TransportSecurity::StartTls, TransportSecurity::None})
        EXPECT_EQ(transportSecurityNamed(transportSecurityName(security)), security);
    // This order is the order the setup window's security lists show, so the last entry is "None".
    EXPECT_EQ(transportSecurityNames(), (QStringList{u"SSL/TLS"_s, u"STARTTLS"_s, u"None"_s}));
    // Name lookup is case-sensitive, and an empty name matches nothing.
    EXPECT_EQ(transportSecurityNamed(u"none"_s), std::nullopt);
    EXPECT_EQ(transportSecurityNamed(u""_s), std::nullopt);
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
    // Only a None transport leaks a password. In the fourth case SMTP runs over None, but with
    // SmtpAuth::None no password is sent, so only POP counts as in the clear.
    const std::vector<Case> cases{
        {TransportSecurity::ImplicitTls, TransportSecurity::ImplicitTls, SmtpAuth::SimpleLogin, false, false},
        {TransportSecurity::StartTls, TransportSecurity::StartTls, SmtpAuth::SimpleLogin, false, false},
        {TransportSecurity::None, TransportSecurity::None, SmtpAuth::SimpleLogin, true, true},
        {TransportSecurity::None, TransportSecurity::None, SmtpAuth::None, true, false},
        {TransportSecurity::StartTls, TransportSecurity::None, SmtpAuth::SimpleLogin, false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A default-built account; only the two securities and the auth type are set, since those
        // are all the check reads.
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
    // Only the exact texts "110" and "995" decide the box; " 995" shows the text is not trimmed,
    // and the SMTP port 465 does not count.
    EXPECT_EQ(secureFromPort(u"110"_s), false);
    EXPECT_EQ(secureFromPort(u"995"_s), true);
    for (const char* other : {"", "25", "465", " 995", "abc"})
        EXPECT_EQ(secureFromPort(QString::fromLatin1(other)), std::nullopt) << other;
    // The box's two states set both ports as a pair: 995 with 465 when checked, 110 with 25 when
    // not.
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
    // The first "pop" is replaced by "smtp" wherever it occurs ("mypop1" becomes "mysmtp1"), but
    // only when it is lower case and the SMTP box is empty. A name without "pop", or an empty one,
    // gives nothing.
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
    // Sets one box, chosen by pointer to member, to two spaces on an otherwise full form, which
    // shows that whitespace alone counts as blank.
    const auto without = [](QString AccountForm::*box) {
        AccountForm form = sampleAccount();
        form.*box = QStringLiteral("  ");
        return form;
    };
    // An empty form on the POP page reports AccountName ahead of the POP boxes. On the SMTP page
    // it reports SmtpServer, and neither a blank name there nor a blank SMTP server on the POP
    // page is reported at all.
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
    // Text that is no number and an empty port both give the plain ports, 110 for POP and 25 for
    // SMTP; the smtpType text "None" maps to SmtpAuth::None.
    AccountForm form = sampleAccount();
    form.popPort = u"pop"_s;
    form.smtpPort = u""_s;
    form.smtpType = u"None"_s;
    ActiveMailAccount active;
    acceptForm(form, active);
    EXPECT_EQ(active.popServer, u"pop.example.com"_s);
    EXPECT_EQ(active.popPort, 110);
    EXPECT_EQ(active.smtpPort, 25);
    EXPECT_EQ(active.popPassword, kPopPassword);
    EXPECT_EQ(active.smtpAccount, u"ann-smtp"_s);
    EXPECT_EQ(active.authType, SmtpAuth::None);
    // Accepting a second form into the same object overwrites every value that the first form set.
    acceptForm(sampleAccount(), active);
    EXPECT_EQ(active.popPort, 995);
    EXPECT_EQ(active.smtpPort, 587);
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(active.popSecurity, TransportSecurity::ImplicitTls); // by the port: no choice was shown
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::StartTls);

    // Explicit security boxes win over the ports: POP on 995 becomes None, and SMTP on 587 becomes
    // implicit TLS.
    form = sampleAccount();
    form.popSecurity = u"None"_s;
    form.smtpSecurity = u"SSL/TLS"_s;
    // Set beforehand so that the test can see acceptForm clear it.
    active.clearLoginConfirmed = true;
    acceptForm(form, active);
    EXPECT_EQ(active.popSecurity, TransportSecurity::None);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
    EXPECT_FALSE(active.clearLoginConfirmed); // the boxes are no account the user confirmed
}

TEST(MailAccountRulesTest, ThePayloadHasTwelveLinesWithEmptyLinesForMissingValues)
{
    // The first line is a fixed marker. The email address comes after the POP password here, not
    // in the form's order.
    EXPECT_EQ(accountPayload(sampleAccount()),
              (QStringList{u"|##|"_s, u"Home"_s, u"pop.example.com"_s, u"995"_s, u"ann"_s, kPopPassword,
                           u"ann@example.com"_s, u"smtp.example.com"_s, u"587"_s, u"Simple Login"_s,
                           u"ann-smtp"_s, kSmtpPassword}));
    // An empty password, an empty port and a port that is no number all give empty lines (indexes
    // 3, 8 and 11). Unlike acceptForm, the payload does not replace a bad port with the plain
    // port.
    AccountForm sparse = sampleAccount();
    sparse.smtpPassword.clear();
    sparse.popPort.clear();
    sparse.smtpPort = u"not a port"_s;
    const QStringList lines = accountPayload(sparse);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[3], u""_s);
    EXPECT_EQ(lines[8], u""_s);
    EXPECT_EQ(lines[11], u""_s);
}

class MailAccountsTest : public ::testing::Test
{
protected:
    // Points the shared state at the temporary directory, which is where EMailCfg.cds is then
    // written and read back.
    void SetUp() override { app::prepareState(state, dir.path(), PathStyle::linuxStyle(), dir.path()); }

    // Stores `form` as a new account through a fresh copy of the table, as the setup window's Save does.
    void storeAccount(const AccountForm& form)
    {
        // Each call builds its own MailAccounts on the fixture's one table, so the table must be
        // closed again before another object opens it.
        MailAccounts accounts(state, clock, cipher, active, accountTable);
        EXPECT_TRUE(accounts.open());
        QString error;
        // A named current row means accounts already exist, so a new row is added to keep the save
        // from overwriting it; on an empty table the current row is already the blank new account.
        if (!accounts.current(error).accountName.isEmpty())
            accounts.addRow();
        // An empty error text means the save succeeded.
        ASSERT_EQ(accounts.save(form).error(), u""_s);
        ASSERT_TRUE(accounts.close());
    }

    QTemporaryDir dir;
    SharedState state;
    test::FakeClock clock;
    test::MemoryKeyStore keys;
    // Declared after keys, so keys is constructed first and is alive when the cipher is built from
    // it.
    vault::PasswordCipher cipher{keys};
    ActiveMailAccount active;
    // Shared by every MailAccounts and AccountList in a test, as in the program.
    store::Table accountTable{store::layouts::emailCfg()}; // the program's one object of EMailCfg.cds
};

TEST_F(MailAccountsTest, ANewAccountStartsWithThePlainPortsAndSimpleLogin)
{
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    // On an empty table the shown form is a blank account with the plain ports, Simple Login and
    // STARTTLS on both sides.
    const AccountForm shown = accounts.current(error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(shown.popPort, u"110"_s);
    EXPECT_EQ(shown.smtpPort, u"25"_s);
    EXPECT_EQ(shown.smtpType, u"Simple Login"_s);
    EXPECT_EQ(shown.popSecurity, u"STARTTLS"_s);
    EXPECT_EQ(shown.smtpSecurity, u"STARTTLS"_s);
    EXPECT_TRUE(shown.accountName.isEmpty());
    EXPECT_TRUE(shown.popPassword.isEmpty());
}

TEST_F(MailAccountsTest, PasswordsAreStoredEncryptedAndABlankBoxKeepsTheStoredOne)
{
    storeAccount(sampleAccount());
    // Read after storeAccount has closed the table, so the file holds the saved row.
    const QByteArray bytes = test::readFile(dir.filePath(u"EMailCfg.cds"_s));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.contains("pop.example.com"));
    // Checks the substring shared with the POP password, so the POP password never appears in
    // plain text in any form.
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_FALSE(bytes.contains(kSmtpPassword.toUtf8()));

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(shown.popPassword, kPopPassword);
    EXPECT_EQ(shown.smtpPassword, kSmtpPassword);
    EXPECT_EQ(shown.popAccount, u"ann"_s);
    // Save stamps the row with the fake clock's moment, written as text by dateTimeText.
    EXPECT_EQ(accounts.table.field(LastUpdatedField).toString(), dateTimeText(clock.moment));

    // A whitespace-only POP password and an empty SMTP password both count as blank: the stored
    // passwords stay, while the new user name is saved.
    shown.popPassword = QStringLiteral("   ");
    shown.smtpPassword.clear();
    shown.popAccount = QStringLiteral("ann2");
    ASSERT_TRUE(accounts.save(shown));
    // The account in use takes the box text as it stands, spaces and all, even though storage
    // keeps the old password.
    EXPECT_EQ(active.popPassword, u"   "_s); // the password in effect is what the box held
    EXPECT_TRUE(active.smtpPassword.isEmpty());
    ASSERT_TRUE(accounts.close());
    EXPECT_TRUE(accounts.open());
    shown = accounts.current(error);
    EXPECT_EQ(shown.popPassword, kPopPassword);
    EXPECT_EQ(shown.smtpPassword, kSmtpPassword);
    EXPECT_EQ(shown.popAccount, u"ann2"_s);
}

TEST_F(MailAccountsTest, NothingIsStoredWhenThePasswordCannotBeEncrypted)
{
    // Makes the key store fail, so encrypting the password fails with this message.
    keys.failure = QStringLiteral("no keyring");
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    // Save passes the key store's failure text back in its error.
    const Result<void> saved = accounts.save(sampleAccount());
    EXPECT_TRUE(saved.error().contains(u"no keyring"_s)) << saved.error().toStdString();
    // Closing still succeeds, yet the file has no server name, so the row was never posted.
    EXPECT_TRUE(accounts.close());
    EXPECT_FALSE(test::readFile(dir.filePath(u"EMailCfg.cds"_s)).contains("pop.example.com"));
}

TEST_F(MailAccountsTest, MovingStoresChangedBoundBoxesButNotUserNames)
{
    AccountForm second = sampleAccount();
    second.accountName = u"Work"_s;
    storeAccount(sampleAccount());
    // Stored after Home, so moving forward from Home reaches Work.
    storeAccount(second);

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    ASSERT_EQ(shown.accountName, u"Home"_s);
    // A bound box and a user-name box are both changed before moving away.
    shown.popServer = u"pop.changed.org"_s;
    shown.popAccount = u"typed but not saved"_s;
    // Moving writes the changed bound box (the POP server) but drops the typed user name, as the
    // values read back after prior show.
    accounts.next(shown);
    EXPECT_EQ(accounts.current(error).accountName, u"Work"_s);
    accounts.prior(accounts.current(error));
    shown = accounts.current(error);
    EXPECT_EQ(shown.popServer, u"pop.changed.org"_s);
    EXPECT_EQ(shown.popAccount, u"ann"_s);
}

TEST_F(MailAccountsTest, SendCarriesTheStoredLoginsInPlain)
{
    storeAccount(sampleAccount());
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    AccountForm shown = accounts.current(error);
    shown.popServer = u"pop.typed.org"_s; // a bound box goes as typed
    shown.popPassword = u"typed"_s;       // passwords and user names as last stored
    shown.smtpAccount = u"typed"_s;
    // Builds the source for the payload: bound boxes as typed, and passwords and user names as
    // last stored.
    const Result<AccountForm> source = accounts.payloadSource(shown);
    ASSERT_TRUE(source) << source.error().toStdString();
    // Payload indexes: 2 is the POP server, 5 the POP password, 10 the SMTP account and 11 the
    // SMTP password.
    const QStringList lines = accountPayload(*source);
    EXPECT_EQ(lines[2], u"pop.typed.org"_s);
    EXPECT_EQ(lines[5], kPopPassword);
    EXPECT_EQ(lines[10], u"ann-smtp"_s);
    EXPECT_EQ(lines[11], kSmtpPassword);
}

TEST_F(MailAccountsTest, DeletingTheLastAccountStartsANewOne)
{
    storeAccount(sampleAccount());
    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    // Deleting the only row leaves a blank new account with the plain ports, and the row is gone
    // from the file after close.
    accounts.deleteCurrent();
    QString error;
    EXPECT_TRUE(accounts.current(error).accountName.isEmpty());
    EXPECT_EQ(accounts.current(error).popPort, u"110"_s);
    ASSERT_TRUE(accounts.close());
    EXPECT_FALSE(test::readFile(dir.filePath(u"EMailCfg.cds"_s)).contains("pop.example.com"));
}

TEST_F(MailAccountsTest, TheAccountListSelectsTheFirstNameAndAnUnknownNameChangesOnlyTheLogin)
{
    AccountList list(state, cipher, active, accountTable);
    // On an empty table load gives no list.
    EXPECT_EQ(list.load(), std::nullopt);
    EXPECT_TRUE(list.close());

    AccountForm work = sampleAccount();
    work.accountName = u"Work"_s;
    work.smtpType = u"None"_s;
    work.emailAddress = u"ann@work.org"_s;
    // Work is stored before Home, yet load lists Home first, so the names come back sorted rather
    // than in storing order.
    storeAccount(work);
    AccountForm home = sampleAccount();
    home.smtpPassword.clear();
    storeAccount(home);

    // Preset to show that an account with no stored SMTP password leaves the one in use untouched.
    active.smtpPassword = u"kept"_s;
    // Load selects the first name, Home, filling the account in use and the from-address option.
    EXPECT_EQ(list.load(), (QStringList{u"Home"_s, u"Work"_s}));
    EXPECT_EQ(active.popServer, u"pop.example.com"_s);
    EXPECT_EQ(active.popPort, 995);
    EXPECT_EQ(active.popPassword, kPopPassword);
    EXPECT_EQ(active.smtpPassword, u"kept"_s); // Home stores no SMTP password
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(state.options.fromAddress, u"ann@example.com"_s);

    ASSERT_TRUE(list.selectAccount(u"Work"_s));
    EXPECT_EQ(active.authType, SmtpAuth::None);
    EXPECT_EQ(active.smtpPassword, kSmtpPassword);
    EXPECT_EQ(state.options.fromAddress, u"ann@work.org"_s);

    // A snapshot, so the test can show which values an unknown name leaves alone.
    const ActiveMailAccount before = active;
    // A name differing only in case is unknown: the call returns false and resets the auth type to
    // Simple Login, but leaves the servers, logins and from-address as they were.
    EXPECT_FALSE(list.selectAccount(u"work"_s)); // names match exactly
    EXPECT_EQ(active.authType, SmtpAuth::SimpleLogin);
    EXPECT_EQ(active.popServer, before.popServer);
    EXPECT_EQ(active.smtpPassword, before.smtpPassword);
    EXPECT_EQ(active.smtpAccount, before.smtpAccount);
    EXPECT_EQ(state.options.fromAddress, u"ann@work.org"_s);
}

TEST_F(MailAccountsTest, TheChosenSecurityIsStoredAndAConsentToLogInInClearHoldsForOneAccount)
{
    AccountForm home = sampleAccount();
    home.popSecurity = u"None"_s;
    // Port 587 implies STARTTLS, so storing implicit TLS here shows the stored choice, not the
    // port, is read back.
    home.smtpSecurity = u"SSL/TLS"_s; // on port 587: the choice, not the port, decides
    storeAccount(home);
    AccountForm work = sampleAccount();
    work.accountName = u"Work"_s;
    work.popSecurity = u"STARTTLS"_s;
    work.smtpSecurity = u"None"_s;
    storeAccount(work);

    MailAccounts accounts(state, clock, cipher, active, accountTable);
    EXPECT_TRUE(accounts.open());
    QString error;
    EXPECT_EQ(accounts.current(error).popSecurity, u"None"_s);
    EXPECT_EQ(accounts.current(error).smtpSecurity, u"SSL/TLS"_s);
    EXPECT_TRUE(accounts.close());

    AccountList list(state, cipher, active, accountTable);
    list.load();
    EXPECT_EQ(active.popSecurity, TransportSecurity::None);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
    EXPECT_FALSE(active.clearLoginConfirmed);
    // The consent belongs to the selected account: switching to Work clears it, and switching back
    // to Home brings it back.
    list.confirmClearLogin();
    EXPECT_TRUE(active.clearLoginConfirmed);
    ASSERT_TRUE(list.selectAccount(u"Work"_s));
    EXPECT_EQ(active.popSecurity, TransportSecurity::StartTls);
    EXPECT_EQ(active.smtpSecurity, TransportSecurity::None);
    EXPECT_FALSE(active.clearLoginConfirmed);
    ASSERT_TRUE(list.selectAccount(u"Home"_s));
    EXPECT_TRUE(active.clearLoginConfirmed);
}

// A file written before the security choice existed holds twelve fields.
TEST_F(MailAccountsTest, AnOldFileReadsAsBeforeWithTheSecurityItsPortsImply)
{
    // The current layout cut down to the fields up to LastUpdatedField, so the file is written
    // without the security fields.
    store::TableLayout oldLayout = store::layouts::emailCfg();
    oldLayout.fields.resize(LastUpdatedField + 1);
    oldLayout.fieldsOfOldFiles = 0;
    {
        store::Table old(oldLayout);
        EXPECT_TRUE(store::openTable(old, dir.filePath(u"EMailCfg.cds"_s), u"AccountName"_s,
                                     store::IndexWhen::Always));
        // Home uses 995 and 465, both implicit TLS; Work uses 41753 and 587, both STARTTLS, and
        // 41753 lies above the signed 16-bit range.
        for (const auto& [name, popPort, smtpPort] :
             {std::tuple{u"Home"_s, 995, 465}, std::tuple{u"Work"_s, 41753, 587}}) {
            old.append();
            old.setField(AccountNameField, name);
            old.setField(PopServerField, u"pop.example.com"_s);
            old.setField(PopPortField, popPort);
            old.setField(SmtpPortField, smtpPort);
            old.setField(SmtpTypeField, u"Simple Login"_s);
            ASSERT_TRUE(old.post());
        }
        ASSERT_TRUE(old.close());
    }

    // Run once on the old file and again after the file has been saved in the new layout, so both
    // layouts must read back alike.
    const auto expectAsBefore = [&] {
        AccountList list(state, cipher, active, accountTable);
        // On failure, prints the table's last error to show why the old file was not read.
        ASSERT_EQ(list.load(), (QStringList{u"Home"_s, u"Work"_s})) << list.table.lastError().toStdString();
        EXPECT_EQ(active.popSecurity, TransportSecurity::ImplicitTls);
        EXPECT_EQ(active.smtpSecurity, TransportSecurity::ImplicitTls);
        ASSERT_TRUE(list.selectAccount(u"Work"_s));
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
    // The old row has no stored security, so the box shows what its port 995 implies.
    EXPECT_EQ(shown.popSecurity, u"SSL/TLS"_s);
    accounts.next(shown);
    // Merely moving off an old row marks nothing as changed, so moving alone does not rewrite the
    // file.
    EXPECT_FALSE(accounts.table.isChanged());
    shown = accounts.current(error);
    // The old rows hold no passwords; one is typed before Save.
    shown.popPassword = kPopPassword;
    ASSERT_EQ(accounts.save(shown).error(), u""_s);
    ASSERT_TRUE(accounts.close());
    // The new field name in the file shows it was rewritten in the new layout.
    EXPECT_TRUE(test::readFile(dir.filePath(u"EMailCfg.cds"_s)).contains("SMTPSecurity"));
    expectAsBefore();
}

// The port fields hold 16 bits; every port must come back as it was typed.
TEST_F(MailAccountsTest, EveryPortComesBackAsTyped)
{
    // 32767 is the largest signed 16-bit value, 32768 the first one that wraps, and 65535 the
    // largest port.
    for (const int port : {1, 25, 32767, 32768, 41753, 65535}) {
        const QString typed = QString::number(port);
        AccountForm form = sampleAccount();
        // Using the port text as the account name gives each pass its own row, which is then
        // located by that name.
        form.accountName = typed;
        form.popPort = typed;
        form.smtpPort = typed;
        storeAccount(form);

        MailAccounts accounts(state, clock, cipher, active, accountTable);
        EXPECT_TRUE(accounts.open());
        ASSERT_TRUE(accounts.table.locate(u"AccountName"_s, {typed}));
        QString error;
        EXPECT_EQ(accounts.current(error).popPort, typed);
        EXPECT_EQ(accounts.current(error).smtpPort, typed);
        // Index 3 of the payload is the POP port, which must keep the typed text even when it
        // wraps in storage.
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
