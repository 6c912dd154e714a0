// Qt's key codes as the program's virtual-key numbers, so that the key bindings and hot keys
// stored in settings files keep their meaning. One table, used by both shells.
#pragma once

#include <cstdint>

namespace kel::platform {

// The virtual-key number of a Qt key (Qt::Key); keys of the numeric keypad (keypad set) have
// numbers of their own. 0 for a key the program does not know.
std::uint32_t VirtualKeyFromQtKey(int qtKey, bool keypad);

}  // namespace kel::platform
