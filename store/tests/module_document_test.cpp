#include "store/module_document.h"

#define ZLIB_CONST
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/testing/recording_reader_services.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::ModuleHeaderBuilder;

constexpr std::string_view kNotAccepted =
    " Please upgrade your reader or database, cannot read this database [e0045] ";

class ModuleDocumentTest : public ::testing::Test {
protected:
    // Writes a module at "\<name>" with record 0 as given, a copyright record and enough text
    // records for a record count of recordCount.
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& record0,
                      std::size_t recordCount = 8, std::string_view copyright = "Copyright") {
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        pdb.AddRecord(record0);
        pdb.AddRecord(copyright);
        while (pdb.RecordCount() < recordCount) {
            pdb.AddRecord(std::string_view("text"));
        }
        const std::string path = "\\" + std::string(name);
        EXPECT_TRUE(pdb.Write(path));
        return path;
    }
    std::string Write(std::string_view name, const ModuleHeaderBuilder& header,
                      std::size_t recordCount = 8) {
        return Write(name, header.Build(), recordCount);
    }

    platform::TempDeviceRoot root_;
    RecordingReaderServices services_;
};

TEST_F(ModuleDocumentTest, OpensAVersion11ModuleAndClosesIt) {
    ModuleHeaderBuilder header;
    header.name = "Plain Bible";
    header.firstTextRecord = 5;
    header.chapterTable = builder::OneEntryPerBook({1, 2}, 5);
    const std::string path = Write("Plain.pdb", header, 12);

    ModuleDocument doc;
    ASSERT_TRUE(doc.Open(path));
    EXPECT_TRUE(doc.IsDocumentOpen());
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_EQ(doc.DatabaseVersion(), 11);
    EXPECT_EQ(doc.DocumentVersion(), 10u);
    EXPECT_EQ(doc.Compression(), ModuleCompression::kZlib);
    EXPECT_EQ(doc.ModuleName(), "Plain Bible");
    EXPECT_EQ(doc.OpenRecordCount(), 12);
    EXPECT_EQ(doc.FirstVerseRecord(), 5);
    EXPECT_EQ(doc.HeaderValues().chapterTable[1], (ChapterTableEntry{6, 2, 1}));
    EXPECT_EQ(doc.BookCount(), 66);
    EXPECT_TRUE(doc.IsBibleText());
    EXPECT_EQ(doc.ScrollExtent(), 1188);  // 1189 chapters of books 1 to 66, less one
    EXPECT_TRUE(services_.messages.empty());

    doc.Close();
    EXPECT_FALSE(doc.IsDocumentOpen());
    EXPECT_TRUE(doc.FileName().empty());
    EXPECT_EQ(doc.DatabaseVersion(), 0);
    EXPECT_EQ(doc.HeaderValues().firstTextRecord, 38);
    EXPECT_EQ(doc.HeaderValues().indexRecordCount, 20);
    EXPECT_EQ(doc.ReadSlot(), 2);
    EXPECT_FALSE(doc.IsBibleText());
}

}  // namespace
}  // namespace kel
