#pragma once

#include <QIcon>

namespace orvane::widgets {

// The main window's icon image: 0 a page, 1 a calendar, 2 a site, 3 an address.
QIcon iconImage(int position);

} // namespace orvane::widgets
