/*
 * Finds a style's file in the styles folder and loads it as the stylesheet of the whole
 * application.
 */
#include "base/ui/StyleSheets.h"

#include "base/SharedState.h"

#include <QApplication>
#include <QFile>

namespace orvane::widgets {

QString styleFile(const SharedState& state, const QString& name)
{
    // Separators, "." and ".." are refused, because with them the joined path could point outside
    // the styles folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    return state.folders.stylesFolder + state.separator + name;
}

bool applyStyle(const SharedState& state, const QString& name)
{
    QFile file(styleFile(state, name));
    // An empty file name means styleFile refused the name, so such a name fails the same way as a
    // missing file.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

} // namespace orvane::widgets
