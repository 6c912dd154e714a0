// Companion look-ups: choosing the companion of a module and reading an entry of a
// cross-reference file into the owner's lookup buffer. Every count and offset of record 0 is
// checked against the record before it is used; the lookup buffer never takes more than it holds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/code_page.h"
#include "store/canon.h"
#include "store/engine_buffers.h"
#include "store/format/cross_ref_file.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/module_names.h"
#include "store/roles/pane_documents.h"
#include "store/roles/reporter.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// This text and the message texts below it go into the lookup buffer in place of an entry, so the
// caller receives them through the same returned view as a real entry.
constexpr std::string_view kNotDefinedText = " Reference/Notes file not defined yet ! ";
constexpr std::string_view kInvalidKeyText = " Invalid key length: ";
constexpr std::string_view kCannotFindFileText = " Cannot find the file: ";
constexpr std::string_view kCannotFindPathText = " Cannot find: ";
constexpr std::string_view kNoRecordText = "no record";
constexpr std::string_view kNotFoundByNumberCaption = "     Cannot find reference -- ";
constexpr std::string_view kDailyBibleModule = "DailyBible";

namespace cross_ref = format::cross_ref;

// The neighbours a number-keyed look-up tries run up to this record.
constexpr std::uint32_t kNeighbourLimit = 60;

// The note number of a key that does not start with a digit.
constexpr std::uint32_t kWordNoteNumber = 1000;
// Split notes files key notes from this number on without their verse.
constexpr std::uint32_t kFirstUnversedNote = 10;

// ExtractRecordText reads line breaks this far.
constexpr std::size_t kLineBreakWindow = 5000;

// An entry found by reference is cut at the first of these, a short form of the entry end.
constexpr std::string_view kEntryCut = "</Rec";

// Each break character becomes one blank, so the length stays the same and a CR LF pair leaves two
// blanks.
void BlankLineBreaks(std::string& text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
}

}  // namespace

// ---- State ----------------------------------------------------------------------------------

void ModuleDocument::ResetLookupState() { lookup_ = LookupState{}; }

// The result is a view into the shared lookup buffer, so the next write changes the text under it.
// Code that edits the text and stores it again copies it into a std::string first.
std::string_view ModuleDocument::LookupText() const {
    const auto& lookup = services_.buffers.lookup;
    return TextInBuffer(lookup);
}

void ModuleDocument::SetLookupText(std::string_view text) {
    auto& lookup = services_.buffers.lookup;
    // Longer text is cut without notice. The terminator goes at index n, which can equal
    // kInflateCapacity, so the buffer must hold at least one character more than that.
    const std::size_t n = std::min(text.size(), EngineBuffers::kInflateCapacity);
    std::memcpy(lookup.data(), text.data(), n);
    lookup[n] = '\0';
}

// In quiet mode the message is dropped. lookup_.error is not touched here, so a caller that wants
// the failure recorded sets it itself.
void ModuleDocument::ReportLookupError(int code, std::string_view caption, std::string_view text) {
    if (!lookup_.quiet) {
        services_.reporter.ShowMessage(code, text, caption);
    }
}

bool ModuleDocument::PathExists(std::string_view path) { return PdbFile::FileExists(path); }

// ---- Choosing the companion -----------------------------------------------------------------

std::optional<std::string_view> ModuleDocument::LookupInCompanion(
    std::string_view moduleName, std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
    std::optional<std::string_view> key, bool keyword) {
    // The wanted reference is kept in lookup_ because FindRefIdByReference, several calls further
    // down, builds its packed key and search key from it. The fields reset below would otherwise
    // carry the previous look-up's choice into this one; septuagintFound and keepLineBreaks are
    // left as they were.
    lookup_.wantedBook = book;
    lookup_.wantedChapter = chapter;
    lookup_.wantedVerse = verse;
    SetNotMapOverride(true);
    lookup_.error = LookupError::kNone;
    lookup_.fileFound = false;
    lookup_.extendedSearch = false;
    lookup_.kind = LookupKind::kNone;
    lookup_.keyPrefix = false;
    lookup_.splitNotes = false;

    // A linked document, where there is one, stands in for the current document in all the choices
    // that follow.
    ModuleDocument* document = services_.panes.CurrentDocument();
    if (document != nullptr && document->LinkedDocument() != nullptr) {
        document = document->LinkedDocument();
    }
    std::string companion;
    // With keyword links, a keyword made of digits only is looked up as a lexicon number in the
    // module passed in. Any other key, or no key at all, is a note in the document's own module.
    if (document != nullptr && document->HasKeywordLinks()) {
        if (keyword && key && IsAllDigits(*key)) {
            companion = moduleName;
            lookup_.kind = LookupKind::kLexicon;
            lookup_.keyPrefix = true;
        } else {
            companion = document->ModuleName();
            lookup_.kind = LookupKind::kNotes;
        }
    } else if (document != nullptr && document->ModuleName().size() > 2) {
        // A document whose module name has more than two characters is its own companion; the rule
        // table is consulted only when this fails too.
        companion = document->ModuleName();
        lookup_.kind = LookupKind::kNotes;
    } else if (!ApplyCompanionRules(BaseNameOfPath(moduleName), document, companion)) {
        // The rules have already put their message into the lookup buffer. Returning here keeps it
        // from being replaced, and leaves the prompt and lastKind as the previous look-up set
        // them.
        return LookupText();
    }

    if (lookup_.kind == LookupKind::kNotes) {
        lookup_.prompt = kTapNotePrompt;
    } else if (lookup_.kind != LookupKind::kNone) {
        lookup_.prompt = kTapWordPrompt;
        lookup_.promptWide = platform::CharToWide(kTapWordPrompt);
    }
    lookup_.lastKind = static_cast<int>(lookup_.kind);

    // Without a key the call only settles the kind, the prompt and the search flags; no companion
    // file is read and the lookup buffer is not written.
    if (!key) {
        return std::nullopt;
    }
    // When no rule matched, companion is still empty and ends up here instead of being looked for
    // as a file.
    if (companion.size() < 2) {
        SetLookupText(kNotDefinedText);
    } else if (key->empty()) {
        SetLookupText(std::string(kInvalidKeyText) + std::string(*key));
        lookup_.error = LookupError::kInvalidKeyLength;
    } else {
        LookupCompanionEntry(companion, *key);
        // fileFound is set by ReadRefIdEntry once record 0 has been read. If it is still false,
        // whatever text the lower methods left is replaced by one message that names the
        // companion.
        if (!lookup_.fileFound) {
            SetLookupText(std::string(kCannotFindFileText) + companion);
            lookup_.error = LookupError::kUnreadable;
        }
    }
    return LookupText();
}

// Goes through the rules in table order and stops at the first that fits, so a broader name part
// must stand after a narrower one. A result of true with an empty companion and kind kNone means
// that no rule fitted; false means that a message is already in the lookup buffer.
bool ModuleDocument::ApplyCompanionRules(std::string_view baseName, ModuleDocument* document,
                                         std::string& companion) {
    using module_names::CompanionRuleKind;
    const std::uint16_t book = lookup_.wantedBook;
    // Zero stands for "no document". The Greek rule uses the document pointer after comparing only
    // the id, so the id it compares with must never be zero.
    const std::uint32_t id = document != nullptr ? document->DocumentId() : 0;
    for (const module_names::CompanionRule& rule : module_names::CompanionRules()) {
        switch (rule.kind) {
            case CompanionRuleKind::kLexiconByBook:
                if (!ContainsNoCase(baseName, rule.namePart)) {
                    continue;
                }
                // Every book from the first of the New Testament on takes the second name. The
                // testament notes rule below differs: books past the last New Testament book go
                // back to the first name there.
                companion = book < canon::kNewTestamentFirstBook ? rule.first : rule.second;
                lookup_.kind = LookupKind::kLexicon;
                lookup_.keyPrefix = true;
                return true;
            case CompanionRuleKind::kNotes:
                if (!ContainsNoCase(baseName, rule.namePart)) {
                    continue;
                }
                companion = rule.first;
                lookup_.kind = LookupKind::kNotes;
                return true;
            case CompanionRuleKind::kTestamentNotes:
                if (!ContainsNoCase(baseName, rule.namePart)) {
                    continue;
                }
                companion =
                    book >= canon::kNewTestamentFirstBook && book <= canon::kNewTestamentLastBook
                        ? rule.second
                        : rule.first;
                lookup_.kind = LookupKind::kNotes;
                // Makes FindRefIdByReference leave the verse out of the packed key for notes from
                // kFirstUnversedNote on.
                lookup_.splitNotes = true;
                return true;
            case CompanionRuleKind::kGreekDictionary: {
                // This rule goes by document id, not by a name part; the module name only decides
                // between the two dictionaries, and that test is case-sensitive.
                if (id != document_ids::kGreekTextVersioned) {
                    continue;
                }
                // The Septuagint dictionary reads its words through the Greek Old Testament.
                const bool septuagint = baseName.find("LXX") != std::string_view::npos;
                // Only success is remembered, so the file check is skipped after the first hit,
                // while a missing module is looked for again on each call.
                if (septuagint && !lookup_.septuagintFound) {
                    if (!services_.panes.LookupDocument().ModuleFileExists(
                            module_names::kGreekOldTestamentModule)) {
                        SetLookupText(module_names::kMissingGreekOldTestamentText);
                        return false;
                    }
                    lookup_.septuagintFound = true;
                }
                companion = septuagint ? rule.second : rule.first;
                // Widens the search in FindRefIdByReference to as many as eleven records past the
                // one the index points to.
                lookup_.extendedSearch = true;
                document->SetBookRangeKindValue(septuagint ? BookRangeKind::kOldTestament
                                                           : BookRangeKind::kNewTestament);
                lookup_.kind = LookupKind::kDictionary;
                return true;
            }
            case CompanionRuleKind::kHebrewDictionary:
                if (id != document_ids::kHebrewText) {
                    continue;
                }
                companion = rule.first;
                lookup_.kind = LookupKind::kDictionary;
                return true;
            case CompanionRuleKind::kGroupedNotes:
                if (!ContainsNoCase(baseName, rule.namePart)) {
                    continue;
                }
                // The file name comes from the note group of the book, not from the names in the
                // rule.
                companion = module_names::GroupedNotesFile(NoteFileGroupForBook(book));
                lookup_.kind = LookupKind::kNotes;
                return true;
        }
    }
    return true;
}

// Looks the key up with the fixed reference 1.1.1 and never as a keyword, so the branch for
// lexicon numbers is not taken. With no current document the module name is empty.
std::optional<std::string_view> ModuleDocument::LookupCopyrightKey(
    std::optional<std::string_view> key) {
    const ModuleDocument* current = services_.panes.CurrentDocument();
    const std::string name = current != nullptr ? current->FileName() : std::string();
    return LookupInCompanion(name, 1, 1, 1, key, false);
}

// ---- Reading an entry -----------------------------------------------------------------------

std::string_view ModuleDocument::LookupCompanionEntry(std::string_view name, std::string_view key) {
    ModuleDocument& lookupDocument = services_.panes.LookupDocument();
    // Quiet mode covers the whole read, and both documents are set to not quiet afterwards instead
    // of back to their earlier state. A return added in between would have to do that as well.
    SetQuiet(true);
    lookupDocument.SetQuiet(true);
    // The name comes from module data or a link: it is looked for in the module folders only.
    if (IsBareModuleName(name)) {
        std::string path;
        // The "+" form is tried first and the plain name second. The second result needs no check,
        // because a path that cannot be read makes ReadRefIdEntry fail on record 0.
        if (!ResolveModulePath(path, name, "+")) {
            ResolveModulePath(path, name, "");
        }
        ReadRefIdEntry(path, key);
    } else {
        SetLookupText(std::string(kCannotFindPathText) + std::string(name));
        lookup_.error = LookupError::kUnreadable;
    }
    SetQuiet(false);
    lookupDocument.SetQuiet(false);
    // Fewer than two characters count as no entry. This also catches FindRefIdByKey, which empties
    // the buffer when it fails: for key "25" the caller then gets " 25" and kNotFound.
    if (LookupText().size() < 2) {
        SetLookupText(Concat({" ", key}));
        lookup_.error = LookupError::kNotFound;
    }
    return LookupText();
}

bool ModuleDocument::ReadDailyBibleEntry(std::string_view key) {
    std::string path;
    ResolveModulePath(path, kDailyBibleModule, "");
    return ReadRefIdEntry(path, key);
}

// The result tells whether record 0 could be read, not whether the entry was found; for that, look
// at lookup_.error. The buffer is emptied first, so a file whose document id is of neither keyed
// sort yields an empty text.
bool ModuleDocument::ReadRefIdEntry(std::string_view path, std::string_view key) {
    SetLookupText("");
    CrossRefFile file;
    file.path = path;
    const auto record0 = ReadPdbRecordDirect(path, false, 0, services_);
    if (!record0) {
        SetLookupText(std::string(kCannotFindPathText) + file.path);
        lookup_.error = LookupError::kUnreadable;
        return false;
    }
    // The record buffer is reused by every record read after this one.
    file.record0.assign(record0->begin(), record0->end());
    const std::uint32_t count = ReadPdbRecordCountDirect(path, services_);
    // Record numbers start at 0, so a file of 40 records ends at record 39. A count of zero gives
    // 0 here and not a wrapped value, and the clamp keeps the number within 16 bits.
    lookup_.lastTextRecord = ClampToU16(count > 0 ? count - 1 : 0);
    lookup_.fileFound = true;

    const auto header = cross_ref::Header::Decode(ByteSpan(file.record0));
    file.version = header.version;
    file.compression = header.compression;
    const std::uint16_t id = header.documentId;
    if (id == cross_ref::kReferenceKeyed) {
        FindRefIdByReference(file, key);
    } else if (std::ranges::find(cross_ref::kNumberKeyed, id) != cross_ref::kNumberKeyed.end()) {
        FindRefIdByKey(file, key);
    }
    if (!lookup_.keepLineBreaks) {
        std::string text(LookupText());
        BlankLineBreaks(text);
        SetLookupText(text);
    }
    return true;
}

// Both ends count as inside. When the file ends before the first reference record, no record
// passes.
bool ModuleDocument::IsCrossRefRecord(std::uint32_t record) const {
    return record >= cross_ref::kFirstReferenceRecord && record <= lookup_.lastTextRecord;
}

// Leaves the text of the whole record in the shared lookup buffer, over anything found before. A
// failure also sets lookup_.error, so both search methods set the final error themselves once
// their tries are over.
bool ModuleDocument::ReadCrossRefRecord(const CrossRefFile& file, std::uint32_t record) {
    const auto data = ReadPdbRecordDirect(file.path, !lookup_.quiet, record, services_);
    if (!data) {
        SetLookupText(kNoRecordText);
        lookup_.error = LookupError::kNotFound;
        return false;
    }
    auto& lookup = services_.buffers.lookup;
    if (file.compression == cross_ref::kZlib) {
        // Clearing the buffer first means that the inflated text is followed by a zero and not by
        // the tail of a longer record read earlier.
        lookup.fill('\0');
        if (InflateRecord(*data, std::span<char>(lookup), EngineBuffers::kInflateCapacity,
                          services_.buffers.text) == 0) {
            return true;
        }
    } else if (file.compression == cross_ref::kPlainText) {
        SetLookupText(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        return true;
    }
    // Reached when inflating fails or the compression is neither of the two handled; the buffer is
    // emptied so that half-inflated data is not searched.
    SetLookupText("");
    lookup_.error = LookupError::kUnreadable;
    return false;
}

bool ModuleDocument::FindRefIdByReference(const CrossRefFile& file, std::string_view key) {
    if (key.empty()) {
        return true;
    }
    std::string searchKey(key);
    std::uint32_t packed = 0;
    // A dotted key already holds its full reference, and keys of the other kinds are not relative
    // to a verse, so both are packed and searched for as they stand.
    if (key.find('.') != std::string_view::npos || lookup_.kind != LookupKind::kNotes) {
        packed = ParsePackedNumber(key);
    } else {
        // A note number of the wanted verse: "B.C.V.N" in the file.
        const std::uint32_t note = StartsWithDigit(key) ? ParseDecimal(key) : kWordNoteNumber;
        const std::uint32_t verse =
            lookup_.splitNotes && note >= kFirstUnversedNote ? 0 : lookup_.wantedVerse;
        // Book, chapter, verse and note take one byte each from the top, so numeric order is
        // reading order. Book 40, chapter 5, verse 3, note 2 gives 0x28050302.
        packed = (std::uint32_t{lookup_.wantedBook} << 24) +
                 (std::uint32_t{lookup_.wantedChapter} << 16) + (verse << 8) + note;
        searchKey = std::to_string(lookup_.wantedBook) + "." +
                    std::to_string(lookup_.wantedChapter) + "." +
                    std::to_string(lookup_.wantedVerse) + "." + std::string(key);
    }
    const std::string tag = cross_ref::EntryTag(searchKey);

    // The index: one packed key per text record from record 5 on, the last key it may hold.
    const ByteSpan record0(file.record0);
    const auto count = ByteReader::U16At(record0, cross_ref::kIndexCount);
    bool found = false;
    // If the count is missing or the index would run past record 0, no record is tried and the
    // not-found message below is the outcome.
    if (count &&
        cross_ref::kIndex + std::size_t{*count} * cross_ref::kIndexEntrySize <= record0.size()) {
        // Holds when every index key is smaller than the wanted one: the search then starts at the
        // last record.
        std::int64_t base = lookup_.lastTextRecord;
        ByteReader index(record0, cross_ref::kIndex);
        for (std::uint32_t i = 0; i < *count; ++i) {
            // Each index key is the highest its record may hold, so the first one not below the
            // wanted key marks the record. With keys 100, 200 and 300, both 150 and 200 stop at i
            // = 1, which is record 6. The keys must be in ascending order.
            if (index.U32() >= packed) {
                base = cross_ref::kFirstReferenceRecord + i;
                break;
            }
        }
        // The index is only a starting point, so neighbours follow, mostly forward. From record 6
        // the order is 6, 7, 5, 8, 9, 10.
        std::vector<std::int64_t> tries{0, 1, -1, 2, 3, 4};
        if (lookup_.extendedSearch) {
            for (std::int64_t step = 5; step <= 11; ++step) {
                tries.push_back(step);
            }
        }
        for (const std::int64_t step : tries) {
            const std::int64_t record = base + step;
            // The sum is signed and 64 bits wide, so a step below zero is seen as negative here,
            // before the cast could turn it into a large record number.
            if (record < 0 || record > 0xFFFF ||
                !IsCrossRefRecord(static_cast<std::uint32_t>(record)) ||
                !ReadCrossRefRecord(file, static_cast<std::uint32_t>(record))) {
                continue;
            }
            const std::string_view text = LookupText();
            const std::size_t at = text.find(tag);
            if (at == std::string_view::npos) {
                continue;
            }
            // The copy is needed because text views the lookup buffer, which SetLookupText is
            // about to overwrite. Without an end mark the entry runs to the end of the record.
            std::string entry(text.substr(at + tag.size()));
            if (const std::size_t cut = entry.find(kEntryCut); cut != std::string::npos) {
                entry.resize(cut);
            }
            if (lookup_.keyPrefix) {
                entry = std::string(key) + "   " + entry;
            }
            // ReadRefIdEntry blanks the line breaks of whatever entry is found.
            SetLookupText(entry);
            found = true;
            break;
        }
    }
    if (found) {
        lookup_.error = LookupError::kNone;
        return true;
    }
    // Replaces any error left by the last record tried, and the message replaces that record's
    // text. As it is longer than one character, LookupCompanionEntry passes it on unchanged.
    lookup_.error = LookupError::kNotFound;
    VerseRef wanted(lookup_.wantedBook, lookup_.wantedChapter, lookup_.wantedVerse);
    wanted.SetOwner(&services_.verseOwner);
    const std::string reference(wanted.Format(VerseRef::kStyleShort));
    SetLookupText(" Cannot find " + reference + " ref " + std::string(key) + "  " + file.path);
    return false;
}

bool ModuleDocument::FindRefIdByKey(const CrossRefFile& file, std::string_view key) {
    const std::string tag = cross_ref::EntryTag(key);
    const ByteSpan record0(file.record0);
    // The table: entry i (from 1) is the first key number of record i.
    bool found = false;
    if (cross_ref::kKeyTableEnd <= record0.size()) {
        const std::uint32_t number = ParseFirstNumber(key);
        // Used when no table entry is greater than the number, so the search starts at the last
        // record the table covers.
        std::uint32_t record = cross_ref::kKeyTableEntries;
        ByteReader table(record0, cross_ref::kKeyTable);
        for (std::uint32_t i = 1; i <= cross_ref::kKeyTableEntries; ++i) {
            // The first entry greater than the number belongs to the record after the right one.
            // With entries 1, 500 and 900, number 620 stops at i = 3 and gives record 2; 500 gives
            // record 2 as well.
            if (table.U16() > number) {
                record = i - 1;
                break;
            }
        }
        // A number below the first entry would give record 0, which holds the table and no
        // entries.
        record = std::max<std::uint32_t>(record, 1);
        if (file.version == cross_ref::kVersion10) {
            record = std::max<std::uint32_t>(record, cross_ref::kVersion10FirstRecord);
        }
        // Tries the nearest records first, to both sides in turn: from record 10 the order is 10,
        // 9, 11, 8, 12. The checks against 1 and 2 keep record 0 out and the unsigned subtraction
        // from wrapping.
        std::vector<std::uint32_t> tries{record};
        if (record > 1) {
            tries.push_back(record - 1);
        }
        if (record < kNeighbourLimit) {
            tries.push_back(record + 1);
        }
        if (record > 2) {
            tries.push_back(record - 2);
        }
        if (record < kNeighbourLimit) {
            tries.push_back(record + 2);
        }
        for (const std::uint32_t candidate : tries) {
            // Records past the file's last one are not there to be tried.
            if (candidate > lookup_.lastTextRecord || !ReadCrossRefRecord(file, candidate)) {
                continue;
            }
            std::string text(LookupText());
            const std::size_t at = text.find(tag);
            if (at == std::string::npos) {
                continue;
            }
            // The entry starts with the key and two blanks where its tag ended.
            const std::size_t tagEnd = at + cross_ref::kEntryOpen.size() + key.size();
            text[tagEnd] = ' ';
            text[tagEnd + 1] = ' ';
            // The view starts one character before the key because ExtractRecordText drops the
            // first character of what it is given.
            ExtractRecordText(std::string_view(text).substr(at + cross_ref::kEntryOpen.size() - 1));
            found = true;
            break;
        }
    }
    if (found) {
        lookup_.error = LookupError::kNone;
        return true;
    }
    // Nothing of the records tried stays in the buffer to be taken for the entry.
    SetLookupText("");
    ReportLookupError(0, kNotFoundByNumberCaption, key);
    return false;
}

// Drops the first character, cuts the text at the end mark or at a line break followed by a digit,
// and stores the rest as the looked-up entry. The min keeps an empty text from making substr
// throw.
void ModuleDocument::ExtractRecordText(std::string_view text) {
    std::string entry(text.substr(std::min<std::size_t>(1, text.size())));
    // The end mark is looked for from the start: a short entry ends within ten characters.
    if (const std::size_t end = entry.find(cross_ref::kEntryEnd); end != std::string::npos) {
        entry.resize(end);
    }
    // Line breaks past this window are neither blanked nor taken as an end here; ReadRefIdEntry
    // still blanks them unless keepLineBreaks is set.
    const std::size_t window = std::min(entry.size(), kLineBreakWindow);
    for (std::size_t i = 0; i < window; ++i) {
        if (entry[i] != '\n' && entry[i] != '\r') {
            continue;
        }
        // A digit at the start of a line is taken as the next numbered entry. "25  word\nmore\n26
        // next" becomes "25  word more". After the cut the loop must stop, since window still has
        // the old length.
        if (i + 1 < entry.size() && IsDigit(entry[i + 1])) {
            entry.resize(i);
            break;
        }
        entry[i] = ' ';
    }
    SetLookupText(entry);
}

}  // namespace kel
