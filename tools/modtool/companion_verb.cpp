// modtool companion [--module NAME] [--keyword] FILE REF KEY
//     looks KEY up in the companion of FILE (opened as the document on screen) at the typed
//     reference REF ("Gen 1:1"), as a tap on a note, Strong's number or key word does:
//     "kind K error E" (the look-up kind and error code), then the text the look-up leaves.
//     The companion rules see NAME (default FILE) as the module name; companions are looked for
//     beside FILE (or, with --root, in the module folders of the root).
// modtool refid FILE KEY
//     the entry of KEY in the cross-reference file FILE, read directly.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "store/module_document.h"
#include "store/verse_ref.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

int RunCompanion(Args args, ToolServices& services) {
    std::optional<std::string> module;
    bool keyword = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--module" && i + 1 < args.size()) {
            module = args[++i];
        } else if (args[i] == "--keyword") {
            keyword = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 3) {
        return Fail("companion takes FILE REF KEY");
    }
    ModuleDocument screen(services.Document());
    const std::string path = DevicePathOf(rest[0]);
    if (!screen.Open(path)) {
        return Fail("cannot open " + rest[0] + " as a module");
    }
    services.ShowInPane(&screen);
    VerseRef ref;
    ref.SetOwner(&services.VerseOwner());
    if (!ref.Parse(platform::Utf8ToCp1252(rest[1]))) {
        return Fail("no reference in " + rest[1]);
    }
    ModuleDocument& lookup = services.Panes().LookupDocument();
    const auto text = lookup.LookupInCompanion(module ? platform::Utf8ToCp1252(*module) : path,
                                               ref.Book(), ref.Chapter(), ref.Verse(),
                                               platform::Utf8ToCp1252(rest[2]), keyword);
    std::cout << "kind " << static_cast<std::uint32_t>(lookup.CurrentLookupKind()) << " error "
              << static_cast<std::uint32_t>(lookup.LookupErrorCode()) << '\n'
              << ReadableText(text.value_or("")) << '\n';
    return 0;
}

int RunRefId(Args args, ToolServices& services) {
    if (args.size() != 2) {
        return Fail("refid takes FILE KEY");
    }
    ModuleDocument reader(services.Document());
    // Quiet: the reader's message box would tell of a missing entry a second time.
    reader.SetQuiet(true);
    const bool read = reader.ReadRefIdEntry(DevicePathOf(args[0]), platform::Utf8ToCp1252(args[1]));
    const std::string_view text = reader.LookupText();
    if (!read) {
        // The reader's text of a file it cannot read, after its leading blank.
        return Fail(ReadableText(text.substr(std::min(text.find_first_not_of(' '), text.size()))));
    }
    if (reader.LookupErrorCode() != ModuleDocument::LookupError::kNone || text.empty()) {
        return Fail("no entry " + args[1] + " in " + args[0]);
    }
    std::cout << ReadableText(text) << '\n';
    return 0;
}

const VerbRegistration kCompanion({"companion",
                                   "companion [--module NAME] [--keyword] FILE REF KEY",
                                   RunCompanion});
const VerbRegistration kRefId({"refid", "refid FILE KEY", RunRefId});

}  // namespace
}  // namespace kel::modtool
