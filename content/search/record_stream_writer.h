// RecordStreamWriter: writes a stream of mark-up text as the text records of an e-book module
// (the search results document): the text is cut into records of at most 2047 bytes, never
// inside a piece handed to Append. The module is created with its e-book record 0, a notice in
// record 1 and one blank in each of records 2 to 5; the text records follow from record 6.
//
// The records are kept in memory while they are written and go to the file in one batch when
// the writer closes, so that a long list of hits does not rewrite the file record by record.
// Each writer owns its database: nothing is shared between writers (or threads).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/module_category.h"
#include "store/pdb_file.h"

namespace kel {

class RecordStreamWriter {
public:
    static constexpr std::size_t kBufferSize = 2048;
    // A record holds at most this many bytes (no terminating NUL is stored).
    static constexpr std::size_t kMaxRecord = kBufferSize - 1;
    // The first text record of a new module.
    static constexpr std::uint32_t kFirstTextRecord = 6;
    static constexpr std::string_view kNotice = "Search results written by Kelvorander.";
    static constexpr std::uint32_t kResultsCreator = FourCharCode("BIR0");
    static constexpr std::uint32_t kResultsType = 0x00040008;
    static constexpr std::uint32_t kEBookCode = FourCharCode("EBOK");

    // No buffer and no module yet.
    RecordStreamWriter(std::string path, std::string title, std::string type);
    ~RecordStreamWriter();
    RecordStreamWriter(const RecordStreamWriter&) = delete;
    RecordStreamWriter& operator=(const RecordStreamWriter&) = delete;

    // Append: the existing module is opened read-write and the text follows its records.
    // Otherwise an existing file is deleted and the module made anew: creator "BIR0" and type
    // 00 04 00 08 with results set (the searched document's name in record 0), else creator and
    // type "EBOK". False when the module cannot be created or opened.
    bool CreateModule(bool append, bool results, std::string_view name);
    // Adds text to the current record; when the record would reach 2048 bytes it is ended first.
    // False (nothing added) for a text of 2048 bytes or more, or without a module.
    bool Append(std::string_view text);
    // Ends the current record: a non-empty buffer becomes the next record.
    void Flush();
    // A copy of a record (at most 2047 bytes); none when it does not exist.
    std::optional<std::string> ReadRecord(std::uint32_t index);
    // Replaces a record's text (at most 2047 bytes); false when it does not exist.
    bool WriteRecord(std::uint32_t index, std::string_view text);
    // Puts a new record before index (records from index on move up); false when index lies
    // outside the records written by this writer.
    bool InsertRecord(std::uint32_t index, std::string_view text);
    std::uint32_t FirstTextRecord() const { return firstTextRecord_; }
    std::uint32_t NextRecord() const { return nextRecord_; }
    const std::string& Path() const { return path_; }

    // Flush, then every record goes to the file, which is closed. False when writing failed.
    bool Close();

private:
    void AddPending(std::vector<std::uint8_t> bytes);

    std::string path_;
    std::string title_;
    std::string type_;
    PdbFile database_;
    bool open_ = false;
    // The records this writer adds, from record firstPending_ on.
    std::vector<std::vector<std::uint8_t>> pending_;
    std::uint32_t firstPending_ = 0;
    std::uint32_t nextRecord_ = 0;
    std::uint32_t firstTextRecord_ = 0;
    std::string buffer_;
};

}  // namespace kel
