#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvane::widgets {

// Asks to which device something private goes, each listed by its name. No device is chosen until the
// user picks one; answers its position, or -1 when the user cancelled.
int chooseDevice(QWidget* parent, const QString& question, const QStringList& devices);

} // namespace orvane::widgets
