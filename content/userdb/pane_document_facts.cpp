/*
 * Takes the facts from the document's own queries, except the notes value, which needs a read of
 * record 0.
 */
#include "content/userdb/pane_document_facts.h"

namespace kel {

PaneDocumentFacts PaneDocumentFactsOf(ModuleDocument& document) {
    PaneDocumentFacts facts;
    facts.fileName = document.GetPath();
    facts.pagedEBook = document.IsEBook() && !document.IsVerseKeyedEBook();
    facts.recordCount = document.RecordCount();
    if (const auto record0 = document.ReadRecord(read_slots::kLookup, 0)) {
        // The four bytes from 546 need a record of at least 550 bytes.
        facts.notesValue = ByteReader::U32At(*record0, kNotesValueOffset).value_or(0);
    }
    return facts;
}

}  // namespace kel
