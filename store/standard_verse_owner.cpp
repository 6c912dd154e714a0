/*
 * Answers from the panes' current document, asked for anew on each call, so a change of document
 * shows at once; with none, both answers are false.
 */
#include "store/standard_verse_owner.h"

#include "store/module_document.h"
#include "store/roles/pane_documents.h"

namespace kel {

StandardVerseOwner::StandardVerseOwner(PaneDocuments& panes)
    : panes_(panes), perBookFiles_(panes) {}

bool StandardVerseOwner::HasCurrentDocument() { return panes_.CurrentDocument() != nullptr; }

bool StandardVerseOwner::CurrentDocumentHasDeuterocanonicalBooks() {
    const ModuleDocument* document = panes_.CurrentDocument();
    return document != nullptr && document->HasDeuterocanonicalBooks();
}

}  // namespace kel
