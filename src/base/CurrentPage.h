#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// The page of the active tab, as the windows add it to collections: the name it was opened under (a
// favourite's, a list site's, or the typed address) and the address it shows now. Both are empty while no
// page is open.
struct CurrentPage
{
    QString name;
    QString url;
};

// Opens an address in a tab. A panel names the page it opens (a favourite's, a list site's, a thumbnail's
// name); without a name the page keeps the name of the page before, as a link on the strip does.
using OpenPage = std::function<void(const QString& address, const std::optional<QString>& pageName)>;

} // namespace orvane
