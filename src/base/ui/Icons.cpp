/*
 * Maps a position to one of the current style's standard icons; a position outside 0 to 3 gives a
 * null icon instead of reading past the table.
 */
#include "base/ui/Icons.h"

#include <QApplication>
#include <QStyle>

namespace orvane::widgets {

QIcon iconImage(int position)
{
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                      QStyle::SP_DriveNetIcon, QStyle::SP_DirLinkIcon};
    if (position < 0 || position >= int(std::size(pictures)))
        return {};
    return QApplication::style()->standardIcon(pictures[position]);
}

} // namespace orvane::widgets
