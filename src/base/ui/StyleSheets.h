#pragma once

#include <QString>

namespace orvane {
struct SharedState;
}

namespace orvane::widgets {

// The file of the style called `name` in the styles folder; empty for a name that is not a plain file
// name, which no style can have.
QString styleFile(const SharedState& state, const QString& name);

// Gives every window of the program the style called `name`. False, with the style in use kept, when its
// file is missing or cannot be read.
bool applyStyle(const SharedState& state, const QString& name);

} // namespace orvane::widgets
