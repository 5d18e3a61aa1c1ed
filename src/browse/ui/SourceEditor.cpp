#include "browse/ui/SourceEditor.h"

#include "browse/SourceText.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>

namespace orvane::browse::ui {

namespace {

// About this many characters go into the editor at a time: each batch takes a few dozen milliseconds.
constexpr qsizetype kBatchSize = 64 * 1024;

// Marks a line of the editor that the next line continues: the two are one line of the source.
class ContinuedLine final : public QTextBlockUserData
{
};

bool continues(const QTextBlock& block)
{
    return block.isValid() && dynamic_cast<ContinuedLine*>(block.userData()) != nullptr;
}

class SourceHighlighter final : public QSyntaxHighlighter
{
public:
    explicit SourceHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        formats_[int(SourceColour::Comment)].setForeground(QColor(0xC0, 0xC0, 0xC0)); // silver
        formats_[int(SourceColour::Comment)].setFontItalic(true);
        formats_[int(SourceColour::HtmlKeyword)].setForeground(QColor(0x00, 0x00, 0x80));  // navy
        formats_[int(SourceColour::TableKeyword)].setForeground(QColor(0x80, 0x80, 0x00)); // olive
        formats_[int(SourceColour::LinkKeyword)].setForeground(QColor(0xFF, 0x00, 0x00));  // red
        formats_[int(SourceColour::QuotedText)].setForeground(QColor(0x00, 0x00, 0xFF));   // blue
    }

protected:
    void highlightBlock(const QString& text) override
    {
        auto start = SourceState(std::max(previousBlockState(), 0));
        // A quoted text ends with its line; it goes on only into the next piece of a long line.
        if (start == SourceState::Quote && !continues(currentBlock().previous()))
            start = SourceState::Text;
        const ColouredLine line = colourLine(text, start);
        for (const ColourSpan& span : line.spans)
            setFormat(int(span.start), int(span.length), formats_[int(span.colour)]);
        setCurrentBlockState(int(line.end));
    }

private:
    QTextCharFormat formats_[int(SourceColour::QuotedText) + 1];
};

QFont sourceFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Where Courier New is missing, the typewriter font that comes with the program's packages.
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"), font.family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

SourceEditor::SourceEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("SourceEditor"));
    setAccessibleName(QStringLiteral("Web Page Source"));
    setFont(sourceFont());
    // Lines wrap at the window's edge: without wrapping, the editor measures every line's full width.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    new SourceHighlighter(document());
    connect(document(), &QTextDocument::contentsChanged, this, [this] { textStale_ = true; });
    fillTimer_.setInterval(0);
    connect(&fillTimer_, &QTimer::timeout, this, &SourceEditor::showNextBatch);
}

void SourceEditor::showSource(const QString& text)
{
    clearSource();
    pending_ = text;
    setReadOnly(true);
    showNextBatch();
}

void SourceEditor::clearSource()
{
    fillTimer_.stop();
    pending_ = QString();
    pendingFrom_ = 0;
    nextBlock_ = 0;
    // Putting a page in is not an edit the user could undo, and its undo steps would double the memory.
    document()->setUndoRedoEnabled(false);
    clear();
    setReadOnly(false);
}

void SourceEditor::showNextBatch()
{
    const ShownBatch batch = nextShownBatch(pending_, pendingFrom_, kBatchSize);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit: the colouring runs when it ends, and by then it knows which lines go on in the next.
    cursor.beginEditBlock();
    cursor.insertText(nextBlock_ == 0 ? batch.text : u'\n' + batch.text);
    for (const int piece : batch.continued)
        document()->findBlockByNumber(nextBlock_ + piece).setUserData(new ContinuedLine);
    cursor.endEditBlock();
    nextBlock_ += batch.pieceCount;
    pendingFrom_ = batch.end;
    if (!batch.finished) {
        fillTimer_.start();
        return;
    }
    fillTimer_.stop();
    pending_ = QString();
    setReadOnly(false);
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
    emit sourceShown();
}

const QString& SourceEditor::sourceText() const
{
    if (!textStale_)
        return text_;
    text_.clear();
    text_.reserve(document()->characterCount());
    breaks_.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        text_ += block.text();
        if (!block.next().isValid())
            break;
        if (continues(block))
            breaks_.push_back(text_.size());
        else
            text_ += u'\n';
    }
    textStale_ = false;
    return text_;
}

// Each piece break before a position of the source text adds one position in the editor.
qsizetype SourceEditor::editorPosition(qsizetype sourcePosition, bool atEnd) const
{
    const auto before = atEnd ? std::lower_bound(breaks_.begin(), breaks_.end(), sourcePosition)
                              : std::upper_bound(breaks_.begin(), breaks_.end(), sourcePosition);
    return sourcePosition + (before - breaks_.begin());
}

void SourceEditor::selectSource(qsizetype start, qsizetype length)
{
    sourceText();
    const qsizetype from = editorPosition(start, false);
    const qsizetype to = std::max(from, editorPosition(start + length, true));
    QTextCursor cursor(document());
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Tabs stay four characters wide whatever size the style gives the font.
void SourceEditor::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        setTabStopDistance(4 * fontMetrics().horizontalAdvance(u' '));
}

void SourceEditor::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const qreal x = contentOffset().x() + document()->documentMargin() +
                    kRightMarginColumn * fontMetrics().horizontalAdvance(u' ');
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(QLineF(x, 0, x, viewport()->height()));
}

} // namespace orvane::browse::ui
