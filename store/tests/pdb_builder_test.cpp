/*
 * Builds databases with PdbBuilder, writes them under a temporary device root and reads them back
 * through PdbFile, so the writer is checked against the reader rather than against stored bytes.
 * The first test follows names, attributes and records of unusual size through that trip. The
 * second covers a name taken from the path and the writes that must be refused.
 */
#include "tools/module_builder/pdb_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/pdb_file.h"
#include "store/testing/test_bytes.h"

namespace kel {
namespace {

TEST(PdbBuilder, WritesItsRecordsInOrder) {
    platform::TempDeviceRoot root;
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    EXPECT_EQ(pdb.AddRecord(std::string_view("first")), 0u);
    EXPECT_EQ(pdb.AddRecord(std::string_view("")), 1u);
    // A size above 65535 shows that record sizes survive as differences of 32-bit offsets.
    EXPECT_EQ(pdb.AddRecord(std::string(70000, 'x')), 2u);
    pdb.SetName("A longer name than a header holds: cut").SetAttributes(kPdbBackupAttribute);
    ASSERT_TRUE(pdb.Write("\\Built.pdb"));

    PdbFile db;
    ASSERT_TRUE(db.Open("\\Built.pdb", PdbMode::kRead));
    // The name is cut to 31 characters, which leaves one byte of the 32-byte field for a NUL.
    EXPECT_EQ(db.Header().Name(), "A longer name than a header hol");
    EXPECT_EQ(db.Header().type, FourCharCode("TEXT"));
    EXPECT_EQ(db.Header().creator, FourCharCode("BIBK"));
    EXPECT_EQ(db.GetAttributes(), kPdbBackupAttribute);
    ASSERT_EQ(db.RecordCount(), 3u);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 0)), "first");
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "");
    EXPECT_EQ(db.RecordSize(2), 70000u);
    EXPECT_EQ(db.RecordEntry(2)->attributes, kPdbFirstUniqueId + 2);
}

TEST(PdbBuilder, NamesFromTheFileAndRefusesWhatCannotBeWritten) {
    platform::TempDeviceRoot root;
    builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    // Without SetName the header name comes from the file name, less its extension.
    ASSERT_TRUE(pdb.Write("\\Psalms.pdb"));
    PdbFile db;
    ASSERT_TRUE(db.Open("\\Psalms.pdb", PdbMode::kRead));
    EXPECT_EQ(db.Header().Name(), "Psalms");
    EXPECT_EQ(db.RecordCount(), 0u);

    EXPECT_FALSE(pdb.Write("\\No Folder\\x.pdb"));
    // The <= adds one record more than kPdbMaxRecords, the smallest count that Write must refuse.
    for (std::uint32_t i = 0; i <= kPdbMaxRecords; ++i) {
        pdb.AddRecord(std::string_view());
    }
    EXPECT_FALSE(pdb.Write("\\Full.pdb"));
}

}  // namespace
}  // namespace kel
