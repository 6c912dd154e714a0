// ItemSource: what feeds a scroll view its items: how many there are and the text of each; it
// tells its listeners (2294, itself as data) when its items changed. The base has no items.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/widgets/notifier.h"

namespace kel {

inline constexpr std::uint16_t kItemsChanged = 2294;

class ItemSource : public Notifier {
public:
    using Notifier::Notifier;

    virtual int GetCount() { return 0; }
    // The text of the item at the index, shown in a cell at (row, column); empty when there is
    // none.
    virtual std::string_view GetItemText(int /*row*/, int /*column*/, int /*index*/) { return {}; }

    // The listeners hear that the items changed.
    void NotifyItemsChanged() { Broadcast(kItemsChanged, this); }
};

}  // namespace kel
