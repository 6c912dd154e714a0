/*
 * Reads and edits a record database: a header, a list of 8-byte entries and the record data behind
 * them. Open checks the layout and turns offsets into sizes, which the later reads and edits rely
 * on. Edits that change the layout hand Rewrite a plan of the new file, and it replaces the old
 * file only once the new one is complete. Between BeginUpdate and CommitUpdate the same methods
 * work on a copy beside the database. The free functions inflate a record or read a database by
 * path alone, without a PdbFile object.
 */
#include "store/pdb_file.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "store/document_services.h"
#include "store/engine_buffers.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/roles/pane_documents.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Both dates of a new database: the bytes 06 D1 44 AE.
constexpr std::uint32_t kNewDatabaseDate = 0x06D144AE;
constexpr std::uint16_t kNewDatabaseVersion = 2;
constexpr std::string_view kBibleFolder = "\\My Documents\\Bible\\";
// The two suffixes can stack: while "a.pdb" is being updated, its working copy is "a.pdb.new", and
// a Rewrite of that copy goes through "a.pdb.new.tmp".
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kWorkingCopySuffix = ".new";
constexpr std::string_view kInflateErrorText = "de-comp error";
// Offsets and sizes are 32-bit fields, so a database never grows past this.
constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kCopyChunk = 64 * 1024;
// ReadPdbRecordDirect cuts a longer record to this many bytes instead of refusing it.
constexpr std::size_t kDirectRecordMax = EngineBuffers::kInflateCapacity;

bool HasSeparator(std::string_view text) {
    return text.find_first_of("\\/") != std::string_view::npos;
}

// One pass from the left: each doubled separator becomes one.
void ReduceDoubled(std::string& text, char separator) {
    // The partner of a pair is skipped without being looked at again, so a run is halved, not
    // collapsed: two separators become one, four become two, and three become two.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator) {
            ++i;
        }
    }
    text = std::move(out);
}

std::string ReduceBothDoubled(std::string text) {
    ReduceDoubled(text, '\\');
    ReduceDoubled(text, '/');
    return text;
}

// A candidate path for a module name in folder: ".pdb" unless the path names a known kind of
// file already; storage-card candidates use '\', the others '/'.
std::string MakeCandidate(std::string_view folder, std::string_view name, std::string_view suffix,
                          bool storageCard) {
    // The kind is matched case-sensitively and anywhere in the path, folder included: "kjv"
    // becomes "kjv.pdb", while "kjv.prc" stays as it is. Only the second list knows ".wav".
    static constexpr std::string_view kCardKinds[] = {".pdb", ".PDB", ".prc", ".PRC", ".ogg"};
    static constexpr std::string_view kOtherKinds[] = {".pdb", ".PDB", ".prc",
                                                       ".wav", ".PRC", ".ogg"};
    std::string path(folder);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += name;
    path += suffix;
    const std::span<const std::string_view> kinds =
        storageCard ? std::span<const std::string_view>(kCardKinds)
                    : std::span<const std::string_view>(kOtherKinds);
    if (std::none_of(kinds.begin(), kinds.end(),
                     [&](std::string_view kind) { return path.find(kind) != std::string::npos; })) {
        path += ".pdb";
    }
    // Unifying the separators has to come before the reduction. A folder "/a/" got a '\' appended
    // above because it does not end in one; "/a/\kjv.pdb" turns into "/a//kjv.pdb" here and only
    // then can be reduced to "/a/kjv.pdb".
    const char from = storageCard ? '/' : '\\';
    const char to = storageCard ? '\\' : '/';
    std::replace(path.begin(), path.end(), from, to);
    ReduceDoubled(path, to);
    return path;
}

// A file written beside the database: deleted again unless Keep() takes its handle.
class ScratchFile {
public:
    explicit ScratchFile(std::string path)
        : path_(std::move(path)), file_(platform::File::Create(path_)) {}
    // This makes early returns clean up after themselves: as long as the handle is still here, the
    // file is unfinished and goes away. After Keep() there is no open handle left and the file
    // stays on disk.
    ~ScratchFile() {
        if (file_.IsOpen()) {
            file_.Close();
            platform::DeleteDeviceFile(path_);
        }
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    platform::File& File() { return file_; }
    platform::File Keep() { return std::move(file_); }

private:
    // Must stay declared before file_, whose initializer reads it; members are initialized in the
    // order of their declaration.
    std::string path_;
    platform::File file_;
};

// Copies length bytes of from at fromAt to to at toAt, a chunk at a time; zeros when from is
// null.
bool CopyBytes(const platform::File* from, std::uint64_t fromAt, platform::File& to,
               std::uint64_t toAt, std::uint64_t length) {
    // The chunk starts out as zeros and nothing is read into it when from is null, so the same
    // loop writes the zeros. A length of 150000 goes out as 65536, 65536 and 18928 bytes; a length
    // of 0 writes nothing and succeeds.
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyChunk)));
    for (std::uint64_t done = 0; done < length;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kCopyChunk));
        const std::span<std::uint8_t> part(chunk.data(), n);
        if ((from != nullptr && !from->ReadExactAt(fromAt + done, part)) ||
            !to.WriteAt(toAt + done, part)) {
            return false;
        }
        done += n;
    }
    return true;
}

// A database opened for one direct read; closed when the path is too long or the file missing.
platform::File OpenDirect(std::string_view path) {
    return path.size() <= kPdbMaxPath
               ? platform::File::OpenExisting(path, platform::FileAccess::kRead)
               : platform::File();
}

// What a direct read needs of a database: its header, when the record list fits the file.
struct DirectView {
    PdbHeader header;
    std::uint64_t size = 0;
    std::uint64_t listEnd = 0;
};

// Checks only that the list fits, in 64-bit arithmetic so that no count can wrap. The offsets in
// the list are not looked at; a caller that follows one has to check it against listEnd and size.
std::optional<DirectView> ReadDirectView(const platform::File& file) {
    std::array<std::uint8_t, kPdbHeaderSize> bytes{};
    const auto size = file.Size();
    const auto header = file.ReadExactAt(0, bytes) ? PdbHeader::Parse(bytes) : std::nullopt;
    if (!size || !header) {
        return std::nullopt;
    }
    const std::uint64_t listEnd =
        kPdbHeaderSize + std::uint64_t{header->recordCount} * kPdbRecordEntrySize;
    if (listEnd > *size) {
        return std::nullopt;
    }
    return DirectView{*header, *size, listEnd};
}

void ShowNotice(Reporter& reporter, const std::string& text) {
    reporter.ShowNotice(platform::CharToWide(text));
}

void StoreInflateError(std::span<char> text) {
    // The text goes in whole with its NUL or not at all: its 13 characters need a buffer of at
    // least 14, and a smaller one is left untouched.
    if (text.size() > kInflateErrorText.size()) {
        std::copy(kInflateErrorText.begin(), kInflateErrorText.end(), text.begin());
        text[kInflateErrorText.size()] = '\0';
    }
}

}  // namespace

// ---- header ----

std::optional<PdbHeader> PdbHeader::Parse(ByteSpan bytes) {
    ByteReader in(bytes);
    PdbHeader h;
    // The name is checked before it is copied into the fixed array; the numbers are checked
    // together after the last one. The reading order is the file's layout, so Write must put the
    // fields out in the same order.
    const ByteSpan name = in.Bytes(kPdbNameSize);
    if (in.Failed()) {
        return std::nullopt;
    }
    std::copy(name.begin(), name.end(), h.name.begin());
    h.attributes = in.U16();
    h.version = in.U16();
    h.creationDate = in.U32();
    h.modificationDate = in.U32();
    h.backupDate = in.U32();
    h.modificationNumber = in.U32();
    h.appInfoId = in.U32();
    h.sortInfoId = in.U32();
    h.type = in.U32();
    h.creator = in.U32();
    h.uniqueIdSeed = in.U32();
    h.nextRecordListId = in.U32();
    h.recordCount = in.U16();
    if (in.Failed()) {
        return std::nullopt;
    }
    return h;
}

PdbHeader PdbHeader::ForNewDatabase(std::string_view path, std::uint32_t creator,
                                    std::uint32_t type) {
    PdbHeader h;
    h.SetName(PdbFile::NameFromPath(path));
    h.version = kNewDatabaseVersion;
    h.creationDate = kNewDatabaseDate;
    h.modificationDate = kNewDatabaseDate;
    h.type = type;
    h.creator = creator;
    return h;
}

void PdbHeader::Write(ByteWriter& out) const {
    out.Bytes(ByteSpan(name))
        .U16(attributes)
        .U16(version)
        .U32(creationDate)
        .U32(modificationDate)
        .U32(backupDate)
        .U32(modificationNumber)
        .U32(appInfoId)
        .U32(sortInfoId)
        .U32(type)
        .U32(creator)
        .U32(uniqueIdSeed)
        .U32(nextRecordListId)
        .U16(recordCount);
}

std::string PdbHeader::Name() const {
    ByteReader in{ByteSpan(name)};
    return in.Text(kPdbNameSize);
}

void PdbHeader::SetName(std::string_view text) {
    // Clearing first keeps the tail of a longer old name from showing behind a shorter new one. At
    // most kPdbNameSize - 1 bytes are copied, so the last byte stays 0 and the name is always
    // terminated.
    name.fill(0);
    const std::size_t n = std::min(text.size(), kPdbNameSize - 1);
    std::copy_n(text.begin(), n, name.begin());
}

// ---- object ----

PdbFile::PdbFile() = default;

// Only the address is kept, so folders must outlive this object. An object made without it
// resolves names with an empty database folder.
PdbFile::PdbFile(const ReaderFolders& folders) : folders_(&folders) {}

PdbFile::~PdbFile() { Close(); }

// The access follows mode_, so mode_ has to be set before the call. ReadRecord comes back here to
// reopen a file with the access it had.
platform::File PdbFile::OpenHandle(std::string_view path) const {
    return platform::File::OpenExisting(path, mode_ == PdbMode::kRead
                                                  ? platform::FileAccess::kRead
                                                  : platform::FileAccess::kReadWrite);
}

bool PdbFile::Open(std::string_view nameOrPath, PdbMode mode) {
    // Close has to come first: ModuleFileExists stores the path it found in path_ only while no
    // database is open, and OpenHandle below uses that path. The rest is read into locals and
    // moved to the members at the end, so a file that fails a check leaves the object closed, with
    // path_ still naming it.
    Close();
    if (!ModuleFileExists(nameOrPath)) {
        return false;
    }
    mode_ = mode;
    platform::File file = OpenHandle(path_);
    if (!file.IsOpen()) {
        return false;
    }
    const auto size = file.Size();
    std::array<std::uint8_t, kPdbHeaderSize> headerBytes{};
    if (!size || *size > kMaxFileSize || *size < kPdbHeaderSize ||
        !file.ReadExactAt(0, headerBytes)) {
        return false;
    }
    const auto header = PdbHeader::Parse(headerBytes);
    if (!header) {
        return false;
    }
    const std::uint32_t count = header->recordCount;
    const std::uint64_t listEnd = kPdbHeaderSize + std::uint64_t{count} * kPdbRecordEntrySize;
    if (listEnd > *size) {
        return false;
    }
    std::vector<std::uint8_t> listBytes(listEnd - kPdbHeaderSize);
    if (!file.ReadExactAt(kPdbHeaderSize, listBytes)) {
        return false;
    }
    ByteReader in{ByteSpan(listBytes)};
    std::vector<Record> records(count);
    // Starting at the list's end makes the loop's comparison also refuse a first record that would
    // overlap the list.
    std::uint64_t previous = listEnd;
    for (Record& record : records) {
        record.entry.offset = in.U32();
        record.entry.attributes = in.U32();
        // Ascending (equal offsets are empty records), behind the record list, inside the file.
        if (record.entry.offset < previous || record.entry.offset > *size) {
            return false;
        }
        previous = record.entry.offset;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A record's size is not stored; it runs to the next record's offset, or to the end of the
        // file for the last one. Offsets 110, 150 and 150 in a file of 200 bytes give sizes 40, 0
        // and 50. The ascending order checked above keeps the subtraction from going below zero.
        const std::uint64_t end = i + 1 < records.size() ? records[i + 1].entry.offset : *size;
        records[i].size = static_cast<std::uint32_t>(end - records[i].entry.offset);
    }
    file_ = std::move(file);
    header_ = *header;
    headerChanged_ = false;
    fileSize_ = *size;
    records_ = std::move(records);
    return true;
}

bool PdbFile::Create(std::string_view nameOrPath, std::uint32_t creator, std::uint32_t type) {
    Close();
    std::string path;
    if (HasSeparator(nameOrPath)) {
        path = nameOrPath;
    } else {
        // The result can be ignored because path is set either way: to the file found, or else to
        // the last candidate, which is where the new database then goes.
        ResolveModulePath(path, nameOrPath, "");
    }
    if (path.size() > kPdbMaxPath) {
        return false;
    }
    platform::File file = platform::File::Create(path);
    if (!file.IsOpen()) {
        return false;
    }
    // Only a header is written and the handle is a local one, so no database is open when Create
    // returns. A caller that wants to add records has to Open it for writing.
    InitHeader(path, creator, type);
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    header_.Write(out);
    if (!file.WriteAt(0, bytes) || !file.Flush()) {
        return false;
    }
    headerChanged_ = false;
    return true;
}

std::string PdbFile::ActivePath() const {
    // During an update path_ keeps naming the database to be replaced, while the open handle
    // belongs to the working copy. Code that reopens, rewrites or deletes the open file must
    // therefore ask for this path and not use path_.
    return updating_ ? path_ + std::string(kWorkingCopySuffix) : path_;
}

// False during an update, when the handle belongs to the working copy and would differ from the
// file at path_ in any case.
bool PdbFile::IsReplaced() const { return file_.IsOpen() && !updating_ && !file_.IsFileAt(path_); }

void PdbFile::Close() {
    if (updating_) {
        // An update that was not committed leaves the database as it was.
        file_.Close();
        // The copy must be deleted while updating_ is still set. Once it is false, ActivePath()
        // names the database itself, and the delete would remove that.
        platform::DeleteDeviceFile(ActivePath());
        updating_ = false;
        mode_ = modeBeforeUpdate_;
    }
    if (file_.IsOpen()) {
        if (Writable()) {
            // SetName and SetAttributes change only the header in memory, so for a database open
            // for writing this is the last chance to store them.
            if (headerChanged_) {
                std::vector<std::uint8_t> bytes;
                ByteWriter out(bytes);
                header_.Write(out);
                file_.WriteAt(0, bytes);
            }
            file_.Flush();
        }
        file_.Close();
    }
    headerChanged_ = false;
    fileSize_ = 0;
    path_.clear();
    records_.clear();
}

// Also works on a database opened for reading only: the working copy is opened for writing, and
// the mode switches to match until CommitUpdate or Close puts the old one back. The database file
// is not written to before the commit.
bool PdbFile::BeginUpdate() {
    if (!file_.IsOpen() || updating_) {
        return false;
    }
    ScratchFile copy(path_ + std::string(kWorkingCopySuffix));
    if (!copy.File().IsOpen()) {
        return false;
    }
    // The header as this object holds it, then the stored bytes behind it.
    std::vector<std::uint8_t> front;
    ByteWriter out(front);
    header_.Write(out);
    if (!copy.File().WriteAt(0, front) || !CopyBytes(&file_, kPdbHeaderSize, copy.File(),
                                                     kPdbHeaderSize, fileSize_ - kPdbHeaderSize)) {
        return false;
    }
    // From here the working copy is the open file, and Close() is what removes it if the update is
    // dropped. Until this point each failure leaves the ScratchFile to delete it and the object as
    // it was.
    file_ = copy.Keep();
    modeBeforeUpdate_ = mode_;
    mode_ = PdbMode::kReadWrite;
    updating_ = true;
    return true;
}

// image must be a complete database, since Open checks it like any other file. path needs a
// separator in it; without one, Open would take the working path for a module name and search the
// module folders for it. Nothing has to exist at path, because it is first touched by
// CommitUpdate.
bool PdbFile::BeginUpdateOfNewDatabase(std::string_view path, ByteSpan image) {
    Close();
    const std::string target(path);
    const std::string workPath = target + std::string(kWorkingCopySuffix);
    if (target.size() > kPdbMaxPath) {
        return false;
    }
    {
        ScratchFile copy(workPath);
        if (!copy.File().IsOpen() || !copy.File().WriteAt(0, image)) {
            return false;
        }
        copy.Keep();  // closed here, and opened below as the database
    }
    if (!Open(workPath, PdbMode::kReadWrite)) {
        // The ScratchFile has given the file up and updating_ is not set yet, so neither it nor
        // Close() would delete the copy.
        platform::DeleteDeviceFile(workPath);
        return false;
    }
    path_ = target;  // the working copy is ActivePath() now
    // The object was closed before, so there is no earlier mode to return to; after the commit the
    // database counts as opened for reading.
    modeBeforeUpdate_ = PdbMode::kRead;
    updating_ = true;
    return true;
}

bool PdbFile::CommitUpdate() {
    if (!updating_) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    header_.Write(out);
    // The order matters: the copy gets its final header and is flushed before it takes the
    // database's place, so the database is never replaced by a copy whose writing failed. When a
    // step fails, Close() throws the copy away and the object ends up closed, unlike the false
    // above, which changes nothing.
    if (!file_.WriteAt(0, bytes) || !file_.Flush() || !platform::ReplaceFile(ActivePath(), path_)) {
        Close();
        return false;
    }
    // The copy's handle names the database now.
    updating_ = false;
    mode_ = modeBeforeUpdate_;
    headerChanged_ = false;
    return true;
}

// ---- reading ----

std::optional<ByteSpan> PdbFile::ReadRecord(int slot, std::uint32_t index) {
    if (slot < 0 || slot >= kSlotCount) {
        return std::nullopt;
    }
    // A slot holds one record at a time, and the bytes returned lie in its buffer, so they last
    // until the next read into the same slot. A caller that needs two records at once has to use
    // two slots. The count is cleared first, so it is 0 after a failed read.
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.byteCount = 0;
    if (index >= records_.size() || !file_.IsOpen()) {
        return std::nullopt;
    }
    const Record& record = records_[index];
    if (record.size > kMaxSlotRecord) {
        return std::nullopt;
    }
    // Allocated at the slot's first read and then reused for later records. kSlotBufferSize must
    // be larger than kMaxSlotRecord, because a NUL is written behind the longest record too.
    // Running out of memory counts as a failed read.
    if (!s.buffer) {
        s.buffer.reset(new (std::nothrow) std::uint8_t[kSlotBufferSize]);
        if (!s.buffer) {
            return std::nullopt;
        }
    }
    const std::span<std::uint8_t> out(s.buffer.get(), record.size);
    const auto read = file_.ReadAt(record.entry.offset, out);
    if (!read || *read != record.size) {
        // The handle may have gone bad (a card taken out and put back): wait, then reopen the
        // file for the caller's next read.
        platform::CurrentClock().SleepMs(kReopenWaitMs);
        file_.Close();
        // The layout read by Open stays in use, so the file found again is taken to be the same
        // one. This call still fails; only a new call reads from the new handle.
        file_ = OpenHandle(ActivePath());
        return std::nullopt;
    }
    s.byteCount = record.size;
    s.loaded = true;
    // Lets a text record be used as a C string. The NUL is not part of the size returned.
    s.buffer[record.size] = 0;
    return ByteSpan(s.buffer.get(), record.size);
}

std::optional<ByteSpan> PdbFile::ReadRecordRun(std::uint32_t first, std::uint32_t last,
                                               std::vector<std::uint8_t>& buffer) const {
    // Records lie back to back, since a record's size is the distance to the next offset, so one
    // read fetches the whole run: sizes 40, 0 and 50 make a single read of 90 bytes. A record too
    // large for ReadRecord is refused here as well.
    if (first > last || last >= records_.size() || !file_.IsOpen()) {
        return std::nullopt;
    }
    std::size_t size = 0;
    for (std::uint32_t i = first; i <= last; ++i) {
        if (records_[i].size > kMaxSlotRecord) {
            return std::nullopt;
        }
        size += records_[i].size;
    }
    // The buffer only grows, so a caller can reuse it for many runs. It may be longer than this
    // run; the length that counts is that of the span returned, which points into it.
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    const std::span<std::uint8_t> out(buffer.data(), size);
    const auto read = file_.ReadAt(records_[first].entry.offset, out);
    if (!read || *read != size) {
        return std::nullopt;
    }
    return ByteSpan(out);
}

void PdbFile::ReleaseRecord(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The memory is kept for the next read; only the text is emptied. SlotByteCount still gives
    // the size of the record that was there.
    s.loaded = false;
    if (s.buffer) {
        s.buffer[0] = 0;
    }
}

bool PdbFile::IsSlotLoaded(int slot) const {
    return slot >= 0 && slot < kSlotCount && slots_[static_cast<std::size_t>(slot)].loaded;
}

std::uint32_t PdbFile::SlotByteCount(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[static_cast<std::size_t>(slot)].byteCount : 0;
}

std::optional<PdbRecordEntry> PdbFile::RecordEntry(std::uint32_t index) const {
    if (index >= records_.size()) {
        return std::nullopt;
    }
    // A copy, which goes stale with the next edit that moves records: adding one shifts the offset
    // of each existing record.
    return records_[index].entry;
}

std::optional<std::uint32_t> PdbFile::RecordSize(std::uint32_t index) const {
    if (index >= records_.size()) {
        return std::nullopt;
    }
    return records_[index].size;
}

// ---- writing ----

std::uint64_t PdbFile::DataStart() const {
    // Without records, whatever lies behind the header counts as gap and the data is empty, so the
    // edits need no special case for an empty database.
    return records_.empty() ? fileSize_ : records_.front().entry.offset;
}

// One above the largest attributes word in use, compared as a whole 32-bit number: 3, 9 and 4 give
// 10. AddRecords numbers a batch by the same rule without calling this for each record.
std::uint32_t PdbFile::NextUniqueId() const {
    if (records_.empty()) {
        return kPdbFirstUniqueId;
    }
    std::uint32_t largest = 0;
    for (const Record& r : records_) {
        largest = std::max(largest, r.entry.attributes);
    }
    return largest + 1;
}

// Gives the bytes to put between the longer list and the data; the gap keeps its length. added
// lists the records in the order they are appended. AddRecord may pass a record it inserts in the
// middle, because for a single record only the data as it was before the step counts.
std::optional<std::vector<std::uint8_t>> PdbFile::GapAfterGrowth(
    std::span<const ByteSpan> added) const {
    // Growing the list by one entry moves every record up by 8 bytes and leaves the bytes below
    // the moved records as they were, so the new gap is the old gap followed by the data's first
    // 8 bytes (zeros past the end of the file), less its own first 8 bytes. After k such steps the
    // gap is the last gap-size bytes of: the old gap, then the data's first 8 bytes as they were
    // before each step. Appended records join the data behind it, which changes those bytes only
    // while the data is shorter than 8 bytes.
    const std::uint64_t listEnd =
        kPdbHeaderSize + std::uint64_t{RecordCount()} * kPdbRecordEntrySize;
    const std::uint64_t dataStart = DataStart();
    const std::size_t gapSize = static_cast<std::size_t>(dataStart - listEnd);
    std::vector<std::uint8_t> gap(gapSize);
    if (gapSize == 0 || added.empty()) {
        return gap;
    }
    std::vector<std::uint8_t> oldGap(gapSize);
    if (!file_.ReadExactAt(listEnd, oldGap)) {
        return std::nullopt;
    }
    using Head = std::array<std::uint8_t, 8>;
    std::vector<std::uint8_t> prefix(
        static_cast<std::size_t>(std::min<std::uint64_t>(8, fileSize_ - dataStart)));
    if (!file_.ReadExactAt(dataStart, prefix)) {
        return std::nullopt;
    }
    std::vector<Head> heads;  // the data's first 8 bytes before step j; the last one repeats
    // Starting from empty data and adding "abc" and "defghijk", the heads are eight zeros and then
    // "abc" with five zeros. A third record would see "abcdefgh"; with 8 bytes reached, later
    // records can no longer change the head, so the loop stops there.
    for (const ByteSpan record : added) {
        Head head{};
        std::copy(prefix.begin(), prefix.end(), head.begin());
        heads.push_back(head);
        if (prefix.size() == head.size()) {
            break;
        }
        const std::size_t n = std::min(record.size(), head.size() - prefix.size());
        prefix.insert(prefix.end(), record.begin(),
                      record.begin() + static_cast<std::ptrdiff_t>(n));
    }
    const std::uint64_t skipped = std::uint64_t{8} * added.size();
    // Index i runs through the old gap followed by the heads, 8 bytes per added record further on
    // than t. With a gap of 10 and one record, t = 0 and 1 take old gap bytes 8 and 9, and t = 2
    // to 9 take the head's 8 bytes. With a gap of 2, i is 8 and 9, so q is 6 and 7 and the gap
    // becomes the head's last two bytes.
    for (std::size_t t = 0; t < gapSize; ++t) {
        const std::uint64_t i = skipped + t;
        if (i < gapSize) {
            gap[t] = oldGap[static_cast<std::size_t>(i)];
        } else {
            const std::uint64_t q = i - gapSize;
            const std::size_t step =
                static_cast<std::size_t>(std::min<std::uint64_t>(q / 8, heads.size() - 1));
            gap[t] = heads[step][static_cast<std::size_t>(q % 8)];
        }
    }
    return gap;
}

// Builds the new file from front to back: header, list, gap, then the pieces in the order given.
// The caller has already moved the offsets in records to the new layout. The members change only
// after the file has been replaced, so a failure leaves the database and this object as they were.
bool PdbFile::Rewrite(const PdbHeader& header, std::vector<Record> records, ByteSpan gap,
                      std::span<const Piece> pieces, std::uint64_t newSize) {
    if (newSize > kMaxFileSize) {
        return false;
    }
    const std::string tempPath = ActivePath() + std::string(kTempSuffix);
    ScratchFile temp(tempPath);
    if (!temp.File().IsOpen()) {
        return false;
    }
    std::vector<std::uint8_t> front;
    ByteWriter out(front);
    header.Write(out);
    for (const Record& r : records) {
        out.U32(r.entry.offset).U32(r.entry.attributes);
    }
    out.Bytes(gap);
    std::uint64_t at = 0;
    if (!temp.File().WriteAt(at, front)) {
        return false;
    }
    at += front.size();
    for (const Piece& piece : pieces) {
        // A piece with bytes comes from memory; one without is copied from the open file or filled
        // with zeros. A new record of length 0 has no bytes either and lands in the copy branch,
        // which then writes nothing.
        const bool written = piece.bytes.empty()
                                 ? CopyBytes(piece.zeros ? nullptr : &file_, piece.fileOffset,
                                             temp.File(), at, piece.length)
                                 : temp.File().WriteAt(at, piece.bytes);
        if (!written) {
            return false;
        }
        at += piece.bytes.empty() ? piece.length : piece.bytes.size();
    }
    // The sum check catches pieces that do not add up to the size the caller planned, before the
    // database is touched. The old file is still the source of the copied pieces, so it can be
    // replaced only after the last one is written.
    if (at != newSize || !temp.File().Flush() || !platform::ReplaceFile(tempPath, ActivePath())) {
        return false;
    }
    // The temporary file's handle is open for reading and writing, as both writing modes are,
    // and names the database now.
    file_ = temp.Keep();
    header_ = header;
    headerChanged_ = false;
    records_ = std::move(records);
    fileSize_ = newSize;
    return true;
}

// Returns the new record's index or -1. Inserting 20 bytes at index 1 of a 200-byte file with
// records at 110 and 150 gives offsets 118, 158 and 178 and a file of 228 bytes. The old record 1
// is record 2 from then on, so indices that callers hold from there up are one too low.
int PdbFile::AddRecord(ByteSpan data, std::uint32_t index) {
    if (!Writable() || RecordCount() >= kPdbMaxRecords) {
        return -1;
    }
    if (index >= RecordCount()) {  // kAppendIndex is never below the count
        const std::uint32_t appendedAt = RecordCount();
        const ByteSpan one[] = {data};
        return AddRecords(one) ? static_cast<int>(appendedAt) : -1;
    }
    // Insert: the records from index on move up by the new record and its entry, the ones
    // before it by the entry; the new record starts where the one at index did, plus 8.
    const auto gap = GapAfterGrowth(std::span<const ByteSpan>(&data, 1));
    if (!gap) {
        return -1;
    }
    const std::uint32_t shift = static_cast<std::uint32_t>(kPdbRecordEntrySize);
    const std::uint64_t grow = std::uint64_t{data.size()} + kPdbRecordEntrySize;
    // Checked in 64 bits before offsets are moved, so the 32-bit additions below cannot wrap.
    if (fileSize_ + grow > kMaxFileSize) {
        return -1;
    }
    std::vector<Record> records;
    records.reserve(records_.size() + 1);
    for (std::uint32_t i = 0; i < index; ++i) {
        Record r = records_[i];
        r.entry.offset += shift;
        records.push_back(r);
    }
    Record added;
    added.entry.offset = records_[index].entry.offset + shift;
    added.entry.attributes = NextUniqueId();
    added.size = static_cast<std::uint32_t>(data.size());
    records.push_back(added);
    for (std::uint32_t i = index; i < RecordCount(); ++i) {
        Record r = records_[i];
        r.entry.offset += static_cast<std::uint32_t>(grow);
        records.push_back(r);
    }
    // The count is changed in a copy, so header_ still matches the file if Rewrite fails.
    PdbHeader header = header_;
    header.recordCount = static_cast<std::uint16_t>(records.size());
    const std::uint64_t dataStart = DataStart();
    const std::uint64_t split = records_[index].entry.offset;
    // Old data up to the insertion point, the new record, and the old data from that point on. At
    // index 0 the first piece has length 0 and writes nothing.
    const Piece pieces[] = {
        Piece{dataStart, split - dataStart, {}, false},
        Piece{0, data.size(), data, false},
        Piece{split, fileSize_ - split, {}, false},
    };
    return Rewrite(header, std::move(records), *gap, pieces, fileSize_ + grow)
               ? static_cast<int>(index)
               : -1;
}

// Adds the whole batch with one rewrite of the file, with the same bytes as adding the records one
// by one, and either all of them or none. An empty batch succeeds without touching the file.
bool PdbFile::AddRecords(std::span<const ByteSpan> records) {
    if (!Writable() || records.size() > kPdbMaxRecords - RecordCount()) {
        return false;
    }
    if (records.empty()) {
        return true;
    }
    const auto gap = GapAfterGrowth(records);
    if (!gap) {
        return false;
    }
    // Appending one at a time moves every record up by 8 bytes for each later entry; the data
    // stays contiguous with each new record at the end.
    const std::uint64_t count = std::uint64_t{RecordCount()} + records.size();
    const std::uint64_t dataStart = DataStart();
    const std::uint64_t oldData = fileSize_ - dataStart;
    // With a 78-byte header, two records at 110 and 150 in a 200-byte file leave a gap of 16 and
    // 90 bytes of data. Adding records of 10 and 20 bytes needs 78 + 32 + 16 + 90 + 30 = 246
    // bytes. The old records move by 16 to 126 and 166, and the new ones start at 216 and 226.
    std::uint64_t newSize = kPdbHeaderSize + count * kPdbRecordEntrySize + gap->size() + oldData;
    for (const ByteSpan r : records) {
        newSize += r.size();
    }
    if (newSize > kMaxFileSize) {
        return false;
    }
    const std::uint32_t shift = static_cast<std::uint32_t>(records.size() * kPdbRecordEntrySize);
    std::vector<Record> all;
    all.reserve(static_cast<std::size_t>(count));
    std::uint32_t largest = 0;
    for (const Record& r : records_) {
        Record moved = r;
        moved.entry.offset += shift;
        largest = std::max(largest, r.entry.attributes);
        all.push_back(moved);
    }
    // The end of the old data in the new file, where the first added record starts. The size check
    // above guarantees that this and the later offsets fit their 32-bit fields.
    std::uint64_t at = kPdbHeaderSize + count * kPdbRecordEntrySize + gap->size() + oldData;
    std::vector<Piece> pieces;
    pieces.reserve(records.size() + 1);
    pieces.push_back(Piece{dataStart, oldData, {}, false});
    for (const ByteSpan r : records) {
        Record added;
        added.entry.offset = static_cast<std::uint32_t>(at);
        // all is empty only for the first record of an empty database; after that, largest already
        // includes the ids given out in this loop.
        added.entry.attributes = all.empty() ? kPdbFirstUniqueId : largest + 1;
        added.size = static_cast<std::uint32_t>(r.size());
        largest = std::max(largest, added.entry.attributes);
        all.push_back(added);
        pieces.push_back(Piece{0, r.size(), r, false});
        at += r.size();
    }
    PdbHeader header = header_;
    header.recordCount = static_cast<std::uint16_t>(count);
    return Rewrite(header, std::move(all), *gap, pieces, newSize);
}

// Writes over the stored bytes without a temporary file. Shorter data replaces only the start of
// the record, and the old rest and the size stay; ReplaceRecord is the call that fits the size
// first. A copy of the record read into a slot earlier does not change.
bool PdbFile::WriteRecord(ByteSpan data, std::uint32_t index) {
    if (!Writable() || index >= RecordCount() || data.size() > records_[index].size) {
        return false;
    }
    return file_.WriteAt(records_[index].entry.offset, data);
}

// Growing adds zeros at the record's end and shrinking cuts its end off. The list keeps its
// length, so the gap is copied unchanged and only the records behind this one move. target refers
// into records_ and is used only until Rewrite replaces that list.
bool PdbFile::ResizeRecord(std::uint32_t index, std::uint32_t newSize) {
    if (!Writable() || index >= RecordCount()) {
        return false;
    }
    const Record& target = records_[index];
    if (newSize == target.size) {
        return true;  // nothing moves
    }
    const std::uint64_t listEnd =
        kPdbHeaderSize + std::uint64_t{RecordCount()} * kPdbRecordEntrySize;
    const std::uint64_t dataStart = DataStart();
    std::vector<std::uint8_t> gap(static_cast<std::size_t>(dataStart - listEnd));
    if (!file_.ReadExactAt(listEnd, gap)) {
        return false;
    }
    const std::uint64_t oldEnd = std::uint64_t{target.entry.offset} + target.size;
    // Computed in 64 bits, so a size too large for the format shows here and Rewrite refuses it,
    // even where the 32-bit offsets below have wrapped.
    const std::uint64_t fileSize = fileSize_ - target.size + newSize;
    std::vector<Record> records = records_;
    records[index].size = newSize;
    for (std::size_t i = index + 1; i < records.size(); ++i) {
        records[i].entry.offset = records[i].entry.offset - target.size + newSize;
    }
    // With records at 110 and 150 in a 200-byte file, growing record 0 from 40 to 60 copies 110 to
    // 150, writes 20 zeros and copies 150 to 200; record 1 then starts at 170. Shrinking it to 25
    // copies 110 to 135 and 150 to 200, and record 1 starts at 135.
    std::vector<Piece> pieces;
    if (newSize > target.size) {
        pieces.push_back(Piece{dataStart, oldEnd - dataStart, {}, false});
        pieces.push_back(Piece{0, newSize - target.size, {}, true});
    } else {
        const std::uint64_t kept = std::uint64_t{target.entry.offset} + newSize;
        pieces.push_back(Piece{dataStart, kept - dataStart, {}, false});
    }
    pieces.push_back(Piece{oldEnd, fileSize_ - oldEnd, {}, false});
    return Rewrite(header_, std::move(records), gap, pieces, fileSize);
}

// Works in two steps, resizing and then writing, and skips the first when the size already fits.
// If the write fails after a resize, the record keeps its new size. The limit on data keeps the
// narrowing to 32 bits exact.
bool PdbFile::ReplaceRecord(ByteSpan data, std::uint32_t index) {
    if (index >= RecordCount() || data.size() > kMaxFileSize) {
        return false;
    }
    if (records_[index].size != data.size() &&
        !ResizeRecord(index, static_cast<std::uint32_t>(data.size()))) {
        return false;
    }
    return WriteRecord(data, index);
}

bool PdbFile::DeleteRecord(std::uint32_t index) {
    if (!Writable() || index >= RecordCount()) {
        return false;
    }
    // The later records move down behind the earlier ones; the data does not move for the
    // shorter list, so the list's old last entry stays in the file in front of the data.
    const std::uint64_t newListEnd =
        kPdbHeaderSize + std::uint64_t{RecordCount() - 1} * kPdbRecordEntrySize;
    const std::uint64_t dataStart = DataStart();
    // The gap grows by one entry with each deletion. Deleting record 0 of 110 and 150 in a
    // 200-byte file moves the list's end from 94 to 86, and the remaining record starts at 110 in
    // a file of 160 bytes. Deleting the only record leaves all bytes behind the header as gap.
    std::vector<std::uint8_t> gap(static_cast<std::size_t>(dataStart - newListEnd));
    if (!file_.ReadExactAt(newListEnd, gap)) {
        return false;
    }
    const Record& target = records_[index];
    const std::uint64_t oldEnd = std::uint64_t{target.entry.offset} + target.size;
    std::vector<Record> records;
    records.reserve(records_.size() - 1);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (i == index) {
            continue;
        }
        Record r = records_[i];
        if (i > index) {
            r.entry.offset -= target.size;
        }
        records.push_back(r);
    }
    PdbHeader header = header_;
    header.recordCount = static_cast<std::uint16_t>(records.size());
    const Piece pieces[] = {
        Piece{dataStart, target.entry.offset - dataStart, {}, false},
        Piece{oldEnd, fileSize_ - oldEnd, {}, false},
    };
    return Rewrite(header, std::move(records), gap, pieces, fileSize_ - target.size);
}

// ---- header values ----

void PdbFile::SetAttributes(std::uint16_t attributes) {
    // Changes the header in memory only. It reaches the file with the next edit that rewrites it,
    // with CommitUpdate, or when a database open for writing is closed.
    header_.attributes = attributes;
    headerChanged_ = true;
}

void PdbFile::SetBackupBit() {
    SetAttributes(static_cast<std::uint16_t>(header_.attributes | kPdbBackupAttribute));
}

void PdbFile::SetName(std::string_view name) {
    header_.SetName(name);
    headerChanged_ = true;
}

void PdbFile::InitHeader(std::string_view path, std::uint32_t creator, std::uint32_t type) {
    header_ = PdbHeader::ForNewDatabase(path, creator, type);
    headerChanged_ = true;
}

std::string PdbFile::NameFromPath(std::string_view path) {
    // "\Bible\KJV.pdb" gives "KJV", and "KJV.pdb.new" behind the same folder gives it too, as only
    // the four characters from the first dot are compared. The name is cut to the field's length
    // before the dot is looked for. A path without '\' gives an empty name.
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) {
        return std::string();
    }
    std::string name(path.substr(slash + 1, kPdbNameSize - 1));
    // Only the first dot is looked at, so "a.b.pdb" keeps its whole name.
    if (const std::size_t dot = name.find('.');
        dot != std::string::npos && EqualsNoCase(std::string_view(name).substr(dot, 4), ".pdb")) {
        name.resize(dot);
    }
    return name;
}

// ---- files and paths ----

bool PdbFile::DeleteFile() {
    // The path is copied because Close() clears path_. If an update is running, Close() drops the
    // working copy and the database itself is deleted after that. path_ may also come from
    // ModuleFileExists on a closed object, so the file need not have been opened.
    const std::string path = path_;
    Close();
    return !path.empty() && platform::DeleteDeviceFile(path);
}

bool PdbFile::FileExists(std::string_view path) {
    return path.size() <= kPdbMaxPath && platform::FileExists(path);
}

// More than a test: on a closed object it stores the path in path_, even when the file is missing,
// and Open depends on that. Text with a separator is taken as a path as it stands; otherwise it is
// looked up as a module name.
bool PdbFile::ModuleFileExists(std::string_view nameOrPath) {
    std::string path;
    if (HasSeparator(nameOrPath)) {
        path = nameOrPath;
    } else {
        ResolveModulePath(path, nameOrPath, "");
    }
    const bool exists = FileExists(path);
    if (!IsOpen()) {
        path_ = std::move(path);  // an open database keeps the path it was opened at
    }
    return exists;
}

// The folders tried, in order: the DbDir folder, "\My Documents\Bible\", then for each module
// folder F the storage cards' copies of F (card folder followed by F; those that a card's
// BiblePath.ini names are skipped) and F itself.
std::vector<std::string> PdbFile::ModulePathCandidates(std::string_view name,
                                                       std::string_view suffix,
                                                       std::string_view dbDir) {
    ModuleFolderList& folders = ModuleFolderList::Instance();
    if (folders.Empty()) {
        folders.Add(dbDir);
    }
    const ModulePathList& paths = ModulePathList::Instance();
    std::vector<std::string> candidates;
    candidates.push_back(MakeCandidate(dbDir, name, suffix, false));
    candidates.push_back(MakeCandidate(kBibleFolder, name, suffix, false));
    for (const std::string& folder : folders.Folders()) {
        // HasIniFolder compares exactly, so the joined path must have single separators: card
        // "\SD\" and folder "\Books\" join to "\SD\\Books\" and are reduced to "\SD\Books\", the
        // form in which ReadPathIni stores it.
        const std::string reduced = ReduceBothDoubled(folder);
        for (const std::string& card : paths.CardFolders()) {
            const std::string joined = ReduceBothDoubled(card + reduced);
            if (!paths.HasIniFolder(joined)) {
                candidates.push_back(MakeCandidate(joined, name, suffix, true));
            }
        }
        candidates.push_back(MakeCandidate(folder, name, suffix, false));
    }
    return candidates;
}

std::string PdbFile::DatabaseDir() const {
    return folders_ != nullptr ? folders_->DatabaseDir() : std::string();
}

bool PdbFile::ResolveModulePath(std::string& outPath, std::string_view name,
                                std::string_view suffix) const {
    return ResolveModulePath(outPath, name, suffix, DatabaseDir());
}

bool PdbFile::ResolveModulePath(std::string& outPath, std::string_view name,
                                std::string_view suffix, std::string_view databaseDir) {
    // The first candidate that exists wins, so the order of the list is the order of preference.
    // When none exists, outPath still gets the last candidate, the path in the last module folder
    // itself, and the result is false. The list holds at least the two fixed folders, so back() is
    // valid.
    std::vector<std::string> candidates = ModulePathCandidates(name, suffix, databaseDir);
    for (std::string& candidate : candidates) {
        if (FileExists(candidate)) {
            outPath = std::move(candidate);
            return true;
        }
    }
    outPath = std::move(candidates.back());
    return false;
}

// ---- free functions ----

int InflateRecord(ByteSpan data, std::span<char> destination, std::size_t capacity,
                  std::span<char> errorText, std::size_t* produced) {
    if (produced != nullptr) {
        *produced = 0;
    }
    // Each failure leaves *produced at 0 and returns a code other than 0. The destination may then
    // hold part of the text without a NUL, so callers must not read it after an error.
    const auto fail = [errorText](int code) {
        StoreInflateError(errorText);
        return code;
    };
    if (destination.empty() || data.size() > UINT_MAX) {
        return fail(Z_BUF_ERROR);
    }
    // One byte is held back for the NUL, so a destination of 4096 with a capacity of 5000 takes at
    // most 4095 characters. The refusal of an empty destination above keeps size() - 1 from
    // wrapping, and UINT_MAX is the most zlib's counter can hold.
    const std::size_t room = std::min({capacity, destination.size() - 1, std::size_t{UINT_MAX}});
    z_stream stream{};
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    int result = inflateInit2(&stream, kZlibWindowBits);
    if (result != Z_OK) {
        return fail(result);
    }
    stream.next_out = reinterpret_cast<Bytef*>(destination.data());
    stream.avail_out = static_cast<uInt>(room);
    // Z_FINISH asks for the whole stream in one call, so only Z_STREAM_END means that all the text
    // is there. Text that does not fit into room ends as an error, not as a shortened result.
    result = inflate(&stream, Z_FINISH);
    const std::size_t size = room - stream.avail_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END) {
        destination[size] = '\0';
        if (produced != nullptr) {
            *produced = size;
        }
        return 0;
    }
    // A stream that stopped short is a buffer error; one that wants a dictionary is bad data
    // (zlib reports it with a positive code, which would read as success).
    if (result == Z_OK) {
        result = Z_BUF_ERROR;
    } else if (result > 0) {
        result = Z_DATA_ERROR;
    }
    return fail(result);
}

std::uint32_t ReadPdbTypeAndCreator(std::string_view path, std::uint32_t& type) {
    // Returns the creator and sets type. If the file cannot be opened the result is 0 and type
    // keeps the caller's value. The positions follow from the header's order: a 32-byte name, two
    // 16-bit and six 32-bit fields put the type at 60 and the creator at 64.
    const platform::File file = OpenDirect(path);
    if (!file.IsOpen()) {
        return 0;
    }
    std::array<std::uint8_t, 80> bytes{};
    file.ReadAt(0, bytes);  // a short or failed read leaves zeros
    type = ByteReader::U32At(bytes, 60).value_or(0);
    return ByteReader::U32At(bytes, 64).value_or(0);
}

std::uint32_t ReadPdbRecordCountDirect(std::string_view path, const DocumentServices& services) {
    const std::string shown(path);
    const platform::File file = OpenDirect(path);
    // A result of 0 can mean an empty database as well as one that cannot be read. The notice is
    // the only thing that tells them apart, and it is left out while look-ups are quiet.
    if (!file.IsOpen()) {
        if (!services.panes.LookupQuiet()) {
            ShowNotice(services.reporter, "[e0005] Cannot open file: " + shown +
                                              " \nCheck for new files at: \n\n" +
                                              services.folders.DownloadAddress());
        }
        return 0;
    }
    // A count whose record list does not fit the file is as unreadable as a short header.
    const auto view = ReadDirectView(file);
    if (!view) {
        if (!services.panes.LookupQuiet()) {
            ShowNotice(services.reporter, "[e0006] Cannot read file: " + shown);
        }
        return 0;
    }
    return view->header.recordCount;
}

std::optional<ByteSpan> ReadPdbRecordDirect(std::string_view path, bool showErrors,
                                            std::uint32_t index, const DocumentServices& services) {
    const std::string shown(path);
    const platform::File file = OpenDirect(path);
    if (!file.IsOpen()) {
        if (showErrors && !services.panes.LookupQuiet()) {
            ShowNotice(services.reporter, "[e0007] Cannot open file: '" + shown +
                                              "' \n\nCheck for new files at: \n" +
                                              services.folders.DownloadAddress());
        }
        return std::nullopt;
    }
    // A record that cannot be read (as opposed to the header or the record list) stays quiet
    // while the running script asks for it.
    const auto fail = [&](bool recordRead) -> std::optional<ByteSpan> {
        if (showErrors && !(recordRead && services.reporter.ScriptSuppressesMessages())) {
            ShowNotice(services.reporter, "[e0008] cannot read file: '" + shown + "'");
        }
        return std::nullopt;
    };
    const auto view = ReadDirectView(file);
    if (!view) {
        return fail(false);
    }
    const std::uint32_t count = view->header.recordCount;
    if (index >= count) {
        return fail(true);
    }
    // Two neighbouring entries are read because a record ends where the next one starts. The last
    // record has no next entry and ends with the file, so only its own entry is read; what follows
    // the list is not an entry.
    const bool last = index + 1 == count;
    std::array<std::uint8_t, 2 * kPdbRecordEntrySize> entries{};
    const auto entryBytes = std::span(entries).first(last ? kPdbRecordEntrySize : entries.size());
    if (!file.ReadExactAt(kPdbHeaderSize + std::uint64_t{index} * kPdbRecordEntrySize,
                          entryBytes)) {
        return fail(false);
    }
    ByteReader in{ByteSpan(entryBytes)};
    const std::uint64_t offset = in.U32();
    in.Skip(4);
    const std::uint64_t next = last ? 0 : in.U32();
    // With records at 110 and 150 in a 200-byte file, index 0 covers 110 to 150 and index 1 covers
    // 150 to 200. A next offset stored as 0 also stands for the end of the file.
    const std::uint64_t end = next == 0 ? view->size : next;
    // Only the offsets used here are checked, as ReadDirectView did not look at them. The test
    // also keeps end - offset below from going negative.
    if (offset < view->listEnd || offset > end || end > view->size) {
        return fail(true);
    }
    // The record lands in the shared buffer, and the span returned points into it. The next direct
    // read overwrites it, so a caller that needs the bytes longer must copy them.
    auto& buffer = services.buffers.record;
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, kDirectRecordMax));
    if (!file.ReadExactAt(offset, std::span(buffer).first(length))) {
        return fail(true);
    }
    return ByteSpan(buffer.data(), length);
}

}  // namespace kel
