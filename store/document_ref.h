// The tab rules of the multimedia edition: which document a content tab shows. A rule names a
// designated file, a default module, alternatives in order of preference and a category filter,
// and picks the best of them among the installed modules of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class FileEnumerator;
class ReaderFolders;

class DocumentRef {
public:
    // The name fields (resolved, designated, default, override, alternatives) keep at most
    // kMaxName characters, the title kMaxTitle; longer texts are cut.
    static constexpr std::size_t kMaxName = 63;
    static constexpr std::size_t kMaxTitle = 31;
    static constexpr std::size_t kMaxAlternatives = 10;

    // An empty rule (Init).
    DocumentRef() = default;
    DocumentRef(std::string_view designated, std::string_view defaultModule, std::uint32_t include,
                std::uint32_t exclude, bool useOverride, std::string_view title);

    // Makes the rule empty: every name empty, masks and flags 0, no alternatives.
    void Init();

    const std::string& DesignatedFile() const { return designated_; }
    // Setting the designated file or the default module forgets the resolved file.
    void SetDesignatedFile(std::string_view name);
    const std::string& DefaultModule() const { return defaultModule_; }
    void SetDefaultModule(std::string_view name);
    const std::string& OverrideName() const { return override_; }
    void SetOverrideName(std::string_view name);
    bool UseOverride() const { return useOverride_; }
    void SetUseOverride(bool use) { useOverride_ = use; }
    // ModuleCategory bits a file must have one of (settings key "FileCategories").
    std::uint32_t IncludeMask() const { return include_; }
    void SetIncludeMask(std::uint32_t mask) { include_ = mask; }
    // Bits a file must have none of (settings key "ExcludeFileCategories").
    std::uint32_t ExcludeMask() const { return exclude_; }
    void SetExcludeMask(std::uint32_t mask) { exclude_ = mask; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title);

    // Adds a further module name in order of preference; false (nothing added) when the rule
    // already holds kMaxAlternatives.
    bool AddAlternative(std::string_view name);
    const std::vector<std::string>& Alternatives() const { return alternatives_; }

    // The file chosen by the last resolution; empty when not resolved.
    const std::string& ResolvedFile() const { return resolved_; }

    // The rule's file: the override when it is used and not empty; else the cached choice; else
    // the best entry of the library (the designated file at once, else the default module, else
    // the first alternative present, else the first entry of the categories), which is cached.
    // Empty when nothing fits. Reads the program's library.
    std::string ResolveFile();
    std::string ResolveFile(FileEnumerator& library);
    // Resolves into the rule's own cache.
    void Resolve() { ResolveFile(); }

private:
    std::string resolved_;
    std::string designated_;
    std::string defaultModule_;
    std::string override_;
    bool useOverride_ = false;
    std::uint32_t include_ = 0;
    std::uint32_t exclude_ = 0;
    std::string title_;
    std::vector<std::string> alternatives_;
};

// One of the five built-in tab rules of the multimedia edition, from which the engine's start-up
// makes its first five rules (override used, one alternative each).
struct CompanionModuleRow {
    std::uint32_t include;
    std::uint32_t exclude;
    std::string_view title;
    std::string_view defaultModule;
    std::string_view alternative;  // empty for rows 3 and 4
};

inline constexpr std::size_t kCompanionModuleRows = 5;
// Row 0 to 4; none past them.
std::optional<CompanionModuleRow> CompanionModuleTable(std::size_t row);

// The document a tab or category opens with.
struct TabDocument {
    std::string name;  // empty when there is none
    std::uint32_t category = 0;
};

// The home-screen module of the multimedia line when the engine finds one (category 8192); else
// the first non-empty file of the engine's tab rules for the built-in rows' categories, in row
// order; else the first library entry of any content category except the two that only results
// documents carry, with its flags. The engine's folders give the home screen and the tab rules;
// the first form reads the program's library.
TabDocument ResolveTabDocument(ReaderFolders& folders);
TabDocument ResolveTabDocument(FileEnumerator& library, ReaderFolders& folders);

}  // namespace kel
