/*
 * Collects header values and records in memory; nothing reaches the disk until Write, which
 * creates the file, reopens it and adds the records in one call. Every AddRecord overload ends in
 * the one taking a vector, so indexes follow the order of the calls. Write changes nothing in the
 * builder.
 */
#include "tools/module_builder/pdb_builder.h"

#include "store/pdb_file.h"

namespace kel::builder {

PdbBuilder& PdbBuilder::SetName(std::string_view name) {
    name_ = std::string(name);
    return *this;
}

PdbBuilder& PdbBuilder::SetAttributes(std::uint16_t attributes) {
    attributes_ = attributes;
    return *this;
}

std::size_t PdbBuilder::AddRecord(ByteSpan bytes) {
    return AddRecord(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::size_t PdbBuilder::AddRecord(std::vector<std::uint8_t> bytes) {
    records_.push_back(std::move(bytes));
    return records_.size() - 1;
}

std::size_t PdbBuilder::AddRecord(std::string_view bytes) {
    return AddRecord(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool PdbBuilder::Write(std::string_view devicePath) const {
    if (records_.size() > kPdbMaxRecords) {
        return false;
    }
    PdbFile db;
    // Create takes the creator first, the reverse of this class's constructor; both are plain
    // 32-bit values, so the compiler would not notice a swap.
    if (!db.Create(devicePath, creator_, type_) || !db.Open(devicePath, PdbMode::kReadWrite)) {
        return false;
    }
    // Header values first, so that the one rewrite that appends the records carries them.
    if (name_) {
        db.SetName(*name_);
    }
    if (attributes_) {
        db.SetAttributes(*attributes_);
    }
    const std::vector<ByteSpan> records(records_.begin(), records_.end());
    const bool written = db.AddRecords(records);
    db.Close();
    return written;
}

}  // namespace kel::builder
