#pragma once

#include <QLabel>

namespace orvane::widgets {

// A one-line label for texts of any length, such as a status line: it shows as much of its text as fits,
// ending in "…", and the whole text in its tool tip. Its text never makes its window wider.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The whole text: what text() and screen readers give, and the tool tip.
    void setWholeText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane::widgets
