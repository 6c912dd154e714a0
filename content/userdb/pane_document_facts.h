// What the user's notes, highlights and bookmarks need to know of an open module document, as
// the engine hands it to them through PaneDocuments::PaneDocument.
#pragma once

#include <cstddef>

#include "store/module_document.h"
#include "store/roles/pane_documents.h"

namespace kel {

// The module's record-0 value that a module's notes file keeps in its header: bytes 546 to 549.
inline constexpr std::size_t kNotesValueOffset = 546;

// The file's path, whether it is an e-book whose positions are records (IsEBook and not
// IsVerseKeyedEBook), its record count and the notes value (0 when record 0 is shorter).
PaneDocumentFacts PaneDocumentFactsOf(ModuleDocument& document);

}  // namespace kel
