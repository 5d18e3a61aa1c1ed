#pragma once

#include <QPlainTextEdit>
#include <QTimer>

#include <vector>

namespace orvane::browse::ui {

// The editor of a page's source: a monospaced font, tabs of four, a margin line at column 132 and HTML
// colouring. A long text is put in a batch at a time, so that the window stays usable while tens of
// megabytes arrive; a line of more than a few thousand characters is shown in pieces, which the
// editor's text joins again.
class SourceEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kRightMarginColumn = 132;

    explicit SourceEditor(QWidget* parent = nullptr);

    // Replaces the text; the editor is read-only until the whole of it is in.
    void showSource(const QString& text);
    void clearSource();
    bool isFilling() const { return fillTimer_.isActive(); }

    // The text as written, each line whole (the pieces of a long line joined again).
    const QString& sourceText() const;
    // Selects `length` characters of sourceText() from `start` (counted from 0) and brings them into view.
    void selectSource(qsizetype start, qsizetype length);

signals:
    void sourceShown(); // the whole text is in the editor

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showNextBatch();
    qsizetype editorPosition(qsizetype sourcePosition, bool atEnd) const;

    QTimer fillTimer_;
    QString pending_;                       // the text still being put in
    qsizetype pendingFrom_ = 0;             // where the next batch starts in it
    int nextBlock_ = 0;                     // the line of the editor the next batch starts in
    mutable QString text_;                  // sourceText(), made again after a change
    mutable std::vector<qsizetype> breaks_; // where sourceText() has a line cut into pieces
    mutable bool textStale_ = true;
};

} // namespace orvane::browse::ui
