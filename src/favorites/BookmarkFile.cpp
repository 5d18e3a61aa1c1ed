#include "favorites/BookmarkFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace orvane::favorites {

namespace {

const QHash<QString, QChar>& namedEntities()
{
    static const QHash<QString, QChar> names{
        {QStringLiteral("amp"), u'&'},
        {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},
        {QStringLiteral("nbsp"), QChar(0xA0)},
        {QStringLiteral("copy"), QChar(0xA9)},
        {QStringLiteral("reg"), QChar(0xAE)},
        {QStringLiteral("ndash"), QChar(0x2013)},
        {QStringLiteral("mdash"), QChar(0x2014)},
        {QStringLiteral("hellip"), QChar(0x2026)},
        {QStringLiteral("laquo"), QChar(0xAB)},
        {QStringLiteral("raquo"), QChar(0xBB)},
        {QStringLiteral("euro"), QChar(0x20AC)},
    };
    return names;
}

// The text an entity (without its & and ;) stands for; empty when it is none we know.
QString entityText(QStringView entity)
{
    if (entity.startsWith(u'#')) {
        bool ok = false;
        const bool hex = entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X');
        const uint code = entity.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    const auto found = namedEntities().constFind(entity.toString());
    return found == namedEntities().constEnd() ? QString() : QString(*found);
}

QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        const QString replaced =
            end > i && end - i <= 10 ? entityText(text.mid(i + 1, end - i - 1)) : QString();
        if (replaced.isEmpty()) {
            out += text[i];
            continue;
        }
        out += replaced;
        i = end;
    }
    return out;
}

QString decodedText(const QByteArray& bytes)
{
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(bytes.left(4096)));
    QStringDecoder declared(match.hasMatch() ? match.captured(1).toLatin1().constData() : "UTF-8");
    if (declared.isValid())
        return declared.decode(bytes);
    return QStringDecoder(QStringConverter::Utf8).decode(bytes);
}

QDateTime dateFromSeconds(const QString& text)
{
    qint64 value = text.trimmed().toLongLong();
    if (value <= 0)
        return {};
    // Some browsers write micro- or milliseconds in the field meant for seconds.
    if (value > 100'000'000'000'000)
        value /= 1'000'000;
    else if (value > 100'000'000'000)
        value /= 1000;
    return QDateTime::fromSecsSinceEpoch(value);
}

struct Tag
{
    QString name;                       // upper case, "/DL" for a closing tag
    QHash<QString, QString> attributes; // names in upper case, values entity-decoded
    qsizetype end = 0;                  // just past the '>'
};

qsizetype skipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

QString attributeValue(const QString& text, qsizetype& at)
{
    if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
        const QChar quote = text[at];
        qsizetype close = text.indexOf(quote, at + 1);
        if (close < 0)
            close = text.size();
        const QString value = text.mid(at + 1, close - at - 1);
        at = close + 1;
        return value;
    }
    const qsizetype start = at;
    while (at < text.size() && !text[at].isSpace() && text[at] != u'>')
        ++at;
    return text.mid(start, at - start);
}

// The tag that starts at text[at] == '<'.
Tag readTag(const QString& text, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'/' || text[i] == u'!'))
        tag.name += text[i++].toUpper();
    while (true) {
        i = skipSpaces(text, i);
        if (i >= text.size() || text[i] == u'>')
            break;
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != u'=' && text[i] != u'>')
            ++i;
        const QString name = text.mid(start, i - start).toUpper();
        i = skipSpaces(text, i);
        QString value;
        if (i < text.size() && text[i] == u'=') {
            i = skipSpaces(text, i + 1);
            value = decodeEntities(attributeValue(text, i));
        }
        if (i == start) // a stray character that starts no attribute
            ++i;
        tag.attributes.insert(name, value);
    }
    tag.end = std::min(i + 1, text.size());
    return tag;
}

// The text of an element up to its closing tag (or the end), and where reading goes on.
QString elementText(const QString& text, qsizetype& at, QStringView closing)
{
    qsizetype close = text.indexOf(closing, at, Qt::CaseInsensitive);
    if (close < 0)
        close = text.size();
    const QString inner = decodeEntities(QStringView(text).mid(at, close - at)).simplified();
    at = close;
    return inner;
}

class Reader
{
public:
    explicit Reader(BookmarkFileRead& read) : read_(read) { open_.push_back(&read.root); }

    void tag(const Tag& tag, const QString& text, qsizetype& at)
    {
        if (tag.name == u"H3")
            folder(tag, elementText(text, at, u"</H3"));
        else if (tag.name == u"A")
            bookmark(tag, elementText(text, at, u"</A"));
        else if (tag.name == u"DL")
            openList();
        else if (tag.name == u"/DL")
            closeList();
    }

private:
    void folder(const Tag& tag, const QString& name)
    {
        BookmarkNode& parent = *open_.back();
        // A folder's name is what finds it, so it can never be empty.
        parent.folders.push_back({name.isEmpty() ? QStringLiteral("(no name)") : name,
                                  dateFromSeconds(tag.attributes.value(QStringLiteral("ADD_DATE"))),
                                  {},
                                  {}});
        pending_ = &parent.folders.back();
        ++read_.folderCount;
    }

    void bookmark(const Tag& tag, const QString& title)
    {
        pending_ = nullptr;
        if (tag.attributes.contains(QStringLiteral("FEEDURL")))
            return;
        const QString address = tag.attributes.value(QStringLiteral("HREF")).trimmed();
        if (!isWebAddress(address)) {
            read_.leftOut << address;
            return;
        }
        open_.back()->bookmarks.push_back(
            {title, address, dateFromSeconds(tag.attributes.value(QStringLiteral("ADD_DATE")))});
        ++read_.bookmarkCount;
    }

    // Only the newest folder is ever added to, so the pointers held for the ones around it stay valid.
    void openList()
    {
        listOpensFolder_.push_back(pending_ != nullptr);
        if (pending_)
            open_.push_back(pending_);
        pending_ = nullptr;
    }

    void closeList()
    {
        pending_ = nullptr;
        if (listOpensFolder_.empty())
            return;
        if (listOpensFolder_.back())
            open_.pop_back();
        listOpensFolder_.pop_back();
    }

    BookmarkFileRead& read_;
    std::vector<BookmarkNode*> open_;
    std::vector<bool> listOpensFolder_;
    BookmarkNode* pending_ = nullptr; // a folder whose list may follow
};

} // namespace

int bookmarksIn(const BookmarkNode& node)
{
    int count = int(node.bookmarks.size());
    for (const BookmarkNode& folder : node.folders)
        count += bookmarksIn(folder);
    return count;
}

int foldersIn(const BookmarkNode& node)
{
    int count = int(node.folders.size());
    for (const BookmarkNode& folder : node.folders)
        count += foldersIn(folder);
    return count;
}

bool isWebAddress(const QString& address)
{
    static const QRegularExpression web(QStringLiteral("^(https?|ftp|file):"),
                                        QRegularExpression::CaseInsensitiveOption);
    return web.match(address).hasMatch() && address.size() > address.indexOf(u':') + 1;
}

BookmarkFileRead readBookmarkFile(const QByteArray& bytes)
{
    BookmarkFileRead read;
    Reader reader(read);
    const QString text = decodedText(bytes);
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at)) {
        if (QStringView(text).mid(at).startsWith(u"<!--")) {
            const qsizetype end = text.indexOf(QStringLiteral("-->"), at);
            at = end < 0 ? text.size() : end + 3;
            continue;
        }
        const Tag tag = readTag(text, at);
        at = tag.end;
        reader.tag(tag, text, at);
    }
    return read;
}

namespace {

QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(u'\'', QStringLiteral("&#39;"));
    return out;
}

QString dateAttribute(const QDateTime& added)
{
    return added.isValid() ? QStringLiteral(" ADD_DATE=\"%1\"").arg(added.toSecsSinceEpoch()) : QString();
}

void writeNode(const BookmarkNode& node, int level, QString& out)
{
    const QString indent(level * 4, u' ');
    out += indent + QStringLiteral("<DL><p>\n");
    for (const BookmarkNode& folder : node.folders) {
        out +=
            indent +
            QStringLiteral("    <DT><H3%1>%2</H3>\n").arg(dateAttribute(folder.added), escaped(folder.name));
        writeNode(folder, level + 1, out);
    }
    for (const BookmarkEntry& entry : node.bookmarks)
        out += indent + QStringLiteral("    <DT><A HREF=\"%1\"%2>%3</A>\n")
                            .arg(escaped(entry.address), dateAttribute(entry.added), escaped(entry.title));
    out += indent + QStringLiteral("</DL><p>\n");
}

} // namespace

QByteArray writeBookmarkFile(const BookmarkNode& root)
{
    QString out = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                 "<!-- This is an automatically generated file.\n"
                                 "     It will be read and overwritten.\n"
                                 "     DO NOT EDIT! -->\n"
                                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                                 "<TITLE>Bookmarks</TITLE>\n"
                                 "<H1>Bookmarks</H1>\n");
    writeNode(root, 0, out);
    return out.toUtf8();
}

} // namespace orvane::favorites
