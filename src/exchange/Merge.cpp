#include "exchange/Merge.h"

#include "base/Text.h"
#include "exchange/ReceivedPayloads.h"
#include "favorites/Bookmarks.h"
#include "history/History.h"
#include "lists/Lists.h"
#include "mail/MailAccounts.h"
#include "store/TableFile.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"

#include <algorithm>
#include <array>

namespace orvane::exchange {

namespace {

// The fields a stored password belongs to, on one side of an account.
struct AccountSide
{
    const char* name;
    std::array<int, 3> fields; // server, port, login
    int password;
};
constexpr std::array<AccountSide, 2> kAccountSides{
    AccountSide{"POP", {mail::PopServerField, mail::PopPortField, mail::PopAccountField}, mail::PopPasswordField},
    AccountSide{"SMTP", {mail::SmtpServerField, mail::SmtpPortField, mail::SmtpAccountField},
                mail::SmtpPasswordField}};
constexpr std::array<const char*, 3> kSideFieldNames{"Server", "Port", "Login"};

// Whether a side's server, port or login is given a value other than the stored one.
bool sideChanges(const AccountSide& side, const store::RecordValues& stored, const QStringList& lines)
{
    return std::any_of(side.fields.begin(), side.fields.end(), [&](int field) {
        const QString given = payloadValue(lines, field);
        return !given.isEmpty() && given != trimmedText(stored.value(field).toString());
    });
}

// A password kept for a server, port and login never goes to another one.
void dropMovedPasswords(store::Table& accounts, const QStringList& lines)
{
    QVariantList values;
    for (int field = 0; field < int(store::layouts::emailCfg().fields.size()); ++field)
        values << accounts.field(field);
    const store::RecordValues stored(values);
    for (const AccountSide& side : kAccountSides)
        if (sideChanges(side, stored, lines))
            accounts.setField(side.password, QString());
}

QString text(const store::Record& row, const store::TableLayout& layout, QStringView field)
{
    return row.values.value(layout.fieldIndex(field)).toString();
}

// A row of `table` to change: the one found by the fields' values, else a new one.
void findOrAppend(store::Table& table, const QString& fields, const QVariantList& values)
{
    if (!table.locate(fields, values) || !table.edit())
        table.append();
}

Result<void> writeIf(bool changed, store::Table& table)
{
    return changed ? table.writeToFile() : Result<void>();
}

// Both tables are written whatever happens to the first; the first failure is the one told.
Result<void> firstFailure(const Result<void>& first, const Result<void>& second)
{
    return first ? second : first;
}

// Adds the folder unless the table holds it; answers whether it did.
bool addMissingFolder(store::Table& folders, const QString& parent, const QString& folder, const Clock& clock)
{
    if (folders.locate(QStringLiteral("ParentFldr;Folder"), {trimmedText(parent), trimmedText(folder)}))
        return false;
    folders.append();
    folders.setField(favorites::FolderParent, parent);
    folders.setField(favorites::FolderName, folder);
    folders.setField(favorites::FolderDateCreated, clock.now());
    folders.post();
    return true;
}

} // namespace

Result<void> mergeBookMarks(const QString& exchangePath, favorites::Bookmarks& bookmarks, const Clock& clock)
{
    const store::TableLayout& layout = store::layouts::tranBookMrks();
    const Result<ExchangeRows> read = exchangeRows(exchangePath, layout);
    if (!read || read->empty())
        return read ? Result<void>() : Failure{read.error()};
    const ExchangeRows& rows = *read;
    store::Table& folders = bookmarks.folderTable;
    store::Table& marks = bookmarks.bookmarkTable;
    folders.setFilter({});
    marks.setFilter({});
    QString previousParent;
    QString previousFolder = QStringLiteral("^");
    bool foldersChanged = false;
    for (const auto& row : rows) {
        const QString parent = text(*row, layout, u"ParentFldr");
        const QString folder = text(*row, layout, u"Folder");
        const QString url = text(*row, layout, u"URL");
        findOrAppend(marks, QStringLiteral("ParentFldr;Folder;URL"),
                     {trimmedText(parent), trimmedText(folder), trimmedText(url)});
        marks.setField(favorites::BookmarkParent, parent);
        marks.setField(favorites::BookmarkFolder, folder);
        marks.setField(favorites::BookmarkName, text(*row, layout, u"URLName"));
        marks.setField(favorites::BookmarkURL, url);
        marks.setField(favorites::BookmarkDate, history::timeStamp(clock.now())); // as imported ones
        marks.post();
        if (trimmedText(parent) == previousParent && trimmedText(folder) == previousFolder)
            continue;
        foldersChanged = addMissingFolder(folders, parent, folder, clock) || foldersChanged;
        previousParent = trimmedText(parent);
        previousFolder = trimmedText(folder);
    }
    const Result<void> foldersWritten = writeIf(foldersChanged, folders);
    const Result<void> written = firstFailure(foldersWritten, marks.writeToFile());
    // Reading both again puts them in the order and filter they are shown in; a file that cannot be read
    // again is told when its window shows it.
    [[maybe_unused]] const store::OpenReport foldersRead = bookmarks.openBookmarkFolders();
    [[maybe_unused]] const store::OpenReport marksRead = bookmarks.openBookmarks();
    return written;
}

Result<void> mergeLists(const QString& exchangePath, lists::Lists& lists, const Clock& clock)
{
    const store::TableLayout& layout = store::layouts::tranLists();
    const Result<ExchangeRows> read = exchangeRows(exchangePath, layout);
    if (!read || read->empty())
        return read ? Result<void>() : Failure{read.error()};
    const ExchangeRows& rows = *read;
    store::Table& definitions = lists.listTable;
    store::Table& sites = lists.siteTable;
    definitions.setFilter({});
    sites.setFilter({});
    QString previousList = QStringLiteral("^");
    bool listsChanged = false;
    for (const auto& row : rows) {
        const QString name = text(*row, layout, u"ListName");
        const QString url = text(*row, layout, u"URL");
        findOrAppend(sites, QStringLiteral("ListName;URL"), {trimmedText(name), trimmedText(url)});
        sites.setField(lists::SiteListName, name);
        sites.setField(lists::SiteURL, url);
        sites.setField(lists::SiteDateCreated, clock.now());
        sites.post();
        if (trimmedText(name) == previousList ||
            definitions.locate(QStringLiteral("ListName"), {trimmedText(name)}))
            continue;
        definitions.append();
        definitions.setField(lists::ListName, name);
        definitions.setField(lists::ListDesc, text(*row, layout, u"ListDesc"));
        definitions.setField(lists::IconPath, QString());
        definitions.setField(lists::ListDateCreated, clock.now());
        definitions.post();
        previousList = trimmedText(name);
        listsChanged = true;
    }
    const Result<void> sitesWritten = sites.writeToFile();
    const Result<void> written = firstFailure(sitesWritten, writeIf(listsChanged, definitions));
    [[maybe_unused]] const store::OpenReport definitionsRead = lists.openListDefinitions();
    [[maybe_unused]] const store::OpenReport sitesRead = lists.openListSites();
    return written;
}

std::optional<store::RecordValues> storedAccount(const store::Table& accounts, const QString& path,
                                                 const QStringList& lines)
{
    // While the program holds the table, what it holds is the account as it stands (a row deleted in the
    // setup window is gone from it before it is gone from the file).
    store::Table stored(store::layouts::emailCfg());
    if (accounts.isActive())
        stored.copyOf(accounts);
    else if (!stored.loadFromFile(path))
        return std::nullopt; // the failure is logged; there is no account to compare with
    if (!stored.locate(QStringLiteral("AccountName"), {payloadAccountName(lines)}))
        return std::nullopt;
    QVariantList values;
    for (int field = 0; field < int(store::layouts::emailCfg().fields.size()); ++field)
        values << stored.field(field);
    return store::RecordValues(values);
}

QStringList accountChanges(const store::RecordValues& stored, const QStringList& lines)
{
    QStringList changes;
    for (const AccountSide& side : kAccountSides)
        for (size_t i = 0; i < side.fields.size(); ++i) {
            const QString given = payloadValue(lines, side.fields[i]);
            const QString kept = trimmedText(stored.value(side.fields[i]).toString());
            if (!given.isEmpty() && given != kept)
                changes << QStringLiteral("%1 %2: %3 -> %4")
                               .arg(QLatin1String(side.name), QLatin1String(kSideFieldNames[i]), kept, given);
        }
    return changes;
}

namespace {

// The table's own user (the setup window) keeps its place: the account it showed is shown again.
Result<void> storeAccountRow(store::Table& accounts, const QStringList& lines,
                             const std::vector<std::pair<int, QVariant>>& values, const Clock& clock)
{
    const QString name = payloadAccountName(lines);
    const QString shown = accounts.recordCount() > 0 ? accounts.field(mail::AccountNameField).toString()
                                                     : QString();
    if (!accounts.locate(QStringLiteral("AccountName"), {name}) || !accounts.edit()) {
        accounts.append();
        accounts.setField(mail::PopPortField, mail::kPlainPopPort);
        accounts.setField(mail::SmtpPortField, mail::kPlainSmtpPort);
        accounts.setField(mail::SmtpTypeField, mail::smtpAuthNames().last());
    }
    dropMovedPasswords(accounts, lines);
    accounts.setField(mail::AccountNameField, name);
    for (const auto& [field, value] : values)
        accounts.setField(field, value);
    accounts.setField(mail::LastUpdatedField, dateTimeText(clock.now()));
    const Result<void> stored =
        accounts.post() ? accounts.writeToFile() : Result<void>(Failure{accounts.lastError()});
    if (!shown.isEmpty())
        accounts.locate(QStringLiteral("AccountName"), {shown});
    return stored;
}

// The program holds one table object of the file: an account arriving while the mail windows show the
// table goes into that object, so nothing they write later replaces it.
Result<void> storeAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                          const AccountValues& values, const Clock& clock)
{
    if (accounts.isEditing())
        return Failure{
            QStringLiteral("The EMail Account sent was not stored: an account is being edited in EMail "
                           "Setup. Save or cancel it, and have the account sent again.")};
    const bool wasOpen = accounts.isActive();
    if (!wasOpen) {
        const store::OpenReport report =
            store::openTable(accounts, path, QStringLiteral("AccountName"), store::IndexWhen::Always);
        if (!report)
            return Failure{store::openProblemText(report, path)};
    }
    const Result<void> stored = storeAccountRow(accounts, lines, values, clock);
    if (wasOpen)
        return stored;
    const Result<void> closed = accounts.close();
    return firstFailure(stored, closed);
}

} // namespace

Result<void> addEMailAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                             vault::PasswordCipher& cipher, const Clock& clock)
{
    // Every value is made ready before the table is touched, so a bad line changes nothing.
    const Result<AccountValues> read = accountValues(lines, cipher);
    if (!read)
        return Failure{read.error()};
    return storeAccount(accounts, path, lines, *read, clock);
}

} // namespace orvane::exchange
