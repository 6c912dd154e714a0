// A fuzzed database changed by fuzzed edits: after each one the file must hold exactly what an
// in-place writer makes of it (PdbImageModel) and still open with the same records.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_setup.h"
#include "store/pdb_file.h"
#include "store/testing/pdb_image_model.h"

namespace {

// Applies up to six edits of five kinds to an open PdbFile and repeats each one that succeeds on
// the model. An edit passes through three checks: its result against a prediction made from the
// record count, the file's bytes against the model, and a second, read-only open against the
// model's count. The model is changed only after the database reports success, so a refused edit
// must leave the file's bytes as they were.
struct Edit {
    int kind;
    std::uint32_t index;
    std::vector<std::uint8_t> bytes;
    std::uint32_t size;
};

std::vector<std::uint8_t> ReadBack(std::string_view path) {
    kel::platform::File file =
        kel::platform::File::OpenExisting(path, kel::platform::FileAccess::kRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size().value_or(0)));
    if (!file.ReadExactAt(0, bytes)) {
        std::abort();
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    FuzzedDataProvider input(data, size);
    std::vector<Edit> edits(input.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (Edit& edit : edits) {
        edit.kind = input.ConsumeIntegralInRange<int>(0, 4);
        // Kept raw for adding, where it may lie past the end, and reduced modulo the count for the
        // other kinds. With 4 records, index 10 appends when adding but picks record 2 when
        // resizing.
        edit.index = input.ConsumeIntegral<std::uint16_t>();
        edit.size = input.ConsumeIntegralInRange<std::uint32_t>(0, 300);
        edit.bytes.assign(edit.size, input.ConsumeIntegral<std::uint8_t>());
    }
    // FuzzedDataProvider takes integers from the end of the data, so the image is the front of the
    // input and a database file with some bytes appended serves as a seed.
    const std::vector<std::uint8_t> image = input.ConsumeRemainingBytes<std::uint8_t>();
    const std::string_view path = fuzz::WriteInput("edit.pdb", image.data(), image.size());

    PdbFile db;
    if (!db.Open(path, PdbMode::kReadWrite)) {
        return 0;
    }
    PdbImageModel model(image);
    for (const Edit& edit : edits) {
        const std::uint32_t count = db.RecordCount();
        const std::uint32_t existing = count == 0 ? 0 : edit.index % count;
        bool possible = count > 0;
        bool done = false;
        switch (edit.kind) {
            case 0:  // append or insert, as the index says
                // Replaces the default of count > 0, because an empty database can still take a
                // record.
                possible = count < kPdbMaxRecords;
                done = db.AddRecord(edit.bytes, edit.index) >= 0;
                if (done && edit.index < count) {
                    model.Insert(edit.index, edit.bytes);
                } else if (done) {
                    model.Append(edit.bytes);
                }
                break;
            case 1: {
                // Both records must fit: one free place is not enough, and then neither may be
                // added.
                possible = count + 2 <= kPdbMaxRecords;
                // The second record is the first half of the same bytes: size 7 gives 3 bytes,
                // sizes 0 and 1 give an empty record.
                const ByteSpan two[] = {edit.bytes, ByteSpan(edit.bytes).first(edit.size / 2)};
                done = db.AddRecords(two);
                if (done) {
                    model.Append(two[0]);
                    model.Append(two[1]);
                }
                break;
            }
            case 2:
                done = count > 0 && db.ResizeRecord(existing, edit.size);
                if (done) {
                    model.Resize(existing, edit.size);
                }
                break;
            case 3:
                done = count > 0 && db.DeleteRecord(existing);
                if (done) {
                    model.Delete(existing);
                }
                break;
            default: {
                // Written in place: the model starts again from the file.
                const std::size_t n =
                    count > 0 ? std::min<std::size_t>(edit.size, *db.RecordSize(existing)) : 0;
                // The length is cut to the record's present size, so a write never asks for
                // growth: 300 bytes for a 20-byte record become 20.
                done = count > 0 && db.WriteRecord(ByteSpan(edit.bytes).first(n), existing);
                if (done) {
                    const std::vector<std::uint8_t> now = ReadBack(path);
                    const std::uint32_t offset = db.RecordEntry(existing)->offset;
                    // Checked here directly, because the model is then rebuilt from these same
                    // bytes and could not show a wrong write.
                    if (!std::equal(edit.bytes.begin(),
                                    edit.bytes.begin() + static_cast<std::ptrdiff_t>(n),
                                    now.begin() + offset)) {
                        std::abort();
                    }
                    model = PdbImageModel(now);
                }
                break;
            }
        }
        if (possible != done) {
            std::abort();  // every possible edit of a well-formed database succeeds; others fail
        }
        if (ReadBack(path) != model.Image() || db.RecordCount() != model.Count()) {
            std::abort();
        }
        // Opened while db is still open, so the count comes from the file and not from what db
        // holds in memory.
        PdbFile again;
        if (!again.Open(path, PdbMode::kRead) || again.RecordCount() != model.Count()) {
            std::abort();
        }
    }
    return 0;
}
