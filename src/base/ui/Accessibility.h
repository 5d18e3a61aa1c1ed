#pragma once

namespace orvane::widgets {

// Screen readers on this desktop hear a combo box named by the item it shows ("Simple Login"), not by its
// label ("Type:"). From this call on, a combo box given a name of its own, or a label that names it, is
// named by that; its item stays its value. Called once the application object exists.
void nameComboBoxesByTheirLabels();

} // namespace orvane::widgets
