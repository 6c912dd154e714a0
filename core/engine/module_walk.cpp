#include "core/engine/module_walk.h"

#include <algorithm>

#include "store/format/cross_ref_file.h"
#include "store/map_module.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

// The store's read errors put a code of this form into the text they give.
constexpr std::string_view kErrorCodeMark = "[e00";
// Room for the longest text record the reader decodes.
constexpr std::size_t kReadBufferSize = 16392;

bool HoldsError(std::span<const char> text, std::size_t length) {
    const std::string_view read(text.data(), std::min(length, text.size()));
    return read.find(kErrorCodeMark) != std::string_view::npos;
}

}  // namespace

ModuleWalk::ModuleWalk(const DocumentServices& services, VerseRefOwner& owner, Reporter& reporter)
    : services_(services), owner_(owner), reporter_(reporter), buffer_(kReadBufferSize) {}

ModuleWalk::~ModuleWalk() = default;

bool ModuleWalk::Start(std::string_view fileName, bool backward) {
    map_.reset();
    crossRef_.reset();
    document_ = std::make_unique<ModuleDocument>(services_);
    // The walk tells what fails; the reader's own boxes would stop it at every location.
    document_->SetReportErrors(false);
    kind_ = Kind::kNone;
    backward_ = backward;
    locations_.clear();
    nextIndexed_.reset();
    next_ = 0;
    read_ = 0;
    if (!document_->Open(fileName)) {
        if (StartCrossRef(fileName)) {
            return true;
        }
        locations_.push_back({});
        return false;
    }
    const PdbHeader& header = document_->Header();
    const bool commentary = (ModuleCategoryOf(fileName, header.creator, header.type, true) &
                             ModuleCategory::kCommentary) != 0;
    if (document_->IsMapModule()) {
        kind_ = Kind::kMapShapes;
        map_ = std::make_unique<MapModule>();
        if (map_->Open(document_.get(), reporter_) != MapModule::kOpened) {
            // A map whose records do not open has its descriptor as its one failing location.
            locations_.push_back({0xFFFF, 0, 0});
        } else {
            for (std::size_t i = 0; i < map_->Shapes().size(); ++i) {
                locations_.push_back({static_cast<std::uint16_t>(i), 0, 0});
            }
        }
    } else if (document_->IsEBook() || document_->IsDatedModule()) {
        kind_ = Kind::kTextRecords;
        const std::uint32_t first = document_->FirstTextRecord();
        const std::uint32_t count = document_->HeaderValues().textRecordCount;
        const std::uint32_t end = count != 0 ? first + count : document_->RecordCount();
        ListRecords(first, std::min(end, document_->RecordCount()));
    } else if (ModuleDocument::ParsePartPlace(fileName).kind == ModuleDocument::kNoPartKind &&
               document_->IsBibleText() && document_->HeaderValues().databaseVersion != 0) {
        kind_ = commentary ? Kind::kChapters : Kind::kVerses;
        ListVerses(commentary);
    } else {
        kind_ = Kind::kRecords;
        ListRecords(0, document_->RecordCount());
    }
    return true;
}

bool ModuleWalk::StartCrossRef(std::string_view fileName) {
    namespace cross_ref = format::cross_ref;
    const auto record0 = ReadPdbRecordDirect(fileName, false, 0, services_);
    if (!record0) {
        return false;
    }
    const auto header = cross_ref::Header::Decode(*record0);
    std::uint16_t first = 1;
    if (header.documentId == cross_ref::kReferenceKeyed) {
        first = cross_ref::kFirstReferenceRecord;
    } else if (std::ranges::find(cross_ref::kNumberKeyed, header.documentId) !=
               cross_ref::kNumberKeyed.end()) {
        first = header.version == cross_ref::kVersion10 ? cross_ref::kVersion10FirstRecord : 1;
    } else {
        return false;
    }
    crossRef_ = std::make_unique<ModuleDocument::CrossRefFile>();
    crossRef_->path = std::string(fileName);
    crossRef_->record0.assign(record0->begin(), record0->end());
    crossRef_->version = header.version;
    crossRef_->compression = header.compression;
    document_->SetQuiet(true);
    kind_ = Kind::kCrossRefRecords;
    const std::uint32_t count = ReadPdbRecordCountDirect(fileName, services_);
    if (header.documentId == cross_ref::kReferenceKeyed) {
        ListRecords(first, count);
        return true;
    }
    // The key table tells the records that hold entries: entry i (from 1) the first key of
    // record i, 0 for a record without text and kPastLastKey past the last.
    for (std::uint32_t r = 1; r <= cross_ref::kKeyTableEntries && r < count; ++r) {
        const std::optional<std::uint16_t> key =
            ByteReader::U16At(*record0, cross_ref::kKeyTable + 2 * (r - 1));
        if (!key) {
            break;
        }
        if (r >= first && *key != 0 && *key != cross_ref::kPastLastKey) {
            locations_.push_back({static_cast<std::uint16_t>(r), 0, 0});
        }
    }
    return true;
}

void ModuleWalk::ListVerses(bool chaptersOnly) {
    VerseRef books = document_->BookList();
    const std::uint16_t count = books.BookCount();
    for (std::uint16_t i = 1; i <= count; ++i) {
        const std::uint16_t book = books.BookAt(i);
        const std::uint16_t chapters = books.ChaptersInBook(book);
        for (std::uint16_t j = 1; j <= chapters; ++j) {
            const std::uint16_t chapter = books.ChapterNumberAt(j);
            if (chaptersOnly) {
                locations_.push_back({book, chapter, 0});
                continue;
            }
            // No reference names a verse from kNoVerse on: a book table that counts more gives
            // no more locations.
            const std::uint16_t verses =
                std::min<std::uint16_t>(books.VersesInChapter(chapter), VerseRef::kNoVerse - 1);
            for (std::uint16_t v = 1; v <= verses; ++v) {
                locations_.push_back({book, chapter, v});
            }
        }
    }
}

void ModuleWalk::ListRecords(std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t r = first; r < end && r < kPdbMaxRecords; ++r) {
        locations_.push_back({static_cast<std::uint16_t>(r), 0, 0});
    }
}

const ModuleWalk::Location& ModuleWalk::At(std::size_t step) const {
    return locations_[backward_ ? locations_.size() - 1 - step : step];
}

bool ModuleWalk::EndsUnit(Unit unit, std::size_t done) const {
    if (unit == Unit::kLocation || next_ >= locations_.size()) {
        return true;
    }
    if (kind_ == Kind::kVerses || kind_ == Kind::kChapters) {
        const Location& last = At(next_ - 1);
        const Location& coming = At(next_);
        return last.a != coming.a || (unit == Unit::kChapter && last.b != coming.b);
    }
    return done >= (unit == Unit::kBook ? kLocationsPerBook : kLocationsPerChapter);
}

bool ModuleWalk::Advance(Unit unit, std::vector<std::string>& failures) {
    std::size_t done = 0;
    while (next_ < locations_.size()) {
        const Location& at = At(next_++);
        ++done;
        ++read_;
        if (!Read(at)) {
            failures.push_back(LocationText(at));
        }
        if (EndsUnit(unit, done)) {
            break;
        }
    }
    return !Done();
}

bool ModuleWalk::Read(const Location& at) {
    switch (kind_) {
    case Kind::kVerses:
        return ReadVerse(at);
    case Kind::kChapters:
        return ReadChapter(at);
    case Kind::kTextRecords: {
        std::size_t length = 0;
        bool overflow = false;
        return document_->ReadEBookRecord(at.a, buffer_, length, true, overflow) &&
               !HoldsError(buffer_, length);
    }
    case Kind::kCrossRefRecords:
        // A text record holds entries.
        return document_->ReadCrossRefRecord(*crossRef_, at.a) &&
               document_->LookupText().find(format::cross_ref::kEntryOpen) !=
                   std::string_view::npos;
    case Kind::kRecords: {
        const bool read = document_->ReadRecord(1, at.a).has_value();
        document_->ReleaseRecord(1);
        return read;
    }
    case Kind::kMapShapes: {
        if (at.a >= map_->Shapes().size()) {
            return false;
        }
        const MapShape& shape = map_->Shapes()[at.a];
        return !map_->IsPastLastRecord(shape) &&
               (map_->PointList(shape).has_value() || map_->PlaceList(shape).has_value());
    }
    case Kind::kNone:
        break;
    }
    return false;
}

bool ModuleWalk::ReadVerse(const Location& at) {
    if (document_->IsWordIndexed()) {
        ModuleDocument::IndexedVerse verse;
        // The verse after the last one read is read from where the index says it begins, as
        // the reader reads on; any other is located first. An index places a verse it lacks
        // (one the text leaves out) at the one before.
        if (nextIndexed_ && nextIndexed_->book == at.a &&
            (nextIndexed_->chapter > at.b ||
             (nextIndexed_->chapter == at.b && nextIndexed_->verse > at.c))) {
            // The index goes on past this verse: the text leaves it out.
            return true;
        }
        const bool onward = nextIndexed_ && nextIndexed_->book == at.a &&
                            nextIndexed_->chapter == at.b && nextIndexed_->verse == at.c;
        const bool read = onward ? document_->ReadIndexedVerseAt(*nextIndexed_, verse)
                                 : document_->ReadIndexedVerse(at.a, at.b, at.c, verse);
        nextIndexed_.reset();
        if (!read || verse.at.book != at.a) {
            return false;
        }
        nextIndexed_ = verse.next;
        return true;
    }
    document_->SetReference(at.a, at.b, at.c);
    std::size_t length = 0;
    if (!document_->ReadText(ModuleDocument::kReadCurrentVerse, buffer_, length) ||
        HoldsError(buffer_, length)) {
        return false;
    }
    // A verse the text leaves out (as some translations do) reads as a later one; the read
    // fails only when it lands before the verse, or in another book.
    const std::uint16_t book = document_->SecondBook();
    const std::uint16_t chapter = document_->SecondChapter();
    const std::uint16_t verse = document_->SecondVerse();
    return book == at.a && (chapter > at.b || (chapter == at.b && verse >= at.c));
}

bool ModuleWalk::ReadChapter(const Location& at) {
    // A chapter's comments start at any of its verses: the first one at or after verse 1.
    document_->SetReference(at.a, at.b, 1);
    std::size_t length = 0;
    return document_->ReadText(ModuleDocument::kReadCurrentVerse, buffer_, length) &&
           !HoldsError(buffer_, length);
}

std::string ModuleWalk::LocationText(const Location& at) const {
    switch (kind_) {
    case Kind::kVerses:
    case Kind::kChapters: {
        VerseRef reference;
        reference.SetOwner(&owner_);
        if (kind_ == Kind::kVerses) {
            reference.Set(at.a, at.b, at.c);
            return std::string(reference.Format(2));
        }
        reference.SetBook(at.a);
        return reference.BookShortName() + " " + std::to_string(at.b);
    }
    case Kind::kTextRecords:
    case Kind::kCrossRefRecords:
    case Kind::kRecords:
        return "record " + std::to_string(at.a);
    case Kind::kMapShapes:
        return at.a == 0xFFFF ? std::string("the map descriptor") : "shape " + std::to_string(at.a);
    case Kind::kNone:
        break;
    }
    return std::string(kFileLocation);
}

}  // namespace kel
