// ToolServices: modtool's composition root, the services of a reader without an engine. Reports
// go through the message helpers; the folders are the defaults but for the data folder a verb
// may move; one pane, whose document a verb may set; the display switches and highlight marks
// that a verb's options give; no navigation; its own look-up document, book names and work
// buffers. The content services lend the search engines and the Greek and Hebrew word order to
// every document, and the mark-up decoration once a verb that shows mark-up asks for it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "content/markup/markup_decorator.h"
#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "store/document_services.h"
#include "store/engine_buffers.h"
#include "store/highlight_marks.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/roles/user_data.h"
#include "store/standard_verse_owner.h"

namespace kel::modtool {

class ToolServices {
public:
    ToolServices();
    ~ToolServices();
    ToolServices(const ToolServices&) = delete;
    ToolServices& operator=(const ToolServices&) = delete;

    // What each document a verb makes is given.
    const DocumentServices& Document() const { return document_; }

    // The document of the one pane (null: none); it must outlive its use here.
    void ShowInPane(ModuleDocument* document) { panes_.document = document; }
    // The user's data folder (ending in '\'), where the results document goes.
    void SetDataFolder(std::string folder) { folders_.dataFolder = std::move(folder); }
    void SetShowStrongs(bool on) { display_.showStrongs = on; }
    // The marks the pane's highlights database gives every verse.
    void SetVerseMarks(std::optional<HighlightMarks> marks) { userData_.marks = std::move(marks); }
    // Stored text is decorated into mark-up from now on.
    void DecorateText() { hooks_.decoration = &decorator_; }

    ReaderFolders& Folders() { return folders_; }
    PaneDocuments& Panes() { return panes_; }
    PaneNavigator& Navigator() { return navigator_; }
    StandardVerseOwner& VerseOwner() { return verseOwner_; }
    SearchEngines& Engines() { return engines_; }

private:
    class ToolFolders final : public ReaderFolders {
    public:
        std::string DataFolder() const override { return dataFolder; }
        std::string dataFolder = std::string(kDefaultDataFolder);
    };
    class ToolDisplay final : public DisplaySettings {
    public:
        bool ShowStrongs() const override { return showStrongs; }
        bool showStrongs = true;
    };
    class OnePane final : public PaneDocuments {
    public:
        explicit OnePane(ToolServices& owner);
        ~OnePane() override;
        ModuleDocument* CurrentDocument() override { return document; }
        ModuleDocument* PaneModuleDocument(int pane) override;
        ModuleDocument& LookupDocument() override;
        bool LookupQuiet() const override;
        std::optional<PaneDocumentFacts> PaneDocument(int pane) const override;

        ModuleDocument* document = nullptr;

    private:
        ToolServices& owner_;
        std::unique_ptr<ModuleDocument> lookup_;
    };
    class ToolUserData final : public UserData {
    public:
        const HighlightMarks* LoadVerseMarks(int, std::uint16_t, std::uint16_t,
                                             std::uint16_t) override {
            return marks ? &*marks : nullptr;
        }
        std::optional<HighlightMarks> marks;
    };

    ToolFolders folders_;
    StandardReporter reporter_{folders_};
    ToolDisplay display_;
    OnePane panes_{*this};
    PaneNavigator navigator_;
    ToolUserData userData_;
    SearchHost search_;
    StandardVerseOwner verseOwner_{panes_};
    EngineBuffers buffers_;
    SearchEngines engines_;
    SearchSession session_;
    HighlightMarks searchHits_;
    MarkupDecorator decorator_{session_, searchHits_};
    ContentHooks hooks_;
    DocumentServices document_;
};

}  // namespace kel::modtool
