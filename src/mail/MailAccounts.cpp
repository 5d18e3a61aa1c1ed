/*
 * Connects the account table EMailCfg.cds, the setup window's AccountForm and the
 * ActiveMailAccount that sending and receiving use. The free functions carry the form rules: port
 * text to a stored small integer and back, security defaulted from the port, blank-box checks, and
 * the payload for another device. MailAccounts edits rows in AccountName order; it encrypts
 * passwords on save and, on moving between rows, stores only the bound boxes that changed.
 * AccountList reads the same table object and copies the selected row, passwords decrypted, into
 * the shared ActiveMailAccount. Both hold a reference to one Table, so they share its current row
 * and editing state.
 */
#include "mail/MailAccounts.h"

#include "base/Text.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"

#include <array>
#include <utility>

namespace orvane::mail {

namespace {

constexpr int kHighestPort = 65535;

const QString& accountOrder()
{
    // The string is built once, on first use; it serves both as the index order and as the field
    // locate searches.
    static const QString order = QStringLiteral("AccountName");
    return order;
}

// A port box's text as the stored small integer; no value when it is not a port number.
QVariant portValue(const QString& text)
{
    bool number = false;
    const int port = trimmedText(text).toInt(&number);
    // The text is trimmed first. "", "abc", "0" and "70000" give a null value, stored as an empty
    // field, while " 995 " gives 995.
    return number && port > 0 && port <= kHighestPort ? QVariant(port) : QVariant();
}

// The field is a 16-bit small integer; ports above 32767 come back negative and are read unsigned.
int storedPort(const QVariant& stored)
{
    // For example, 40000 is stored as -25536, and the cast to quint16 turns it back into 40000. A
    // null field reads as 0.
    return stored.isNull() ? 0 : int(quint16(stored.toInt()));
}

QString portText(const QVariant& stored)
{
    // A null field shows as an empty box instead of "0".
    return stored.isNull() ? QString() : QString::number(storedPort(stored));
}

int portOr(const QString& text, int fallback)
{
    bool number = false;
    // Unlike portValue, there is no range check: "0" or "70000" is kept as typed, and only a
    // non-number falls back.
    const int port = trimmedText(text).toInt(&number);
    return number ? port : fallback;
}

// The stored choice, or for a row stored before there was one, the security its port implies.
TransportSecurity storedSecurity(const store::Table& table, AccountField securityField,
                                 AccountField portField)
{
    // Any security field other than PopSecurityField is read as SMTP.
    const MailProtocol protocol = securityField == PopSecurityField ? MailProtocol::Pop3 : MailProtocol::Smtp;
    // An empty name, as in a row stored before the choice existed, or an unknown one falls back to
    // what the stored port implies.
    return transportSecurityNamed(table.field(securityField).toString())
        .value_or(securityFor(protocol, storedPort(table.field(portField))));
}

// A box's choice; one without a known name takes what the typed port implies.
TransportSecurity chosenSecurity(const QString& name, MailProtocol protocol, int port)
{
    return transportSecurityNamed(name).value_or(securityFor(protocol, port));
}

// "None" turns authentication off; every other type, a missing one too, is simple login.
SmtpAuth authFor(const QString& typeName)
{
    // The comparison is exact and case-sensitive, so "none" and "" both give simple login.
    return typeName == smtpAuthNames().first() ? SmtpAuth::None : SmtpAuth::SimpleLogin;
}

} // namespace

const QStringList& smtpAuthNames()
{
    static const QStringList names{QStringLiteral("None"), QStringLiteral("Simple Login")};
    return names;
}

bool sendsPasswordInClear(const ActiveMailAccount& account, MailProtocol protocol)
{
    // POP3 always sends the password, so only its transport matters. SMTP sends the password only
    // with simple login.
    if (protocol == MailProtocol::Pop3)
        return account.popSecurity == TransportSecurity::None;
    return account.smtpSecurity == TransportSecurity::None && account.authType == SmtpAuth::SimpleLogin;
}

std::optional<AccountBox> firstBlankBox(const AccountForm& form, AccountPage page)
{
    using Check = std::pair<AccountBox, const QString*>;
    // The array order is the order in which boxes are checked. The pointers refer into `form` and
    // are used only during this call.
    const std::array<Check, 5> popPage{{{AccountBox::AccountName, &form.accountName},
                                        {AccountBox::PopServer, &form.popServer},
                                        {AccountBox::PopAccount, &form.popAccount},
                                        {AccountBox::PopPassword, &form.popPassword},
                                        {AccountBox::Email, &form.emailAddress}}};
    const std::array<Check, 3> smtpPage{{{AccountBox::SmtpServer, &form.smtpServer},
                                         {AccountBox::SmtpAccount, &form.smtpAccount},
                                         {AccountBox::SmtpPassword, &form.smtpPassword}}};
    const auto first = [](const auto& checks) -> std::optional<AccountBox> {
        for (const auto& [box, text] : checks) {
            // A box holding only spaces counts as blank.
            if (trimmedText(*text).isEmpty())
                return box;
        }
        return std::nullopt;
    };
    return page == AccountPage::Pop ? first(popPage) : first(smtpPage);
}

std::optional<bool> secureFromPort(const QString& popPort)
{
    // The comparison is exact, without trimming: " 110" gives no change.
    if (popPort == QString::number(kPlainPopPort))
        return false;
    if (popPort == QString::number(kSecurePopPort))
        return true;
    return std::nullopt;
}

PortPair portsFor(bool secure)
{
    return secure ? PortPair{kSecurePopPort, kSecureSmtpPort} : PortPair{kPlainPopPort, kPlainSmtpPort};
}

std::optional<QString> smtpServerFor(const QString& popServer, const QString& smtpServer)
{
    // The search is case-sensitive and replaces only the first "pop": "pop.example.com" gives
    // "smtp.example.com", while "mail.example.com" and "POP.example.com" give nothing. Text
    // already in the SMTP box also gives nothing.
    const qsizetype at = popServer.indexOf(QLatin1String("pop"));
    if (!smtpServer.isEmpty() || at < 0)
        return std::nullopt;
    return QString(popServer).replace(at, 3, QStringLiteral("smtp"));
}

void acceptForm(const AccountForm& form, ActiveMailAccount& active)
{
    active.popServer = form.popServer;
    // The ports are set before the security below, so a security without a known name follows the
    // port as typed.
    active.popPort = portOr(form.popPort, kPlainPopPort);
    active.popAccount = form.popAccount;
    active.popPassword = form.popPassword;
    active.smtpServer = form.smtpServer;
    active.smtpPort = portOr(form.smtpPort, kPlainSmtpPort);
    active.smtpAccount = form.smtpAccount;
    active.smtpPassword = form.smtpPassword;
    active.authType = authFor(form.smtpType);
    active.popSecurity = chosenSecurity(form.popSecurity, MailProtocol::Pop3, active.popPort);
    active.smtpSecurity = chosenSecurity(form.smtpSecurity, MailProtocol::Smtp, active.smtpPort);
    // The confirmation is cleared on every accept, because the server or its security may have
    // changed.
    active.clearLoginConfirmed = false;
}

QStringList accountPayload(const AccountForm& account)
{
    // The ports pass through portValue and then portText, so " 995 " travels as "995", and "0" or
    // "abc" as an empty line.
    return {QStringLiteral("|##|"),
            account.accountName,
            account.popServer,
            portText(portValue(account.popPort)),
            account.popAccount,
            account.popPassword,
            account.emailAddress,
            account.smtpServer,
            portText(portValue(account.smtpPort)),
            account.smtpType,
            account.smtpAccount,
            account.smtpPassword};
}

MailAccounts::MailAccounts(const SharedState& state, const Clock& clock, vault::PasswordCipher& cipher,
                           ActiveMailAccount& active, store::Table& table)
    : table(table), state_(state), clock_(clock), cipher_(cipher), active_(active)
{
}

store::OpenReport MailAccounts::open()
{
    // Cancel first drops any unstored edit left on the shared table before it is reopened.
    table.cancel();
    const store::OpenReport report = store::openTable(
        table, store::tablePath(state_.folders.workingFolder, state_.separator, table.layout()),
        accountOrder(), store::IndexWhen::Always);
    // A table without rows gets a new, unstored row, so the window always has a row to show.
    if (table.recordCount() == 0)
        addRow();
    return report;
}

Result<void> MailAccounts::close()
{
    table.cancel();
    return table.close();
}

void MailAccounts::addRow()
{
    // A row being started is dropped before a new one is appended. The defaults below take their
    // security from the plain ports.
    table.cancel();
    table.append();
    table.setField(PopPortField, kPlainPopPort);
    table.setField(SmtpPortField, kPlainSmtpPort);
    table.setField(SmtpTypeField, smtpAuthNames().last());
    table.setField(PopSecurityField, transportSecurityName(securityFor(MailProtocol::Pop3, kPlainPopPort)));
    table.setField(SmtpSecurityField, transportSecurityName(securityFor(MailProtocol::Smtp, kPlainSmtpPort)));
}

AccountForm MailAccounts::current(QString& error)
{
    // Each failing decryption overwrites `error`, so when both fail it holds the SMTP one. A
    // password that cannot be read shows as empty.
    const auto text = [this](AccountField field) { return table.field(field).toString(); };
    const auto reveal = [&](AccountField field) {
        const Result<QString> revealed = cipher_.decryptPassword(text(field));
        if (!revealed)
            error = revealed.error();
        return revealed ? *revealed : QString();
    };
    // The values must follow the declaration order of AccountForm's members, since this is
    // aggregate initialisation.
    return {text(AccountNameField),
            text(EmailAddressField),
            text(PopServerField),
            portText(table.field(PopPortField)),
            text(PopAccountField),
            reveal(PopPasswordField),
            text(SmtpServerField),
            portText(table.field(SmtpPortField)),
            text(SmtpTypeField),
            text(SmtpAccountField),
            reveal(SmtpPasswordField),
            transportSecurityName(storedSecurity(table, PopSecurityField, PopPortField)),
            transportSecurityName(storedSecurity(table, SmtpSecurityField, SmtpPortField))};
}

Result<void> MailAccounts::save(const AccountForm& form)
{
    // The passwords in effect change before encryption, so they take the typed passwords even when
    // the save then fails.
    active_.popPassword = form.popPassword;
    active_.smtpPassword = form.smtpPassword;
    // Both are encrypted before anything changes, so a failure leaves the row as it was.
    std::array<std::pair<AccountField, QString>, 2> passwords{
        {{PopPasswordField, form.popPassword}, {SmtpPasswordField, form.smtpPassword}}};
    for (auto& [field, password] : passwords) {
        // A blank password stays plain in the array and is skipped when writing, so the stored one
        // is kept.
        if (trimmedText(password).isEmpty())
            continue;
        const Result<QString> sealed = cipher_.encryptPassword(password);
        if (!sealed)
            return Failure{QStringLiteral("The account was not saved: ") + sealed.error()};
        // From here the array holds the sealed text that goes into the row.
        password = *sealed;
    }
    // When the current row is not being edited, editing starts; if that cannot start, nothing is
    // written.
    if (!table.isEditing() && !table.edit())
        return Failure{QStringLiteral("There is no account to save.")};
    takeBoundBoxes(form);
    // User names are not among the bound boxes, so only save writes them.
    table.setField(PopAccountField, form.popAccount);
    table.setField(SmtpAccountField, form.smtpAccount);
    for (const auto& [field, stored] : passwords) {
        if (!trimmedText(stored).isEmpty())
            table.setField(field, stored);
    }
    // post stamps LastUpdated; a failure returns before the file is written, leaving the row being
    // edited.
    if (Result<void> posted = post(); !posted)
        return posted;
    return table.writeToFile();
}

void MailAccounts::deleteCurrent()
{
    // Outside save and post the only row being edited is one being started.
    if (table.isEditing())
        table.cancel();
    else
        table.remove();
    // Removing the last row leaves an empty table, which gets a new row just as open does.
    if (table.recordCount() == 0)
        addRow();
}

void MailAccounts::next(const AccountForm& shown)
{
    // Storing before the move keeps this row's edits on this row.
    storeChangedBoxes(shown);
    table.next();
}

void MailAccounts::prior(const AccountForm& shown)
{
    storeChangedBoxes(shown);
    table.prior();
}

Result<void> MailAccounts::post()
{
    // The time comes from the injected clock; when the table refuses the post, its own error text
    // is returned.
    table.setField(LastUpdatedField, dateTimeText(clock_.now()));
    if (table.post())
        return {};
    return Failure{table.lastError()};
}

Result<AccountForm> MailAccounts::payloadSource(const AccountForm& shown)
{
    QString unreadable;
    // Reading the stored row decrypts both passwords; if either fails, nothing is carried.
    const AccountForm stored = current(unreadable);
    if (!unreadable.isEmpty())
        return Failure{unreadable};
    AccountForm source = shown;
    // The account names and passwords come from the stored row; every other box is sent as shown.
    source.popAccount = stored.popAccount;
    source.popPassword = stored.popPassword;
    source.smtpAccount = stored.smtpAccount;
    source.smtpPassword = stored.smtpPassword;
    return source;
}

void MailAccounts::takeBoundBoxes(const AccountForm& form)
{
    table.setField(AccountNameField, form.accountName);
    table.setField(EmailAddressField, form.emailAddress);
    table.setField(PopServerField, form.popServer);
    // Port text goes through portValue, so a typed value that is not a port stores a null field.
    table.setField(PopPortField, portValue(form.popPort));
    table.setField(SmtpServerField, form.smtpServer);
    table.setField(SmtpPortField, portValue(form.smtpPort));
    // A type the list does not offer is shown as no choice and kept as stored.
    if (!form.smtpType.isEmpty())
        table.setField(SmtpTypeField, form.smtpType);
    for (const auto& [field, name] :
         {std::pair{PopSecurityField, &form.popSecurity}, std::pair{SmtpSecurityField, &form.smtpSecurity}}) {
        // An empty or unknown security name leaves the stored value, so an older row with an empty
        // field stays by the port.
        if (transportSecurityNamed(*name))
            table.setField(field, *name);
    }
}

// Leaving a row stores what was changed in its bound boxes; a row begun and left as it was is dropped.
void MailAccounts::storeChangedBoxes(const AccountForm& shown)
{
    const auto differs = [this](AccountField field, const QVariant& value) {
        // Values are compared as text, so a stored 110 equals a typed "110", and a null port
        // equals a box whose text is not a port.
        return table.field(field).toString() != value.toString();
    };
    // A row stored before the choice existed shows the security its port implies: that is no change.
    const auto securityDiffers = [this](AccountField field, AccountField portField, const QString& name) {
        // An unknown shown name never counts as a change.
        return transportSecurityNamed(name) &&
               transportSecurityName(storedSecurity(table, field, portField)) != name;
    };
    const bool changed =
        differs(AccountNameField, shown.accountName) || differs(EmailAddressField, shown.emailAddress) ||
        differs(PopServerField, shown.popServer) || differs(PopPortField, portValue(shown.popPort)) ||
        differs(SmtpServerField, shown.smtpServer) || differs(SmtpPortField, portValue(shown.smtpPort)) ||
        (!shown.smtpType.isEmpty() && differs(SmtpTypeField, shown.smtpType)) ||
        securityDiffers(PopSecurityField, PopPortField, shown.popSecurity) ||
        securityDiffers(SmtpSecurityField, SmtpPortField, shown.smtpSecurity);
    if (!changed) {
        // Nothing changed: a row begun with addRow and never stored is dropped here, and for a
        // stored row cancel only ends any edit.
        table.cancel();
        return;
    }
    // A change starts an edit when none is in progress, then stores the boxes with a fresh
    // timestamp.
    if (table.isEditing() || table.edit()) {
        takeBoundBoxes(shown);
        [[maybe_unused]] const Result<void> posted = post(); // a failure leaves the row being edited
    }
}

AccountList::AccountList(SharedState& state, vault::PasswordCipher& cipher, ActiveMailAccount& active,
                         store::Table& table)
    : table(table), state_(state), cipher_(cipher), active_(active)
{
}

std::optional<QStringList> AccountList::load()
{
    // An already open table is reused, with only its order reset to account names. Otherwise it is
    // opened here, and its report is ignored.
    if (table.isActive()) {
        table.setIndexFieldNames(accountOrder());
    } else {
        // The list shows what can be read; the setup window, which edits the file, tells what could not.
        [[maybe_unused]] const store::OpenReport opened = store::openTable(
            table, store::tablePath(state_.folders.workingFolder, state_.separator, table.layout()),
            accountOrder(), store::IndexWhen::Always);
    }
    if (table.recordCount() == 0)
        return std::nullopt;
    QStringList names;
    // Every row's name is collected; the cursor then returns to the first row, which becomes the
    // account in effect.
    for (table.first(); !table.eof(); table.next())
        names << table.field(AccountNameField).toString();
    table.first();
    selectAccount(trimmedText(names.first()));
    return names;
}

bool AccountList::selectAccount(const QString& name)
{
    lastError_.clear();
    // Set before the search, so even an unknown name changes the authentication.
    active_.authType = SmtpAuth::SimpleLogin;
    if (!table.locate(accountOrder(), {name}))
        return false;
    const auto text = [this](AccountField field) { return table.field(field).toString(); };
    active_.popServer = text(PopServerField);
    // Ports are read unsigned, the same way the setup window reads them.
    active_.popPort = storedPort(table.field(PopPortField));
    active_.popAccount = text(PopAccountField);
    active_.smtpServer = text(SmtpServerField);
    active_.smtpPort = storedPort(table.field(SmtpPortField));
    active_.smtpAccount = text(SmtpAccountField);
    // An empty stored password, or one that cannot be read, keeps the password in effect from
    // before.
    revealInto(PopPasswordField, active_.popPassword);
    revealInto(SmtpPasswordField, active_.smtpPassword);
    // Only the exact stored name "None" turns authentication off.
    if (text(SmtpTypeField) == smtpAuthNames().first())
        active_.authType = SmtpAuth::None;
    active_.popSecurity = storedSecurity(table, PopSecurityField, PopPortField);
    active_.smtpSecurity = storedSecurity(table, SmtpSecurityField, SmtpPortField);
    selected_ = name;
    // The set lives as long as this object, so choosing an account again restores its earlier
    // confirmation.
    active_.clearLoginConfirmed = clearLoginNames_.count(name) > 0;
    // The From address follows the selected row's email address.
    state_.options.fromAddress = text(EmailAddressField);
    return true;
}

void AccountList::confirmClearLogin()
{
    // The confirmation is recorded under the name of the last account found in the table.
    clearLoginNames_.insert(selected_);
    active_.clearLoginConfirmed = true;
}

// An empty stored password, or one that cannot be read, leaves the password in effect as it was.
void AccountList::revealInto(AccountField field, QString& password)
{
    const QString stored = table.field(field).toString();
    if (stored.isEmpty())
        return;
    const Result<QString> revealed = cipher_.decryptPassword(stored);
    if (revealed)
        password = *revealed;
    else
        lastError_ = revealed.error();
}

} // namespace orvane::mail
