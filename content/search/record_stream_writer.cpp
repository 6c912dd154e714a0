/*
 * Builds a record database by queueing records in memory and adding them in one batch when the
 * stream closes. Appended text gathers in buffer_, Flush turns it into a pending record, and Close
 * hands all pending records to the database. Records below firstPending_ are in the database,
 * while those from there up to nextRecord_ sit in pending_, and reads and writes choose between
 * the two by index. CreateModule must succeed before the other calls do any work.
 */
#include "content/search/record_stream_writer.h"

#include <algorithm>

#include "content/search/ebook_header_record.h"

namespace kel {
namespace {

constexpr std::uint32_t kBlankRecords = 4;  // records 2 to 5

std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A record's text as read back: at most a record's worth of bytes.
std::string RecordText(ByteSpan bytes) {
    const ByteSpan kept = bytes.first(std::min(bytes.size(), RecordStreamWriter::kMaxRecord));
    return std::string(kept.begin(), kept.end());
}

}  // namespace

RecordStreamWriter::RecordStreamWriter(std::string path, std::string title, std::string type)
    : path_(std::move(path)), title_(std::move(title)), type_(std::move(type)) {}

// The result of Close is lost here, so a caller that must know whether the records were written
// calls Close itself first.
RecordStreamWriter::~RecordStreamWriter() { Close(); }

bool RecordStreamWriter::CreateModule(bool append, bool results, std::string_view name) {
    Close();
    pending_.clear();
    buffer_.clear();
    if (append) {
        if (!database_.Open(path_, PdbMode::kReadWrite)) {
            return false;
        }
        open_ = true;
        // New records are numbered on from those present: with 40 in the database, the first
        // pending one is record 40, and record 41 is pending_[1].
        firstPending_ = nextRecord_ = firstTextRecord_ = database_.RecordCount();
        return true;
    }
    // Create replaces a module that exists: the old results go.
    const std::uint32_t creator = results ? kResultsCreator : kEBookCode;
    const std::uint32_t type = results ? kResultsType : kEBookCode;
    if (!database_.Create(path_, creator, type) || !database_.Open(path_, PdbMode::kReadWrite)) {
        return false;
    }
    open_ = true;
    firstPending_ = 0;
    nextRecord_ = 0;

    EBookHeaderRecord header;
    header.title = title_;
    header.type = type_;
    header.compression = EBookHeaderRecord::kPlainTextCompression;
    header.indexRecordCount = 2;
    // These numbers depend on the order of the AddPending calls below: the header is record 0, the
    // notice 1, and records 3 to 5 are blank ones.
    header.wordListRecord = 3;
    header.keyIndexRecord = 4;
    header.strongsKeyIndexRecord = 5;
    header.firstTextRecord = static_cast<std::uint16_t>(kFirstTextRecord);
    header.featureFlags =
        results ? EBookHeaderRecord::kResultsFlags : EBookHeaderRecord::kPlainEBookFlags;
    if (results) {
        header.name = std::string(name);
    }
    AddPending(header.Build());
    AddPending(BytesOf(kNotice));
    for (std::uint32_t i = 0; i < kBlankRecords; ++i) {
        AddPending(BytesOf(" "));
    }
    firstTextRecord_ = kFirstTextRecord;
    return true;
}

void RecordStreamWriter::AddPending(std::vector<std::uint8_t> bytes) {
    pending_.push_back(std::move(bytes));
    ++nextRecord_;
}

bool RecordStreamWriter::Append(std::string_view text) {
    if (!open_ || text.size() >= kBufferSize) {
        return false;
    }
    // Flushing before the text is added keeps each appended piece whole within one record and
    // buffer_ below kBufferSize.
    if (buffer_.size() + text.size() >= kBufferSize) {
        Flush();
    }
    buffer_ += text;
    return true;
}

void RecordStreamWriter::Flush() {
    if (!buffer_.empty()) {
        AddPending(BytesOf(buffer_));
        buffer_.clear();
    }
}

// Text still in buffer_ belongs to no record yet, so it can't be read here until a flush.
std::optional<std::string> RecordStreamWriter::ReadRecord(std::uint32_t index) {
    if (!open_) {
        return std::nullopt;
    }
    if (index >= firstPending_ && index < nextRecord_) {
        return RecordText(pending_[index - firstPending_]);
    }
    const auto bytes = database_.ReadRecord(read_slots::kText, index);
    std::optional<std::string> text;
    if (bytes) {
        text = RecordText(*bytes);
    }
    // The slot is released only after the bytes have been copied into text.
    database_.ReleaseRecord(read_slots::kText);
    return text;
}

bool RecordStreamWriter::WriteRecord(std::uint32_t index, std::string_view text) {
    if (!open_ || text.size() > kMaxRecord) {
        return false;
    }
    if (index >= firstPending_ && index < nextRecord_) {
        pending_[index - firstPending_] = BytesOf(text);
        return true;
    }
    const std::vector<std::uint8_t> bytes = BytesOf(text);
    return index < database_.RecordCount() && database_.ReplaceRecord(ByteSpan(bytes), index);
}

// Only pending places can take an insert; later pending records move up one number, and index ==
// nextRecord_ adds at the end.
bool RecordStreamWriter::InsertRecord(std::uint32_t index, std::string_view text) {
    if (!open_ || text.size() > kMaxRecord || index < firstPending_ || index > nextRecord_) {
        return false;
    }
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(index - firstPending_),
                    BytesOf(text));
    ++nextRecord_;
    return true;
}

bool RecordStreamWriter::Close() {
    if (!open_) {
        return true;
    }
    Flush();
    std::vector<ByteSpan> records;
    records.reserve(pending_.size());
    for (const auto& bytes : pending_) {
        // The spans view the vectors in pending_, which must stay unchanged until AddRecords
        // returns.
        records.emplace_back(bytes);
    }
    const bool written = database_.AddRecords(records);
    database_.Close();
    pending_.clear();
    open_ = false;
    return written;
}

}  // namespace kel
