#pragma once

#include "base/SharedState.h"

#include <QStringList>

namespace orvane::favorites {

// The Favorites folders the add-page dialog offers and the Favorites import copies: the top (the
// separator) first, then the tree below it, breadth first. The tree is scanned when first asked for rather
// than at the start, since a long-time user's Favorites can hold thousands of folders.
class FavoriteFolders
{
public:
    explicit FavoriteFolders(const SharedState& state) : state_(state) {}

    const QStringList& all();
    // A folder the user made: it joins the list at once unless the list holds it or is still unscanned (the
    // scan finds it then).
    void add(const QString& folder);
    bool scanned() const { return scanned_; }

private:
    const SharedState& state_;
    QStringList folders_;
    bool scanned_ = false;
};

} // namespace orvane::favorites
