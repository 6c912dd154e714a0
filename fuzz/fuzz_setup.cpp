/*
 * Keeps one set of shared objects for the whole fuzzing run, built on the first call that asks for
 * it and reached only through TheSetup(). WriteInput first drops the old reports, then writes the
 * bytes and remembers the device path.
 */
#include "fuzz/fuzz_setup.h"

#include <string>

#include "platform/testing/fake_clock.h"
#include "platform/testing/temp_device_root.h"
#include "store/note_lookup.h"

namespace kel::fuzz {
namespace {

class OddVerseNotes final : public NoteLookup {
public:
    bool OpenNotes(int) override { return true; }
    // Verse 3 gives record 1 and verse 4 gives 0, whatever the book and chapter.
    std::uint16_t NoteRecord(std::uint16_t, std::uint16_t, std::uint16_t verse) override {
        return verse % 2 == 1 ? 1 : 0;
    }
    void CloseNotes() override {}
};

struct Setup {
    Setup() {
        services.folders.dataFolder = "\\";
        services.display.showPersonalNotes = true;
        services.userData.notes = &notes;
    }
    platform::TempDeviceRoot root;
    platform::FakeClock clock;
    FakeServices services;
    OddVerseNotes notes;
    SearchEngines engines;
    std::string path;
};

// The fuzzing program's composition root: libFuzzer calls the targets with no owner to ask.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

}  // namespace

std::string_view WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    Setup& setup = TheSetup();
    setup.services.ForgetRecords();
    setup.root.WriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
    // The returned view points into this string, so it holds only until the next WriteInput.
    setup.path = "\\" + std::string(name);
    return setup.path;
}

FakeServices& Services() { return TheSetup().services; }

SearchEngines& Engines() { return TheSetup().engines; }

}  // namespace kel::fuzz
