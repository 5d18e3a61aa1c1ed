#pragma once

#include "store/TableLayout.h"

#include <QVariant>

namespace orvane::store {

// Brings a value to the field's own type (text whole, numbers, booleans, moments, PNG bytes);
// null stays null.
QVariant normalised(const QVariant& value, FieldType type);

// Exact, case-sensitive equality as filters and locate use it; an empty text equals a null one.
bool sameValue(const QVariant& a, const QVariant& b, FieldType type);

// Ascending, case-sensitive order as indexes use it; null comes first.
int compareValues(const QVariant& a, const QVariant& b, FieldType type);

} // namespace orvane::store
