/*
 * Ties the separate services into the one bundle that documents are built from, and answers pane
 * questions for a tool with a single pane. Pane numbers -1 and 0 both mean that pane; other
 * numbers have no document.
 */
#include "tools/modtool/tool_services.h"

#include "content/script/script_word_order.h"
#include "store/module_document.h"

namespace kel::modtool {

// Members are built in the order the header declares them, whatever the order here: hooks_ takes
// the address of engines_ and document_ takes the rest, so document_ must stay declared after
// them.
ToolServices::ToolServices()
    : hooks_{nullptr, &engines_, ScriptAlphabetOrders()}, document_{reporter_,  folders_,
                                                                    display_,   panes_,
                                                                    navigator_, userData_,
                                                                    search_,    verseOwner_,
                                                                    buffers_,   hooks_} {}

ToolServices::~ToolServices() = default;

ToolServices::OnePane::OnePane(ToolServices& owner) : owner_(owner) {}

ToolServices::OnePane::~OnePane() = default;

ModuleDocument* ToolServices::OnePane::PaneModuleDocument(int pane) {
    return pane == -1 || pane == 0 ? document : nullptr;
}

ModuleDocument& ToolServices::OnePane::LookupDocument() {
    // Made on first use: panes_ is constructed before document_, so its constructor would be too
    // early to build a document from it.
    if (!lookup_) {
        lookup_ = std::make_unique<ModuleDocument>(owner_.Document());
    }
    return *lookup_;
}

// Asking does not create the look-up document; one not made yet counts as not quiet.
bool ToolServices::OnePane::LookupQuiet() const { return lookup_ != nullptr && lookup_->IsQuiet(); }

std::optional<PaneDocumentFacts> ToolServices::OnePane::PaneDocument(int pane) const {
    if (document == nullptr || (pane != -1 && pane != 0)) {
        return std::nullopt;
    }
    PaneDocumentFacts facts;
    facts.fileName = document->FileName();
    return facts;
}

}  // namespace kel::modtool
