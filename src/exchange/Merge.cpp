#include "exchange/Merge.h"

#include "base/Text.h"
#include "exchange/Payloads.h"
#include "favorites/Bookmarks.h"
#include "history/History.h"
#include "lists/Lists.h"
#include "mail/MailAccounts.h"
#include "store/TableFile.h"
#include "store/TableOpening.h"
#include "vault/PasswordCipher.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <array>

namespace orvane::exchange {

namespace {

constexpr int kAccountLines = 12;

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

// The payload's value of a field; empty for a blank line, which keeps the stored value.
QString payloadValue(const QStringList& lines, int field)
{
    return trimmedText(lines.value(field + 1));
}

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

// The rows of a received exchange file; none when it is missing or cannot be read.
std::vector<std::unique_ptr<store::Record>> exchangeRows(const QString& path,
                                                         const store::TableLayout& layout, QString& error)
{
    if (!QFile::exists(path))
        return {};
    store::ReadResult read = store::tablefile::readReceived(path, layout);
    if (!read.ok) {
        error = QStringLiteral("%1 could not be read: %2").arg(path, read.error);
        return {};
    }
    return std::move(read.content.records);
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

QString writeIf(bool changed, store::Table& table)
{
    return !changed || table.writeToFile() ? QString() : table.lastError();
}

QString firstError(std::initializer_list<QString> errors)
{
    for (const QString& error : errors)
        if (!error.isEmpty())
            return error;
    return {};
}

} // namespace

QString mergeBookMarks(const QString& exchangePath, favorites::Bookmarks& bookmarks, const Clock& clock)
{
    const store::TableLayout& layout = store::layouts::tranBookMrks();
    QString error;
    const auto rows = exchangeRows(exchangePath, layout, error);
    if (!error.isEmpty() || rows.empty())
        return error;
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
        if (!folders.locate(QStringLiteral("ParentFldr;Folder"),
                            {trimmedText(parent), trimmedText(folder)})) {
            folders.append();
            folders.setField(favorites::FolderParent, parent);
            folders.setField(favorites::FolderName, folder);
            folders.setField(favorites::FolderDateCreated, clock.now());
            folders.post();
            foldersChanged = true;
        }
        previousParent = trimmedText(parent);
        previousFolder = trimmedText(folder);
    }
    error = firstError({writeIf(foldersChanged, folders), writeIf(true, marks)});
    bookmarks.openBookmarkFolders();
    bookmarks.openBookmarks();
    return error;
}

QString mergeLists(const QString& exchangePath, lists::Lists& lists, const Clock& clock)
{
    const store::TableLayout& layout = store::layouts::tranLists();
    QString error;
    const auto rows = exchangeRows(exchangePath, layout, error);
    if (!error.isEmpty() || rows.empty())
        return error;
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
    error = firstError({writeIf(true, sites), writeIf(listsChanged, definitions)});
    lists.openListDefinitions();
    lists.openListSites();
    return error;
}

QString payloadAccountName(const QStringList& lines)
{
    return lines.size() > 1 ? trimmedText(lines[1]) : QString();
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
        return std::nullopt;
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
QString storeAccountRow(store::Table& accounts, const QStringList& lines,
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
    const bool stored = accounts.post() && accounts.writeToFile();
    if (!shown.isEmpty())
        accounts.locate(QStringLiteral("AccountName"), {shown});
    return stored ? QString() : accounts.lastError();
}

// The program holds one table object of the file: an account arriving while the mail windows show the
// table goes into that object, so nothing they write later replaces it.
QString storeAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                     const std::vector<std::pair<int, QVariant>>& values, const Clock& clock)
{
    if (accounts.isEditing())
        return QStringLiteral("The EMail Account sent was not stored: an account is being edited in EMail "
                              "Setup. Save or cancel it, and have the account sent again.");
    const bool wasOpen = accounts.isActive();
    if (!wasOpen) {
        const store::OpenReport report =
            store::openTable(accounts, path, QStringLiteral("AccountName"), store::IndexWhen::Always);
        if (report.outcome == store::OpenReport::Outcome::Failed)
            return store::openProblemText(report, path);
    }
    const QString error = storeAccountRow(accounts, lines, values, clock);
    if (!wasOpen && !accounts.close() && error.isEmpty())
        return accounts.lastError();
    return error;
}

} // namespace

QString addEMailAccount(store::Table& accounts, const QString& path, const QStringList& lines,
                        vault::PasswordCipher& cipher, const Clock& clock)
{
    if (lines.size() < kAccountLines)
        return QStringLiteral("The EMail Account sent holds %1 lines instead of %2.")
            .arg(lines.size())
            .arg(kAccountLines);
    // Every value is made ready before the table is touched, so a bad line changes nothing.
    std::vector<std::pair<int, QVariant>> values;
    for (int line = 2; line < kAccountLines; ++line) {
        if (trimmedText(lines[line]).isEmpty())
            continue;
        const int field = line - 1;
        if (field == mail::PopPortField || field == mail::SmtpPortField) {
            bool whole = false;
            const int port = trimmedText(lines[line]).toInt(&whole);
            if (!whole)
                return QStringLiteral("The port \"%1\" of the EMail Account sent is not a whole number.")
                    .arg(lines[line]);
            values.emplace_back(field, port);
        } else if (field == mail::PopPasswordField || field == mail::SmtpPasswordField) {
            const vault::Concealed concealed = cipher.encryptPassword(lines[line]);
            if (!concealed.error.isEmpty())
                return QStringLiteral("The EMail Account sent was not stored: ") + concealed.error;
            values.emplace_back(field, concealed.stored);
        } else {
            values.emplace_back(field, lines[line]);
        }
    }
    return storeAccount(accounts, path, lines, values, clock);
}

QString keepReceivedFile(const QString& path, const store::TableLayout& layout, const QByteArray& bytes)
{
    const QString arriving = path + QStringLiteral(".received");
    QFile file(arriving);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    file.close();
    const store::ReadResult read = written ? store::tablefile::readReceived(arriving, layout)
                                           : store::ReadResult{false, QStringLiteral("it could not be stored"), {}};
    QFile::remove(arriving);
    if (!read.ok)
        return read.error;
    std::vector<const store::Record*> rows;
    for (const auto& row : read.content.records)
        rows.push_back(row.get());
    return store::tablefile::writeWhole(path, layout, rows, read.content.nextKey);
}

Receiver::Receiver(const SharedState& state, const Clock& clock, Prompter& prompter,
                   vault::PasswordCipher& cipher, favorites::Bookmarks& bookmarks, lists::Lists& lists,
                   store::Table& mailAccounts, ReceiverHooks hooks)
    : state_(state), clock_(clock), prompter_(prompter), cipher_(cipher), bookmarks_(bookmarks),
      lists_(lists), mailAccounts_(mailAccounts), hooks_(std::move(hooks))
{
    checks_.setMaxThreadCount(1);
}

void Receiver::receive(const ProfileInfo& from, const QString& description, const QByteArray& bytes)
{
    if (description == kPageDescription)
        receivePage(bytes);
    else if (description.startsWith(kFileDescription))
        receiveFile(description.mid(kFileDescription.size()), bytes);
    else if (description == kAccountDescription)
        receiveAccount(from, bytes);
}

void Receiver::receivePage(const QByteArray& bytes)
{
    const QStringList lines = payloadLines(bytes);
    if (lines.isEmpty())
        return;
    const QString address = trimmedText(lines.first());
    // Only web addresses: a peer must not make this program open local files or run other schemes.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https"))
        hooks_.go(address);
}

void Receiver::receiveFile(const QString& fileName, const QByteArray& bytes)
{
    // Only the two exchange files, by their exact names: never a path, nor a working table.
    const store::TableLayout* layout = nullptr;
    for (const store::TableLayout* known : {&store::layouts::tranBookMrks(), &store::layouts::tranLists()})
        if (fileName == known->fileName)
            layout = known;
    if (!layout)
        return;
    checks_.start([this, path = exchangeFilePath(state_, *layout), layout, fileName, bytes] {
        const QString problem = keepReceivedFile(path, *layout, bytes);
        QMetaObject::invokeMethod(
            &answers_, [this, fileName, problem] { fileChecked(fileName, problem); }, Qt::QueuedConnection);
    });
}

void Receiver::fileChecked(const QString& fileName, const QString& problem)
{
    if (!problem.isEmpty()) {
        prompter_.warn(QStringLiteral("The file %1 that was sent is not a sound exchange file (%2). It was "
                                      "not kept and nothing was merged.")
                           .arg(fileName, problem));
        return;
    }
    if (++receivedFiles_ < 2)
        return;
    receivedFiles_ = 0;
    if (prompter_.askYesNo(kMergeQuestion))
        mergeAll();
}

void Receiver::mergeAll()
{
    const QString error = firstError(
        {mergeBookMarks(exchangeFilePath(state_, store::layouts::tranBookMrks()), bookmarks_, clock_),
         mergeLists(exchangeFilePath(state_, store::layouts::tranLists()), lists_, clock_)});
    if (hooks_.listsChanged)
        hooks_.listsChanged();
    if (!error.isEmpty())
        prompter_.warn(error);
}

namespace {

// An account of a name kept here is replaced only when the user says so, knowing what changes.
QString accountQuestion(const QString& sender, const QString& name,
                        const std::optional<store::RecordValues>& stored, const QStringList& lines)
{
    if (!stored)
        return QStringLiteral("%1 has sent the EMail Account \"%2\". Do You want to add it to Orvane ?")
            .arg(sender, name);
    const QStringList changes = accountChanges(*stored, lines);
    const QString what =
        changes.isEmpty()
            ? QStringLiteral("Its servers, ports and logins stay as they are.")
            : QStringLiteral("It changes:\n%1\nThe passwords kept for what changes are dropped.")
                  .arg(changes.join(u'\n'));
    return QStringLiteral("%1 has sent the EMail Account \"%2\", which replaces your account \"%2\". %3\n"
                          "Do You want to replace your account \"%2\" ?")
        .arg(sender, name, what);
}

} // namespace

void Receiver::receiveAccount(const ProfileInfo& from, const QByteArray& bytes)
{
    const QStringList lines = payloadLines(bytes);
    const QString name = payloadAccountName(lines);
    const QString path = exchangeFilePath(state_, store::layouts::emailCfg());
    if (!prompter_.askYesNo(accountQuestion(from.profileText, name, storedAccount(mailAccounts_, path, lines), lines)))
        return;
    const QString error = addEMailAccount(mailAccounts_, path, lines, cipher_, clock_);
    if (!error.isEmpty()) {
        prompter_.warn(error);
        return;
    }
    if (hooks_.showStatus)
        hooks_.showStatus(QStringLiteral("EMail Account - ") + name + QStringLiteral(" Added to Orvane"));
}

} // namespace orvane::exchange
