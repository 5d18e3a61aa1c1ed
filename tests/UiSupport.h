#pragma once

#include <QString>

class QWidget;

namespace orvane::test {

// The name a screen reader announces for a widget.
QString accessibleName(QWidget* widget);

// The first widget under `root` (or `root` itself) that a screen reader announces as `name`.
QWidget* findByAccessibleName(QWidget* root, const QString& name);

} // namespace orvane::test
