#pragma once

class QGridLayout;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace orvane::widgets {

// A text box with its label in a row of a form; screen readers name the box by the label's text.
QLineEdit* labelledBox(QGridLayout* form, const char* caption, const char* name, int row);

// A grid that shows a table's rows: rows 21 high in alternating colours, one whole row selected at a
// time, nothing edited in place.
void setUpRecordGrid(QTableWidget* grid);

} // namespace orvane::widgets
