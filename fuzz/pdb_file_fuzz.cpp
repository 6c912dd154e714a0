// A fuzzed file read as a Palm database: opened, every record read into the read slots and
// inflated, and the same file read by the direct readers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_setup.h"
#include "store/pdb_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    auto& text = fuzz::Services().buffers.text;

    PdbFile db;
    if (db.Open(path, PdbMode::kRead)) {
        for (std::uint32_t i = 0; i < db.RecordCount(); ++i) {
            const int slot = static_cast<int>(i % PdbFile::kSlotCount);
            const auto record = db.ReadRecord(slot, i);
            const std::uint32_t recordSize = *db.RecordSize(i);
            // An open database reads every record that fits a slot, whole and NUL-terminated.
            if (record.has_value() != (recordSize <= PdbFile::kMaxSlotRecord)) {
                std::abort();
            }
            if (record) {
                if (record->size() != recordSize || record->data()[record->size()] != 0) {
                    std::abort();
                }
                InflateRecord(*record, text, EngineBuffers::kInflateCapacity, text);
            }
        }
        if (db.ReadRecord(0, db.RecordCount())) {
            std::abort();
        }
    }

    std::uint32_t type = 0;
    ReadPdbTypeAndCreator(path, type);
    const std::uint32_t count = ReadPdbRecordCountDirect(path, fuzz::Services());
    // A few records from each end, and one past the count.
    for (std::uint32_t i = 0; i <= count; ++i) {
        if (i == 8 && count > 16) {
            i = count - 8;
        }
        const auto record = ReadPdbRecordDirect(path, true, i, fuzz::Services());
        if (record && record->size() > EngineBuffers::kInflateCapacity) {
            std::abort();
        }
    }
    return 0;
}
