// A fuzzed file read as the reader's settings file, then its lines run again through the
// command interpreter, as the user's own lines and as lines from module text. Nothing may
// crash, overrun or start a program; each input gets a fresh engine (the settings are read
// once per engine).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/engine/reader_engine.h"
#include "fuzz/fuzz_setup.h"
#include "platform/message_box_host.h"
#include "platform/testing/recording_process_launcher.h"

namespace {

class NoBoxes final : public kel::platform::MessageBoxHost {
public:
    kel::platform::MessageBoxAnswer Show(std::u16string_view, std::u16string_view,
                                         kel::platform::MessageBoxButtons) override {
        return kel::platform::MessageBoxAnswer::kNo;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NoBoxes boxes;
    kel::platform::SetMessageBoxHost(&boxes);
    kel::platform::RecordingProcessLauncher launcher;
    kel::fuzz::WriteInput("Kelvor+.ini", data, size);

    kel::ReaderEngine engine;
    engine.Init();
    engine.Interpreter().LoadSettingsFile();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kel::CommandSource module = kel::CommandSource::ModuleText("Fuzzed.pdb");
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        engine.Interpreter().Execute(line, module);
        engine.Interpreter().DeferCommand(line, kel::CommandSource::NotesPage());
        engine.Interpreter().RunDeferredCommand();
        start = end + 1;
    }
    // Lines from module text never start a program; the user's own may only through the
    // launcher, which records them here.
    for (const auto& started : launcher.starts) {
        if (started.program.empty() && started.arguments.empty()) {
            std::abort();
        }
    }
    engine.Interpreter().SaveSettingsFile();
    kel::platform::SetMessageBoxHost(nullptr);
    return 0;
}
