#pragma once

#include "base/Clock.h"
#include "base/SharedState.h"
#include "mail/MailTransport.h"
#include "store/Table.h"
#include "store/TableLayout.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::mail {

// The fields of EMailCfg.cds, in their stored order.
enum AccountField
{
    AccountNameField = 0,
    PopServerField = 1,
    PopPortField = 2,
    PopAccountField = 3,
    PopPasswordField = 4, // the encrypted form; never the password itself
    EmailAddressField = 5,
    SmtpServerField = 6,
    SmtpPortField = 7,
    SmtpTypeField = 8,
    SmtpAccountField = 9,
    SmtpPasswordField = 10, // the encrypted form
    LastUpdatedField = 11,
    // Appended later, empty in older files: the "Connection security" by name; empty means by the port.
    PopSecurityField = 12,
    SmtpSecurityField = 13
};

inline constexpr int kPlainPopPort = 110;
inline constexpr int kPlainSmtpPort = 25;
inline constexpr int kSecurePopPort = 995;
inline constexpr int kSecureSmtpPort = 465;

// A public page that lists the POP3 and SMTP servers of common mail providers.
inline constexpr char kServerListPage[] =
    "https://www.arclab.com/en/kb/email/list-of-smtp-and-pop3-servers-mailserver-list.html";

enum class SmtpAuth
{
    None = 0,
    SimpleLogin = 1
};
// The stored names of the SMTP authentication types, in the order the setup window offers them.
const QStringList& smtpAuthNames(); // "None", "Simple Login"

// The account in effect: the plain values sending and receiving use. Lives for the run, never stored.
struct ActiveMailAccount
{
    QString popServer;
    int popPort = 0;
    QString popAccount;
    QString popPassword;
    QString smtpServer;
    int smtpPort = 0;
    QString smtpAccount;
    QString smtpPassword;
    SmtpAuth authType = SmtpAuth::None;
    TransportSecurity popSecurity = TransportSecurity::StartTls;
    TransportSecurity smtpSecurity = TransportSecurity::StartTls;
    bool clearLoginConfirmed = false; // the user agreed to this account's password crossing unencrypted
};

// Whether connecting would send the account's password without encryption: POP3 always logs in, SMTP
// only with simple login.
bool sendsPasswordInClear(const ActiveMailAccount& account, MailProtocol protocol);
// What a connection that would do so, without the user's confirmation, is refused with.
inline constexpr char kClearLoginNotConfirmed[] = "The connection is not encrypted and sending the password "
                                                  "in clear was not confirmed, so it was not sent.";

// What the setup window's boxes hold for one account: ports as typed, passwords in plain.
struct AccountForm
{
    QString accountName;
    QString emailAddress;
    QString popServer;
    QString popPort;
    QString popAccount;
    QString popPassword;
    QString smtpServer;
    QString smtpPort;
    QString smtpType;
    QString smtpAccount;
    QString smtpPassword;
    // The names of transportSecurityNames(); none (a form made before there was a choice) means by the port.
    QString popSecurity = {};
    QString smtpSecurity = {};
};

// The boxes the setup window checks before OK accepts a page, in the order it checks them.
enum class AccountBox
{
    AccountName,
    PopServer,
    PopAccount,
    PopPassword,
    Email,
    SmtpServer,
    SmtpAccount,
    SmtpPassword
};
enum class AccountPage
{
    Pop,
    Smtp
};
// The first box of the active page that is blank; only that page is checked.
std::optional<AccountBox> firstBlankBox(const AccountForm& form, AccountPage page);

// The check box state a POP port implies: "110" clear, "995" set, anything else no change.
std::optional<bool> secureFromPort(const QString& popPort);
struct PortPair
{
    int pop;
    int smtp;
};
PortPair portsFor(bool secure); // 995/465 when secure, else 110/25

// The SMTP server to fill in when the POP server box is left: the POP name with its first lower-case
// "pop" made "smtp", only while the SMTP box is empty.
std::optional<QString> smtpServerFor(const QString& popServer, const QString& smtpServer);

// OK: the boxes become the account in effect; a port that is not a whole number gives the plain port.
void acceptForm(const AccountForm& form, ActiveMailAccount& active);

// The twelve lines that carry one account to another device: the marker "|##|", then the fields from
// AccountName to SMTPPassword, an empty line for an empty value or a port without one. The passwords go in
// plain: the stored form is sealed with this user's key on this device and could not be read elsewhere.
// The lines travel only inside the exchange's encrypted channel, and the receiver encrypts them again
// with its own key before storing.
QStringList accountPayload(const AccountForm& account);

// The setup window's view of EMailCfg.cds, in AccountName order; the current row is the one it shows.
// `table` is the program's one table object of that file, which the mail window and the reception of
// accounts from other devices use too.
class MailAccounts
{
public:
    MailAccounts(const SharedState& state, const Clock& clock, vault::PasswordCipher& cipher,
                 ActiveMailAccount& active, store::Table& table);

    // Opens EMailCfg.cds (empty when missing) at its first row; a table without rows starts a new one.
    store::OpenReport open();
    // Closes the table, writing the rows stored; changes not stored are dropped.
    Result<void> close();
    void addRow(); // POP port 110, SMTP port 25, "Simple Login"
    // The current row as the boxes show it, passwords decrypted; `error` says why one could not be.
    AccountForm current(QString& error);
    // Save: the two passwords become those in effect; non-blank ones are encrypted into the row (a blank
    // one keeps the stored password); the row takes the boxes and is stored and written at once.
    Result<void> save(const AccountForm& form);
    // Delete: removes the current row at once, or drops a row being started; written when the table
    // closes. A table left without rows starts a new one.
    void deleteCurrent();
    // Next and Prior: changed bound boxes (not user names nor passwords) are stored first.
    void next(const AccountForm& shown);
    void prior(const AccountForm& shown);
    // Stores the row being edited, stamped with the present moment.
    Result<void> post();
    // What Send carries: the shown boxes, with user names and passwords as last stored; it fails when a
    // stored password cannot be read.
    Result<AccountForm> payloadSource(const AccountForm& shown);

    store::Table& table;

private:
    void takeBoundBoxes(const AccountForm& form);
    void storeChangedBoxes(const AccountForm& shown);

    const SharedState& state_;
    const Clock& clock_;
    vault::PasswordCipher& cipher_;
    ActiveMailAccount& active_;
};

// The mail window's read-only view of EMailCfg.cds (the program's one table object of that file): its
// account list and the choice of the account in effect.
class AccountList
{
public:
    AccountList(SharedState& state, vault::PasswordCipher& cipher, ActiveMailAccount& active,
                store::Table& table);

    // The account names in name order, the first made the account in effect; nothing when the table holds
    // no row (the list keeps what it showed).
    std::optional<QStringList> load();
    // Makes the named account (exact name) the account in effect and its address the From address. An
    // unknown name changes only the authentication, which becomes simple login. False when not found.
    bool selectAccount(const QString& name);
    Result<void> close() { return table.close(); }
    // The user agreed that the selected account's password may cross the network unencrypted; asked once
    // per account and run.
    void confirmClearLogin();
    // Why a stored password could not be read by the last selection; empty when all went well.
    const QString& lastError() const { return lastError_; }

    store::Table& table;

private:
    void revealInto(AccountField field, QString& password);

    SharedState& state_;
    vault::PasswordCipher& cipher_;
    ActiveMailAccount& active_;
    QString lastError_;
    QString selected_;                  // the account in effect, when it came from the table
    std::set<QString> clearLoginNames_; // accounts whose password the user let go out unencrypted
};

} // namespace orvane::mail
