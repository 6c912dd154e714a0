/*
 * Keeps the process-wide pointer to the active services and supplies the defaults used when no
 * engine is installed. Callers reach the services through Current, and virtual calls then land in
 * the installed object or in these bodies. Reports are passed on to the message helpers, while
 * queries about panes, scripts and places give neutral answers and navigation does nothing. A few
 * settings are real state, held in the object itself.
 */
#include "store/reader_services.h"

#include <memory>

#include "store/message_log.h"
#include "store/module_document.h"

namespace kel {
namespace {

// A function-local static is initialised on first use, so services can be installed even while
// other static objects are being constructed.
ReaderServices*& InstalledSlot() {
    static ReaderServices* installed = nullptr;
    return installed;
}

}  // namespace

// The four fixed character and byte arrays alone take 65,546 bytes, so the buffers live on the
// heap and an instance can be small. They start zeroed.
ReaderServices::ReaderServices() : buffers_(std::make_unique<EngineBuffers>()) {}

// Defined here because the header only forward-declares ModuleDocument, and destroying the
// unique_ptr to it needs the full type.
ReaderServices::~ReaderServices() = default;

ReaderServices& ReaderServices::Current() {
    // Constructed on the first call even when other services are installed, and kept, so its
    // settings survive an Install and a later return to null.
    static ReaderServices standalone;
    ReaderServices* installed = InstalledSlot();
    return installed != nullptr ? *installed : standalone;
}

// The pointer is swapped without taking ownership or destroying anything. Handing the returned
// pointer back to Install restores the earlier state, which lets installations nest.
ReaderServices* ReaderServices::Install(ReaderServices* services) {
    ReaderServices* previous = InstalledSlot();
    InstalledSlot() = services;
    return previous;
}

int ReaderServices::ShowMessage(int code, std::string_view text, std::string_view caption) {
    ReportError(code, text, caption);
    return 0;
}

void ReaderServices::ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                         std::string_view caption) {
    ReportErrorWithDetail(code, text, detail, caption);
}

void ReaderServices::ShowNotice(std::u16string_view text) { ShowAmenMessage(text); }

int ReaderServices::ShowMessageBox(std::string_view text, std::string_view caption) {
    // The qualifier is needed: inside the class the plain name finds the member, which takes a
    // code first and hides the free function.
    kel::ShowMessage(text, caption);
    return 0;
}

std::string ReaderServices::DatabaseDir() const { return std::string(); }

std::string ReaderServices::DataFolder() const { return std::string(kDefaultDataFolder); }

std::string ReaderServices::DownloadAddress() const { return std::string(kDefaultDownloadAddress); }

std::optional<ScriptPosition> ReaderServices::CurrentScript() const { return std::nullopt; }

bool ReaderServices::ScriptSuppressesMessages() const { return false; }

bool ReaderServices::LookupQuiet() const { return false; }

std::optional<PaneDocumentFacts> ReaderServices::PaneDocument(int) const { return std::nullopt; }

// No value, rather than a place of zeros, tells the caller that there is no verse.
std::optional<PanePlace> ReaderServices::PaneVerse(int) { return std::nullopt; }

std::optional<PanePlace> ReaderServices::NoteLocation(int) { return std::nullopt; }

std::string ReaderServices::FormatLocation(int, const PanePlace&) { return std::string(); }

void ReaderServices::ResetPaneContent(bool) {}

int ReaderServices::CountNoteMarkersBefore(std::uint16_t, std::uint16_t, int) { return 0; }

bool ReaderServices::SupportNotesIndicator() const { return false; }

std::uint16_t ReaderServices::DisplayHighlighting() const { return kDefaultDisplayHighlighting; }

// Gives back the last code set on this object, starting at 1; nothing is written to a settings
// store here.
std::uint16_t ReaderServices::HighlightColorIndex() const { return highlightColorIndex_; }

void ReaderServices::SetHighlightColorIndex(std::uint16_t code) { highlightColorIndex_ = code; }

std::uint32_t ReaderServices::UserFileMode() const { return userFileMode_; }

void ReaderServices::SetUserFileMode(std::uint32_t mode) { userFileMode_ = mode; }

std::string ReaderServices::SelectedFilePath() const { return selectedFilePath_; }

// The characters are copied, so the caller's text may go away after the call.
void ReaderServices::SetSelectedFilePath(std::string_view path) { selectedFilePath_ = path; }

void ReaderServices::GoToVerse(std::uint16_t, std::uint16_t, std::uint16_t) {}

void ReaderServices::GoToRecordOffset(std::uint16_t, std::uint16_t, int) {}

std::vector<PaneFileCategory> ReaderServices::PaneFileCategories() const { return {}; }

// Callers must be ready for null, which here means that no tab rule matches.
DocumentRef* ReaderServices::FindTabForCategory(std::uint32_t) { return nullptr; }

std::string ReaderServices::FindHomeScreenFile() const { return std::string(); }

int ReaderServices::CurrentPaneKind() const { return 0; }

bool ReaderServices::OriginalLanguageFontToggled() const { return false; }

bool ReaderServices::OriginalLanguageFontsOff() const { return false; }

void ReaderServices::ValidatePendingVerse() {}

void ReaderServices::ApplyScrollOverlap(int) {}

bool ReaderServices::ShowsPersonalNotes() const { return false; }

void ReaderServices::RecordHistory(int, const DocumentLocation&) {}

std::size_t ReaderServices::DecorateText(ModuleDocument& document, std::span<char> text,
                                         std::uint16_t record, const HighlightMarks** marks) {
    // The document's method takes the marks before the record, the reverse of this signature.
    return document.DecorateText(text, marks, record);
}

}  // namespace kel
