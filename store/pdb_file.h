// Palm databases (".pdb"): the one reader and writer of the container that content modules, the
// user's notes, highlights and bookmarks and the search-results document are stored in.
//
// File layout, all numbers big-endian: a 78-byte header (PdbHeader), then one 8-byte entry per
// record (PdbRecordEntry: data offset, attributes/unique-id word), then the records' data. Record
// sizes are not stored: a record runs to the next record's offset, the last one to the end of the
// file. Our writer keeps the records contiguous behind the record list.
//
// Every offset and the count are checked against the file when it is opened: a file whose header
// or record list is cut short, or whose offsets are out of order, lie inside the header or the
// record list or past the end of the file is refused. A structural change (adding, resizing or
// deleting a record) writes the whole new database to a temporary file beside it and renames it
// over the old one, so a failed change leaves the database and this object as they were.
// WriteRecord and the header written by Close change the file in place. Changes that must reach
// the file all together or not at all (the user's notes, highlights and bookmarks) are made
// between BeginUpdate and CommitUpdate, on a working copy that is renamed over the database.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_file.h"
#include "store/byte_io.h"

namespace kel {

class ReaderFolders;
struct DocumentServices;

inline constexpr std::size_t kPdbHeaderSize = 78;
inline constexpr std::size_t kPdbRecordEntrySize = 8;
inline constexpr std::size_t kPdbNameSize = 32;  // NUL-terminated: at most 31 characters
// The attributes/unique-id word of the first record added to an empty database; later records
// get one more than the largest word in the record list.
inline constexpr std::uint32_t kPdbFirstUniqueId = 0x406F8000;
// The header's attribute bit that asks for a backup.
inline constexpr std::uint16_t kPdbBackupAttribute = 8;
// The record count is a 16-bit field.
inline constexpr std::uint32_t kPdbMaxRecords = 0xFFFF;
// The longest device path a database is opened or created at.
inline constexpr std::size_t kPdbMaxPath = 260;
// A compressed record is one zlib stream of this window size (2 to the power of it).
inline constexpr int kZlibWindowBits = 14;

// The 78-byte file header, every field as stored.
struct PdbHeader {
    std::array<std::uint8_t, kPdbNameSize> name{};  // the stored bytes, NUL-terminated
    std::uint16_t attributes = 0;
    std::uint16_t version = 0;
    std::uint32_t creationDate = 0;
    std::uint32_t modificationDate = 0;
    std::uint32_t backupDate = 0;
    std::uint32_t modificationNumber = 0;
    std::uint32_t appInfoId = 0;
    std::uint32_t sortInfoId = 0;
    std::uint32_t type = 0;  // four characters, big-endian
    std::uint32_t creator = 0;
    std::uint32_t uniqueIdSeed = 0;
    std::uint32_t nextRecordListId = 0;
    std::uint16_t recordCount = 0;

    // The first kPdbHeaderSize bytes; nullopt when there are fewer.
    static std::optional<PdbHeader> Parse(ByteSpan bytes);
    // The header of a new database at the path: name from PdbFile::NameFromPath, version 2,
    // both dates the bytes 06 D1 44 AE, the type and creator, everything else 0.
    static PdbHeader ForNewDatabase(std::string_view path, std::uint32_t creator,
                                    std::uint32_t type);
    void Write(ByteWriter& out) const;
    // The name up to its NUL (8-bit text).
    std::string Name() const;
    // Stores the name cut to 31 characters, padded with NULs.
    void SetName(std::string_view text);
};

// One entry of the record list.
struct PdbRecordEntry {
    std::uint32_t offset = 0;      // of the record's data from the start of the file
    std::uint32_t attributes = 0;  // attributes (high byte) and unique id (low 24 bits)
};

// How a database is opened. Both writing modes open the file for reading as well: the object
// reads its own header, record list and records.
enum class PdbMode { kRead = 0, kReadWrite = 1, kWrite = 2 };

// The read slots by what is read through them: records held at the same time are read through
// different slots, so that one read never overwrites the bytes of another.
namespace read_slots {
// Record 0, and the records a look-up reads and releases at once: record 2's side tables, TOC
// texts, pictures, the entries of the user's databases.
inline constexpr int kLookup = 0;
// Text records: the reader's window, the search engine's text record, map data, note texts and
// the text of the search results document.
inline constexpr int kText = 1;
// The index records of zlib modules (word-indexed modules read theirs through kText).
inline constexpr int kIndex = 2;
// The search engine's dictionaries, from this slot to the last.
inline constexpr int kFirstDictionary = 2;
}  // namespace read_slots

class PdbFile {
public:
    static constexpr int kSlotCount = 7;
    // A read slot's buffer: at most kMaxSlotRecord bytes of record data and a NUL.
    static constexpr std::size_t kSlotBufferSize = 69000;
    static constexpr std::size_t kMaxSlotRecord = kSlotBufferSize - 1;
    // The index that AddRecord takes as "append".
    static constexpr std::uint32_t kAppendIndex = 0xFFFF;
    // ReadRecord waits this long before reopening a file it could not read.
    static constexpr std::uint32_t kReopenWaitMs = 1000;

    // Bare names resolve without a DbDir folder, or in the one the folders give.
    PdbFile();
    explicit PdbFile(const ReaderFolders& folders);
    virtual ~PdbFile();
    PdbFile(const PdbFile&) = delete;
    PdbFile& operator=(const PdbFile&) = delete;

    // Opens a database by path, or by bare name (no '\' or '/') through ResolveModulePath with
    // an empty suffix, and reads its header and record list. False, without a message, when the
    // file is missing, cannot be opened or is not a well-formed database. An open database is
    // closed first.
    bool Open(std::string_view nameOrPath, PdbMode mode);
    // Writes a new empty database (an existing file is truncated) and closes it again; callers
    // then Open it with kReadWrite. A bare name resolved without finding a file is created at the
    // last candidate path. False on failure.
    bool Create(std::string_view nameOrPath, std::uint32_t creator, std::uint32_t type);
    // Writes the header when it changed, flushes and closes the file; the read slots keep their
    // buffers. During an update the working copy is dropped instead: the database stays as it
    // was before BeginUpdate.
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    // True when the database is open (and not being updated) but its path now names another
    // file: a change committed through another PdbFile, or by another program, renamed a new
    // file over it. The open file still reads as it was; Open again to read the change.
    bool IsReplaced() const;

    // Starts an update of the open database: it is copied to a working copy beside it (its path
    // and ".new"), and every change from now on (records, header) goes to the copy. A database
    // opened for reading can be updated too: only its folder needs to be writable. False, with
    // nothing changed, when the copy cannot be made or an update is under way.
    bool BeginUpdate();
    // Writes the header to the working copy, flushes it and renames it over the database, so the
    // file holds every change of the update or none of them, whatever fails or stops on the way.
    // The database then stays open in the mode it was opened in. False when the copy cannot be
    // finished or renamed: the database is as it was before BeginUpdate, and this object closed.
    bool CommitUpdate();
    // Starts an update of a database that does not exist yet: the image (a whole database file)
    // is written as the working copy and opened for the update, so that CommitUpdate makes the
    // file appear with every change of the update, and Close without it leaves no file. False,
    // with nothing left behind, when the image cannot be written or is not a database.
    bool BeginUpdateOfNewDatabase(std::string_view path, ByteSpan image);
    bool Updating() const { return updating_; }

    // Reads record index into a read slot (0 to 6): the record's bytes, followed in the slot's
    // buffer by a NUL; valid until the slot is read or released again. Nullopt for a slot or
    // index out of range, a closed database, a record longer than kMaxSlotRecord or a failed read.
    // After a failed read the file is reopened (in this object's mode) for the next read.
    std::optional<ByteSpan> ReadRecord(int slot, std::uint32_t index);
    // Reads the records first to last with one read into the start of buffer (grown when it is
    // smaller), where they then lie one after another as in the file: record i at its entry's
    // offset less the first record's. For reading many records in order without a read each.
    // The bytes read; nullopt for indexes out of range or in the wrong order, a closed database,
    // a record longer than kMaxSlotRecord or a failed read, after which the file is not reopened
    // (a read through a slot does that).
    std::optional<ByteSpan> ReadRecordRun(std::uint32_t first, std::uint32_t last,
                                          std::vector<std::uint8_t>& buffer) const;
    // Marks the slot as not loaded and clears the first byte of its buffer (which stays).
    void ReleaseRecord(int slot);
    bool IsSlotLoaded(int slot) const;
    // The byte count of the slot's last read (0 after a failed one).
    std::uint32_t SlotByteCount(int slot) const;

    std::uint32_t RecordCount() const { return static_cast<std::uint32_t>(records_.size()); }
    // The entry and size of a record; nullopt past the end.
    std::optional<PdbRecordEntry> RecordEntry(std::uint32_t index) const;
    std::optional<std::uint32_t> RecordSize(std::uint32_t index) const;

    // Inserts the record at index when index is below the count, else appends it. The new
    // record's index, or -1 on failure (a read-only database, one holding kPdbMaxRecords records
    // already, or a file error); nothing changes then.
    int AddRecord(ByteSpan data, std::uint32_t index = kAppendIndex);
    // Appends the records in order with one rewrite of the file; the result is byte for byte that
    // of appending them one by one. True on success; on failure nothing changes.
    bool AddRecords(std::span<const ByteSpan> records);
    // Overwrites the start of a record in place; a record keeps its size, so data longer than the
    // record is refused (resize first).
    bool WriteRecord(ByteSpan data, std::uint32_t index);
    // Changes a record's size: growth is zero-filled at its end, shrinking keeps its first
    // newSize bytes; the records behind it move. The record's own offset stays.
    bool ResizeRecord(std::uint32_t index, std::uint32_t newSize);
    // Removes the record and its entry; the later records move down behind the earlier ones.
    bool DeleteRecord(std::uint32_t index);
    // Gives a record the data as its whole content: ResizeRecord to its size when it differs,
    // then WriteRecord.
    bool ReplaceRecord(ByteSpan data, std::uint32_t index);

    const PdbHeader& Header() const { return header_; }
    std::uint16_t GetAttributes() const { return header_.attributes; }
    void SetAttributes(std::uint16_t attributes);
    void SetBackupBit();
    // Sets the header's name field (cut to 31 characters); written by Close.
    void SetName(std::string_view name);
    // Sets the header copy of a new database: name from NameFromPath, version 2, both dates the
    // bytes 06 D1 44 AE, the type and creator, everything else 0.
    void InitHeader(std::string_view path, std::uint32_t creator, std::uint32_t type);

    // Closes the database and deletes its file; true when it was deleted.
    bool DeleteFile();
    // The path opened, created or last tried by ModuleFileExists.
    const std::string& GetPath() const { return path_; }

    // True when the path (at most kPdbMaxPath characters) can be opened for reading.
    static bool FileExists(std::string_view path);
    // True when the file exists; a bare name is first resolved by ResolveModulePath (empty
    // suffix). The path tried becomes this object's path, unless a database is open.
    bool ModuleFileExists(std::string_view nameOrPath);
    // The candidate paths of a bare module name, in the order they are tried (see the .cpp),
    // with the DbDir folder databaseDir. Adds that folder to ModuleFolderList when the list is
    // empty.
    static std::vector<std::string> ModulePathCandidates(std::string_view name,
                                                         std::string_view suffix,
                                                         std::string_view databaseDir);
    // The first candidate that exists (true), else false with the last candidate in outPath.
    static bool ResolveModulePath(std::string& outPath, std::string_view name,
                                  std::string_view suffix, std::string_view databaseDir);
    // ResolveModulePath in this database's DbDir folder.
    bool ResolveModulePath(std::string& outPath, std::string_view name,
                           std::string_view suffix) const;
    // The DbDir folder of this database's folders; empty without them.
    std::string DatabaseDir() const;
    // The header name for a path: the text after its last '\' (none: empty), at most 31
    // characters, cut at its first '.' when ".pdb" (any case) starts there.
    static std::string NameFromPath(std::string_view path);

private:
    struct Record {
        PdbRecordEntry entry;
        std::uint32_t size = 0;
    };
    // One part of a database being written: bytes of the open file, given bytes, or zeros.
    struct Piece {
        std::uint64_t fileOffset = 0;
        std::uint64_t length = 0;
        ByteSpan bytes;
        bool zeros = false;
    };
    struct Slot {
        std::unique_ptr<std::uint8_t[]> buffer;
        std::uint32_t byteCount = 0;
        bool loaded = false;
    };

    bool Writable() const { return file_.IsOpen() && mode_ != PdbMode::kRead; }
    // The file the changes go to: the working copy during an update, else the database.
    std::string ActivePath() const;
    // Where the data of the records begins (the file size when there are none).
    std::uint64_t DataStart() const;
    std::uint32_t NextUniqueId() const;
    // The bytes between the end of the record list and the first record after the list grows by
    // one entry for each added record (an insert passes its one record).
    std::optional<std::vector<std::uint8_t>> GapAfterGrowth(std::span<const ByteSpan> added) const;
    // Writes header, record list, gap and pieces to a temporary file, renames it over the
    // database and takes it as the open file; on success adopts the new state.
    bool Rewrite(const PdbHeader& header, std::vector<Record> records, ByteSpan gap,
                 std::span<const Piece> pieces, std::uint64_t newSize);
    platform::File OpenHandle(std::string_view path) const;

    const ReaderFolders* folders_ = nullptr;
    std::string path_;
    PdbMode mode_ = PdbMode::kRead;
    bool updating_ = false;
    PdbMode modeBeforeUpdate_ = PdbMode::kRead;
    platform::File file_;
    PdbHeader header_;
    bool headerChanged_ = false;
    std::uint64_t fileSize_ = 0;
    std::vector<Record> records_;
    std::array<Slot, kSlotCount> slots_;
};

// Inflates one zlib stream (window bits 14) from data into destination, with at most capacity
// bytes of room (never more than destination.size() - 1), in one call. 0 on success, the output
// then NUL-terminated at the produced length (given in produced when asked); a negative zlib code
// on failure, with "de-comp error" left in errorText (the owner's text buffer).
int InflateRecord(ByteSpan data, std::span<char> destination, std::size_t capacity,
                  std::span<char> errorText, std::size_t* produced = nullptr);

// The creator of a database file from its header (its type in type); 0, type untouched, when
// the file cannot be opened. Bytes past the end of a short file read as zeros.
std::uint32_t ReadPdbTypeAndCreator(std::string_view path, std::uint32_t& type);

// The record count of a database file; 0 when it cannot be opened or read ("[e0005]" or
// "[e0006]" shown unless the engine's look-ups are quiet).
std::uint32_t ReadPdbRecordCountDirect(std::string_view path, const DocumentServices& services);

// Up to 16380 bytes of record index of a database file, read into the owner's record buffer
// (not NUL-terminated); nullopt on failure, with "[e0007]" or "[e0008]" shown when showErrors is
// set (the first unless the engine's look-ups are quiet; the second, for a record that cannot be
// read, unless the running script suppresses messages).
std::optional<ByteSpan> ReadPdbRecordDirect(std::string_view path, bool showErrors,
                                            std::uint32_t index, const DocumentServices& services);

}  // namespace kel
