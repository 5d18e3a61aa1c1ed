#pragma once

#include <QtGlobal>

class QTableView;

namespace orvane::widgets {

// Gives a grid the text colour the running style asks for (alpha, red, green, blue), on a background that
// text can be read on: the style's text colours were chosen for dark and light grids alike.
void applyGridColors(QTableView& grid, quint32 textColor);

} // namespace orvane::widgets
