// One record of a Palm database read through a read slot, released when it goes: the module
// document's look-ups read every record this way, so that no slot stays loaded after a look-up.
#pragma once

#include <cstdint>
#include <optional>

#include "store/byte_io.h"
#include "store/pdb_file.h"

namespace kel {

class SlotRecord {
public:
    SlotRecord(PdbFile& file, int slot, std::uint32_t index) : file_(file), slot_(slot) {
        bytes_ = file.ReadRecord(slot, index);
    }
    ~SlotRecord() { file_.ReleaseRecord(slot_); }
    SlotRecord(const SlotRecord&) = delete;
    SlotRecord& operator=(const SlotRecord&) = delete;

    bool Ok() const { return bytes_.has_value(); }
    ByteSpan Bytes() const { return *bytes_; }

private:
    PdbFile& file_;
    int slot_;
    std::optional<ByteSpan> bytes_;
};

}  // namespace kel
