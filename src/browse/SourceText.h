#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace orvane::browse {

// How a page's source is shown: in batches of lines, long lines cut into pieces, and coloured.

// A longer line is shown in pieces of this length: laying out one line of megabytes would hold the
// window for many seconds, pieces of a few thousand characters take a moment each.
inline constexpr qsizetype kLongestShownPiece = 4000;

struct ShownBatch
{
    QString text;               // the pieces, one "\n" between two
    int pieceCount = 0;         // how many lines the text holds
    std::vector<int> continued; // the pieces (counted from 0) whose line goes on in the next piece
    qsizetype end = 0;          // where the next batch starts in the whole text
    bool finished = false;      // the last piece of the whole text is in this batch
};

// The lines of `text` from `from` on, about `size` characters of them. A line ends at "\r\n", "\r",
// "\n" or a paragraph separator, as it does in the editor; a line longer than kLongestShownPiece comes
// in pieces (never between the halves of a surrogate pair).
ShownBatch nextShownBatch(QStringView text, qsizetype from, qsizetype size);

// The colours of the source editor.
enum class SourceColour
{
    Comment,      // "<!--" to "-->"
    HtmlKeyword,  // a tag's name: "<html", "</body", "<!DOCTYPE"
    TableKeyword, // the names of table tags: "<table", "<tr", "</td"
    LinkKeyword,  // the names of link tags and attributes: "<a", "<link", "href", "src"
    QuotedText,   // "..." on one line
};

struct ColourSpan
{
    qsizetype start;
    qsizetype length;
    SourceColour colour;
    friend bool operator==(const ColourSpan&, const ColourSpan&) = default;
};

// What a line ends inside of; a quoted text goes on only into the next piece of the same line.
enum class SourceState
{
    Text,
    Comment,
    Quote,
};

struct ColouredLine
{
    std::vector<ColourSpan> spans; // in order, none overlapping
    SourceState end = SourceState::Text;
};

ColouredLine colourLine(QStringView line, SourceState start);

} // namespace orvane::browse
