#pragma once

#include <initializer_list>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace orvane::widgets {

// A label for `buddy`: its mnemonic and a click on it give the buddy the focus.
QLabel* buddyLabel(const char* caption, QWidget* buddy);
// The same, and screen readers name `control` by the caption.
QLabel* captionFor(QWidget* control, const char* caption);

// A label that shows a result (a status, a mode, a count) is read out by what it says: screen readers name
// it by its current text, which Qt keeps up to date and announces for a label without a name of its own;
// the name it was given, which says what it is for, becomes its description.
void readOutText(QLabel& label);

// A text box with its label in a row of a form; screen readers name the box by the label's text.
QLineEdit* labelledBox(QGridLayout* form, const char* caption, const char* name, int row);

// A column of a record grid: its field name as title, and its width (0 for a column kept hidden).
struct GridColumn
{
    const char* field;
    int width;
};

// A grid that shows a table's rows: the columns given, rows 21 high in alternating colours, one whole
// row selected at a time, nothing edited in place; screen readers name it `accessibleName`.
QTableWidget* recordGrid(QWidget* parent, const char* name, const char* accessibleName,
                         std::initializer_list<GridColumn> columns);

} // namespace orvane::widgets
