#pragma once

#include <QtGlobal>

class QTableView;

namespace orvane {
struct SharedState;
}

namespace orvane::widgets {

// Gives a grid the text colour the running style asks for (alpha, red, green, blue), on a background that
// text can be read on: the style's text colours were chosen for dark and light grids alike.
void applyGridColors(QTableView& grid, quint32 textColor);

// The same with the colour of the running style (kept in the shared state for the styles past the list).
void applyStyleGridColors(QTableView& grid, SharedState& state);

} // namespace orvane::widgets
