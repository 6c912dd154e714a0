/*
 * Turns chapter records into lists of entries and back, field by field in byte order, so reading
 * and writing must change together.
 */
#include "content/userdb/note_index_entry.h"

namespace kel {

// Key 0x0312 becomes verse 3 and second 0x12, so keys sort by verse first and then by second.
void NoteIndexEntry::SetKey(std::uint16_t key) {
    verse = static_cast<std::uint8_t>(key >> 8);
    second = static_cast<std::uint8_t>(key);
}

NoteIndexEntry NoteIndexEntry::Read(ByteReader& in) {
    NoteIndexEntry e;
    e.verse = in.U8();
    e.second = in.U8();
    e.byte2 = in.U8();
    e.bytes3to4 = in.U16();
    e.code = in.U8();
    e.textRecord = in.U16();
    e.state = in.U8();
    e.byte9 = in.U8();
    return e;
}

void NoteIndexEntry::Write(ByteWriter& out) const {
    out.U8(verse).U8(second).U8(byte2).U16(bytes3to4).U8(code).U16(textRecord).U8(state).U8(byte9);
}

std::vector<NoteIndexEntry> NoteIndexEntry::ReadList(ByteSpan record) {
    return ReadWholeEntries<NoteIndexEntry>(record, 0, kMaxEntries);
}

std::vector<std::uint8_t> NoteIndexEntry::ListBytes(const std::vector<NoteIndexEntry>& entries) {
    return WholeEntryBytes(entries);
}

}  // namespace kel
