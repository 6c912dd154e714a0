// A page of a module as the text view's content source delivers it, for modtool page and render:
// the decorated mark-up of a verse of a Bible or commentary, of an e-book record (a word-indexed
// Bible read as an e-book), or the entry page a tapped link opens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/sources/content_source.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"
#include "store/module_document.h"
#include "tools/modtool/tool_services.h"

namespace kel::modtool {

// What a page's options ask for.
struct PageOptions {
    // The entry page of a link of this kind tapped at the position.
    std::optional<LinkTarget> link;
    // The marks the pane's highlights database gives every verse.
    std::optional<HighlightMarks> marks;
};

// "--strongs on|off", "--marks START:CODE,..." and "--link KIND:TEXT": true when the option is
// one of them with a value it takes (ShowStrongs goes to the services at once).
bool TakePageOption(const std::string& option, const std::string& value, PageOptions& options,
                    ToolServices& services);
// "RECORD:OFFSET" as a record position.
std::optional<LinkTarget> ParseRecordPosition(std::string_view text);

class ModulePage {
public:
    explicit ModulePage(ToolServices& services);
    ModulePage(const ModulePage&) = delete;
    ModulePage& operator=(const ModulePage&) = delete;

    // Opens FILE, decorating its text, and makes the source of the page at where (a verse
    // reference or RECORD:OFFSET); 0, or the exit status of the failure it reported.
    int Open(const std::string& file, const std::string& where, const PageOptions& options);

    ContentSource& Source() { return *source_; }
    ModuleDocument& Document() { return document_; }
    // Where the page starts.
    const LinkTarget& Position() const { return position_; }

private:
    ToolServices& services_;
    ModuleDocument document_;
    // The entry page opens documents of its own (a word study opens its dictionary in the
    // source's document): it reads a document of its own on FILE.
    ModuleDocument entryDocument_;
    std::unique_ptr<ContentSource> source_;
    LinkTarget position_;
};

}  // namespace kel::modtool
