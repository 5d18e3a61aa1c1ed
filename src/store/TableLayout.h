#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace orvane::store {

enum class FieldType
{
    AutoInc,
    Text,
    SmallInt,
    Integer,
    Boolean,
    DateTime,
    Picture
};

struct FieldDef
{
    QString name;
    FieldType type;
    int size = 0; // declared width of a text field; informative, text is never cut to it
};

// The fields of one table file, in their binding order.
struct TableLayout
{
    QString fileName; // e.g. "History.cds"
    std::vector<FieldDef> fields;
    // A layout that grew by fields appended at its end still reads files written before: they hold only
    // this many fields, and the later ones read as empty. 0 when every file holds every field.
    size_t fieldsOfOldFiles = 0;

    int fieldIndex(QStringView name) const; // -1 when there is no such field
    int autoIncField() const;               // -1 when the table has none
    QString tableName() const;              // the file name without its extension
};

namespace layouts {
const TableLayout& options();
const TableLayout& history();
const TableLayout& thumbs();
const TableLayout& toolbar();
const TableLayout& listDefs();
const TableLayout& listDtl();
const TableLayout& favFolders();
const TableLayout& favDetl();
const TableLayout& passwords();
const TableLayout& emailCfg();
const TableLayout& emailAddr();
const TableLayout& tranBookMrks();
const TableLayout& tranLists();

// Every layout, for finding one by its file name.
const std::vector<const TableLayout*>& all();
const TableLayout* byFileName(QStringView fileName);
} // namespace layouts

} // namespace orvane::store
