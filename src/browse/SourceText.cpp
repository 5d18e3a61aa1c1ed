/*
 * Cuts a page's source into batches of lines for the source view and colours each shown line.
 * nextShownBatch walks the text from a position, ends lines at line breaks and cuts long lines
 * into pieces of at most kLongestShownPiece. It joins the pieces with "\n", marks the pieces that
 * continue, and its end is where the next call starts. colourLine scans one piece left to right.
 * It starts from the state the previous piece ended in and hands back the state this one ends in,
 * so a comment or quote spread over pieces keeps its colour.
 */
#include "browse/SourceText.h"

#include <algorithm>

namespace orvane::browse {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

void addPiece(ShownBatch& batch, QStringView piece, bool continues)
{
    // The separator goes only between pieces, so a batch of n pieces holds n−1 of them.
    if (batch.pieceCount > 0)
        batch.text += u'\n';
    batch.text += piece;
    // continued holds each piece's index within this batch, not within the whole text.
    if (continues)
        batch.continued.push_back(batch.pieceCount);
    ++batch.pieceCount;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

bool isOneOf(QStringView word, std::initializer_list<QStringView> words)
{
    return std::any_of(words.begin(), words.end(),
                       [word](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
}

SourceColour tagColour(QStringView name)
{
    if (isOneOf(name, {u"table", u"thead", u"tbody", u"tfoot", u"tr", u"th", u"td", u"caption", u"col",
                       u"colgroup"}))
        return SourceColour::TableKeyword;
    if (isOneOf(name, {u"a", u"link", u"base", u"area"}))
        return SourceColour::LinkKeyword;
    return SourceColour::HtmlKeyword;
}

// Where the tag name that starts with the "<" at `at` ends ("<", an optional "/" or "!", the name); `at`
// itself when no name follows.
qsizetype tagNameEnd(QStringView line, qsizetype at)
{
    // The scan skips the "<" and at most one "/" or "!".
    qsizetype i = at + 1;
    if (i < line.size() && (line[i] == u'/' || line[i] == u'!'))
        ++i;
    // The name must begin with a letter, so "<!--", "< " and "<3" give no tag name.
    if (i >= line.size() || !line[i].isLetter())
        return at;
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    return i;
}

// Where the link attribute ("href", "src") that starts at `at` ends, when one followed by "=" does;
// `at` otherwise.
qsizetype linkAttributeEnd(QStringView line, qsizetype at)
{
    // Part of a longer name is not taken: in "data-src" the "src" follows "-", a name character.
    if (at > 0 && isNameChar(line[at - 1]))
        return at;
    qsizetype end = at;
    while (end < line.size() && isNameChar(line[end]))
        ++end;
    if (!isOneOf(line.mid(at, end - at), {u"href", u"src"}))
        return at;
    qsizetype i = end;
    while (i < line.size() && line[i].isSpace())
        ++i;
    // Only a following "=" counts, with spaces allowed, so "href =" is coloured and a plain word
    // "src" in text is not.
    return i < line.size() && line[i] == u'=' ? end : at;
}

// Colours from `from` to the end of `closer`, or to the end of the line, which then ends `inside`;
// answers where the scan goes on.
qsizetype colourTo(QStringView line, qsizetype from, qsizetype searchFrom, QStringView closer,
                   SourceColour colour, SourceState inside, ColouredLine& out)
{
    // The search starts after the opener, so an opening quote does not close itself, and "<!-->"
    // is not closed by its own dashes.
    const qsizetype close = line.indexOf(closer, searchFrom);
    const qsizetype end = close < 0 ? line.size() : close + closer.size();
    // On an empty line inside a comment, from and end are both 0, so no span is added but the
    // state carries on.
    if (end > from)
        out.spans.push_back({from, end - from, colour});
    // Each call overwrites out.end, so the last coloured stretch of the line decides the state it
    // ends in.
    out.end = close < 0 ? inside : SourceState::Text;
    return end;
}

} // namespace

ShownBatch nextShownBatch(QStringView text, qsizetype from, qsizetype size)
{
    ShownBatch batch;
    qsizetype at = from;
    // At least one piece is always taken, even when `size` is 0. A batch therefore may exceed
    // `size` by up to one piece.
    while (!batch.finished && (batch.pieceCount == 0 || batch.text.size() < size)) {
        const qsizetype limit = std::min(text.size(), at + kLongestShownPiece);
        qsizetype stop = at;
        while (stop < limit && !isLineBreak(text[stop]))
            ++stop;
        // A line is cut only when the scan hit the limit with more text after it and that next
        // character is no break. A line of exactly 4000 characters followed by "\n" therefore ends
        // normally, while a 10000-character line comes as 4000, 4000 and 2000, with the first two
        // marked continued.
        if (stop == limit && limit < text.size() && !isLineBreak(text[limit])) {
            // Backing off one character moves a high surrogate into the next piece. The stop − at
            // > 1 check keeps the piece non-empty so the scan always advances.
            if (stop - at > 1 && text[stop - 1].isHighSurrogate())
                --stop;
            addPiece(batch, text.mid(at, stop - at), true);
            at = stop;
            continue;
        }
        addPiece(batch, text.mid(at, stop - at), false);
        // A text ending in a line break sets `at` to its size, so the next round adds an empty
        // last line before finishing.
        if (stop == text.size())
            batch.finished = true;
        else
            at = stop + (text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n' ? 2 : 1);
    }
    batch.end = batch.finished ? text.size() : at;
    return batch;
}

ColouredLine colourLine(QStringView line, SourceState start)
{
    ColouredLine out;
    qsizetype i = 0;
    // A comment or quote carried over from the previous piece is closed, or continued to the
    // line's end, before anything else.
    if (start == SourceState::Comment)
        i = colourTo(line, 0, 0, u"-->", SourceColour::Comment, SourceState::Comment, out);
    else if (start == SourceState::Quote)
        i = colourTo(line, 0, 0, u"\"", SourceColour::QuotedText, SourceState::Quote, out);
    while (i < line.size()) {
        const QChar c = line[i];
        // colourTo consumes comments and quotes whole, so tags and quotes inside them get no
        // colour of their own.
        if (c == u'<' && line.mid(i, 4) == u"<!--") {
            i = colourTo(line, i, i + 4, u"-->", SourceColour::Comment, SourceState::Comment, out);
        } else if (c == u'"') {
            i = colourTo(line, i, i + 1, u"\"", SourceColour::QuotedText, SourceState::Quote, out);
        } else if (const qsizetype name = c == u'<' ? tagNameEnd(line, i) : i; name > i) {
            // nameStart skips the "<" and any "/" or "!". "</td" looks up "td" and comes out
            // TableKeyword, while the span still covers all of "</td".
            const qsizetype nameStart = line[i + 1].isLetter() ? i + 1 : i + 2;
            out.spans.push_back({i, name - i, tagColour(line.mid(nameStart, name - nameStart))});
            i = name;
        } else if (const qsizetype attribute = c.isLetter() ? linkAttributeEnd(line, i) : i; attribute > i) {
            out.spans.push_back({i, attribute - i, SourceColour::LinkKeyword});
            i = attribute;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace orvane::browse
