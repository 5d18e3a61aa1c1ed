#pragma once

#include "base/Result.h"
#include "store/Table.h"
#include "store/TableLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::vault {
class PasswordCipher;
}

// Reading what a paired device sent: every payload is read here, as data, before anything acts on it.
namespace orvane::exchange {

// The lines of a text payload; a byte-order mark at its start selects the encoding.
QStringList payloadLines(const QByteArray& bytes);

// The web address a page payload carries (its first line, trimmed): http or https with a host, nothing
// else, so a peer cannot make this program open local files or run other schemes.
std::optional<QString> pageAddress(const QByteArray& bytes);

// Keeps a received exchange file at `path` as this program's own file of its rows: the bytes sent are read
// as data only (tablefile::readReceived) and are never kept themselves.
Result<void> keepReceivedFile(const QString& path, const store::TableLayout& layout, const QByteArray& bytes);
// The rows of an exchange file kept before; none when it is missing.
using ExchangeRows = std::vector<std::unique_ptr<store::Record>>;
Result<ExchangeRows> exchangeRows(const QString& path, const store::TableLayout& layout);

// The account name a payload carries (line 1, trimmed); empty when it has no such line.
QString payloadAccountName(const QStringList& lines);
// The payload's value of an account field; empty for a blank line, which keeps the stored value.
QString payloadValue(const QStringList& lines, int field);
// The fields an account payload gives a value (blank lines give none), ready to store: ports as whole
// numbers, passwords encrypted with this machine's key; a failure says why the payload cannot be stored.
using AccountValues = std::vector<std::pair<int, QVariant>>;
Result<AccountValues> accountValues(const QStringList& lines, vault::PasswordCipher& cipher);

} // namespace orvane::exchange
