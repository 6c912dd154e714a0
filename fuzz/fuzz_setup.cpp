#include "fuzz/fuzz_setup.h"

#include <string>

#include "platform/testing/fake_clock.h"
#include "platform/testing/temp_device_root.h"
#include "store/note_lookup.h"
#include "store/reader_services.h"

namespace kel::fuzz {
namespace {

class QuietServices final : public ReaderServices {
public:
    int ShowMessage(int, std::string_view, std::string_view) override { return 0; }
    void ShowDetailedMessage(int, std::string_view, std::string_view, std::string_view) override {}
    void ShowNotice(std::u16string_view) override {}
    int ShowMessageBox(std::string_view, std::string_view) override { return 0; }
    // The search results document goes to the fuzzing root.
    std::string DataFolder() const override { return "\\"; }
    // Notes shown, on every odd verse, so that the readers mark verse lines.
    bool ShowsPersonalNotes() const override { return true; }
    NoteLookup& Notes() override { return notes; }

    class OddVerseNotes final : public NoteLookup {
    public:
        bool OpenNotes(int) override { return true; }
        std::uint16_t NoteRecord(std::uint16_t, std::uint16_t, std::uint16_t verse) override {
            return verse % 2 == 1 ? 1 : 0;
        }
        void CloseNotes() override {}
    };
    OddVerseNotes notes;
};

struct Setup {
    Setup() { ReaderServices::Install(&services); }
    platform::TempDeviceRoot root;
    platform::FakeClock clock;
    QuietServices services;
    std::string path;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

}  // namespace

std::string_view WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    Setup& setup = TheSetup();
    setup.root.WriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
    setup.path = "\\" + std::string(name);
    return setup.path;
}

}  // namespace kel::fuzz
