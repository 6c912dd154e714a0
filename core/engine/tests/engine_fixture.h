// A fixture of engine tests over the headless host: small Bibles written into the module folder
// and the engine started with a number of panes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {

class EngineFixture : public ::testing::Test {
protected:
    // Genesis 1:1-2 in "\My Documents\Bible\", its header as the test makes it.
    void WriteBible(std::string_view name,
                    const std::function<void(builder::ModuleHeaderBuilder&)>& header = {}) {
        builder::BibleBuilder bible;
        if (header) {
            header(bible.header);
        }
        bible.AddVerse({1, 1, 1, "In the beginning God created the heavens and the earth."});
        bible.AddVerse({1, 1, 2, "The earth was formless and empty."});
        std::string error;
        const auto pdb = bible.Build(error);
        ASSERT_TRUE(pdb) << error;
        host.root.MakeFolder("My Documents/Bible");
        ASSERT_TRUE(pdb->Write("\\My Documents\\Bible\\" + std::string(name)));
    }
    void Start(int panes = 1) {
        engine.Options().currentVisibleWindows = static_cast<std::uint16_t>(panes);
        ASSERT_TRUE(host.Start());
    }
    RecordingPane& Pane(int i) {
        return *host.panes.container->panes.at(static_cast<std::size_t>(i));
    }

    HeadlessHost host;
    ReaderEngine& engine = *host.engine;
};

}  // namespace kel
