#pragma once

class QColor;
class QTableView;

namespace orvane::widgets {

// The least contrast between text and its background that WCAG's level AA asks for (normal-size text).
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours as WCAG defines it, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Gives a grid the colours of the style in use: its text and both row backgrounds come from the palette the
// style gives grids, so a light style has a light grid and a dark style a dark one. Where a style's text
// would be hard to read on its rows, the text turns black or white, whichever reads better.
void applyStyleGridColors(QTableView& grid);

} // namespace orvane::widgets
