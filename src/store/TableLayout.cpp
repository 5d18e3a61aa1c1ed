/*
 * Provides lookups on a TableLayout and a fixed catalogue of thirteen table layouts, each built
 * once on first use as a function-local static. The small helpers build field definitions, and
 * options() assembles its long field list in column order. all() collects the layouts in a fixed
 * order, and byFileName() searches that list, so any new layout must be added to all() to be
 * found.
 */
#include "store/TableLayout.h"

namespace orvane::store {

// Scans the fields in order and answers the index of the first whose name matches exactly, with
// case counting, or -1 when none does; with duplicate names the earlier field wins.
int TableLayout::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return int(i);
    }
    return -1;
}

// Answers the index of the first AutoInc field or -1; for the layouts built here that is 0
// wherever id() leads the list, and -1 for emailCfg(), which has no such field.
int TableLayout::autoIncField() const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == FieldType::AutoInc)
            return int(i);
    }
    return -1;
}

// Cuts at the last dot only: "Options.cds" gives "Options", "a.b.cds" gives "a.b", and a name
// without a dot comes back whole.
QString TableLayout::tableName() const
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

namespace layouts {
namespace {

// Every layout here except emailCfg() puts this field first.
FieldDef id()
{
    return {QStringLiteral("ID"), FieldType::AutoInc};
}
// The size goes into the third member of FieldDef; of() leaves that member at its default.
FieldDef text(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::Text, size};
}
FieldDef of(const char* name, FieldType type)
{
    return {QString::fromLatin1(name), type};
}

// The range is inclusive: ("StrtURL", 1, 5, 150) gives StrtURL1 to StrtURL5, and from greater than
// to gives an empty list.
std::vector<FieldDef> numbered(const char* stem, int from, int to, int size)
{
    std::vector<FieldDef> out;
    for (int n = from; n <= to; ++n)
        out.push_back({QString::fromLatin1(stem) + QString::number(n), FieldType::Text, size});
    return out;
}

// Appending order is column order, so moving a push_back reorders the table's columns; the
// finished list has 29 fields: 3 leading, 5 start URLs, FromEMail, 10 ToEMail, 3 flags, UserName,
// 4 window values, BackgroundPicture and LastUpdated.
TableLayout makeOptions()
{
    TableLayout l{QStringLiteral("Options.cds"), {id(), text("Style", 25), text("DownloadPath", 150)}};
    for (auto& f : numbered("StrtURL", 1, 5, 150))
        l.fields.push_back(f);
    l.fields.push_back(text("FromEMail", 50));
    for (auto& f : numbered("ToEMail", 1, 10, 50))
        l.fields.push_back(f);
    for (const char* flag : {"DispWebPages", "AutoFillEMail", "DispToolBar"})
        l.fields.push_back(of(flag, FieldType::Boolean));
    l.fields.push_back(text("UserName", 50));
    for (const char* place : {"WinLeft", "WinTop", "WinWidth", "WinHeight"})
        l.fields.push_back(of(place, FieldType::Integer));
    l.fields.push_back(text("BackgroundPicture", 200));
    l.fields.push_back(of("LastUpdated", FieldType::DateTime));
    return l;
}

} // namespace

const TableLayout& options()
{
    // Built once on first call, and the returned reference stays valid for the rest of the
    // program.
    static const TableLayout l = makeOptions();
    return l;
}

const TableLayout& history()
{
    static const TableLayout l{
        QStringLiteral("History.cds"),
        {id(), text("URLName", 50), text("URL", 200), text("SrchUrl", 200), text("DateCreated", 26)}};
    return l;
}

const TableLayout& thumbs()
{
    static const TableLayout l{QStringLiteral("Thumbs.cds"),
                               {id(), text("URLName", 50), text("URL", 150), of("Image", FieldType::Picture),
                                of("DateCreated", FieldType::DateTime)}};
    return l;
}

const TableLayout& toolbar()
{
    static const TableLayout l{
        QStringLiteral("Toolbar.cds"),
        {id(), text("URLName", 50), text("URL", 150), of("DateCreated", FieldType::DateTime)}};
    return l;
}

const TableLayout& listDefs()
{
    static const TableLayout l{QStringLiteral("ListDefs.cds"),
                               {id(), text("ListName", 50), text("ListDesc", 100), text("IconPath", 150),
                                of("DateCreated", FieldType::DateTime)}};
    return l;
}

const TableLayout& listDtl()
{
    static const TableLayout l{
        QStringLiteral("ListDtl.cds"),
        {id(), text("ListName", 50), text("URL", 150), of("DateCreated", FieldType::DateTime)}};
    return l;
}

const TableLayout& favFolders()
{
    static const TableLayout l{
        QStringLiteral("FavFolders.cds"),
        {id(), text("ParentFldr", 100), text("Folder", 100), of("DateCreated", FieldType::DateTime)}};
    return l;
}

const TableLayout& favDetl()
{
    static const TableLayout l{QStringLiteral("FavDetl.cds"),
                               {id(), text("ParentFldr", 100), text("Folder", 100), text("URLName", 50),
                                text("URL", 150), text("DateCreated", 26)}};
    return l;
}

const TableLayout& passwords()
{
    static const TableLayout l{QStringLiteral("Passwords.cds"),
                               {id(), text("URLName", 50), text("URL", 150), text("UserID", 50),
                                text("Password", 50), of("DateCreated", FieldType::DateTime)}};
    return l;
}

// Unlike the other layouts, this one has no ID field and passes a third initializer.
const TableLayout& emailCfg()
{
    static const TableLayout l{
        QStringLiteral("EMailCfg.cds"),
        {text("AccountName", 20), text("POPServer", 50), of("POPPort", FieldType::SmallInt),
         text("POPAccount", 50), text("POPPassword", 20), text("EMailAddress", 50), text("SMTPServer", 50),
         of("SMTPPort", FieldType::SmallInt), text("SMTPType", 12), text("SMTPAccount", 50),
         text("SMTPPassword", 20), text("LastUpdated", 24), text("POPSecurity", 8), text("SMTPSecurity", 8)},
        12};
    return l;
}

const TableLayout& emailAddr()
{
    static const TableLayout l{QStringLiteral("EMailAddr.cds"),
                               {id(), text("EMailName", 150), text("EMailAddr", 150), text("DateCreated", 25),
                                of("LastUpdated", FieldType::DateTime)}};
    return l;
}

const TableLayout& tranBookMrks()
{
    static const TableLayout l{
        QStringLiteral("TranBookMrks.cds"),
        {id(), text("ParentFldr", 100), text("Folder", 20), text("URLName", 50), text("URL", 150)}};
    return l;
}

const TableLayout& tranLists()
{
    static const TableLayout l{QStringLiteral("TranLists.cds"),
                               {id(), text("ListName", 50), text("ListDesc", 100), text("URL", 150)}};
    return l;
}

// Holds pointers to the function-local statics, so each entry stays valid; making the list forces
// every layout to be built.
const std::vector<const TableLayout*>& all()
{
    static const std::vector<const TableLayout*> every{
        &options(), &history(),   &thumbs(),   &toolbar(),   &listDefs(),     &listDtl(),  &favFolders(),
        &favDetl(), &passwords(), &emailCfg(), &emailAddr(), &tranBookMrks(), &tranLists()};
    return every;
}

// Compares whole file names exactly, so "options.cds" or a bare "Options" finds nothing and yields
// nullptr.
const TableLayout* byFileName(QStringView fileName)
{
    for (const TableLayout* l : all()) {
        if (l->fileName == fileName)
            return l;
    }
    return nullptr;
}

} // namespace layouts
} // namespace orvane::store
