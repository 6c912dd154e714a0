// ModuleWalk: reads a module location by location, as the self-test runs do, and tells which
// locations fail to read. The walk opens a document of its own on the file, so the pane that
// shows the module keeps its place and its read state. What a location is depends on the kind
// of module: every verse of every book and chapter of a Bible (every chapter of a commentary,
// whose comments are keyed by the verses they start at), every text record of an e-book, a
// dictionary or a dated module, every text record of a cross-reference file (a lexicon, the
// daily readings), every shape of a map, and every record of any other database (the part
// files of a split module among them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/document_services.h"
#include "store/module_document.h"

namespace kel {

class MapModule;
class Reporter;
class VerseRefOwner;

class ModuleWalk {
public:
    // How far one Advance reads: to the end of a book, of a chapter, or one location. Modules
    // without books and chapters read that many locations instead.
    enum class Unit { kBook, kChapter, kLocation };
    static constexpr std::size_t kLocationsPerBook = 64;
    static constexpr std::size_t kLocationsPerChapter = 8;

    // The owner names the books in the location texts; the reporter hears the map's open.
    ModuleWalk(const DocumentServices& services, VerseRefOwner& owner, Reporter& reporter);
    ~ModuleWalk();
    ModuleWalk(const ModuleWalk&) = delete;
    ModuleWalk& operator=(const ModuleWalk&) = delete;

    // Opens the file and lists its locations, the walk at its first (or, backward, its last).
    // False when the file does not open: the walk then has the one failing location "the file".
    bool Start(std::string_view fileName, bool backward);
    // Reads the next unit's locations; the texts of those that failed are appended to failures.
    // False once no location is left.
    bool Advance(Unit unit, std::vector<std::string>& failures);
    bool Done() const { return next_ >= locations_.size(); }
    std::size_t LocationCount() const { return locations_.size(); }
    std::size_t LocationsRead() const { return read_; }
    // The location texts of a failed open.
    static constexpr std::string_view kFileLocation = "the file";

private:
    enum class Kind { kNone, kVerses, kChapters, kRecords, kTextRecords, kCrossRefRecords, kMapShapes };
    // A verse (book, chapter, verse), a chapter (book, chapter, 0) or a record or shape (index
    // in a).
    struct Location {
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        std::uint16_t c = 0;
    };

    // A file that is no module document may be a cross-reference file; false when it is not.
    bool StartCrossRef(std::string_view fileName);
    void ListVerses(bool chaptersOnly);
    void ListRecords(std::uint32_t first, std::uint32_t end);
    bool Read(const Location& at);
    bool ReadVerse(const Location& at);
    bool ReadChapter(const Location& at);
    std::string LocationText(const Location& at) const;
    // Whether the location after the one just read starts another unit.
    bool EndsUnit(Unit unit, std::size_t done) const;
    const Location& At(std::size_t step) const;

    const DocumentServices& services_;
    VerseRefOwner& owner_;
    Reporter& reporter_;
    std::unique_ptr<ModuleDocument> document_;
    std::unique_ptr<MapModule> map_;
    std::unique_ptr<ModuleDocument::CrossRefFile> crossRef_;
    Kind kind_ = Kind::kNone;
    bool backward_ = false;
    std::vector<Location> locations_;
    std::size_t next_ = 0;
    std::size_t read_ = 0;
    std::vector<char> buffer_;
    // Where the verse after the last one read begins (word-indexed modules).
    std::optional<ModuleDocument::PositionReference> nextIndexed_;
};

}  // namespace kel
