#include "installer/install/product_tree.h"

#include <gtest/gtest.h>

#include "installer/log/install_log.h"
#include "platform/testing/recording_message_box_host.h"

namespace kel::installer {
namespace {

std::unique_ptr<FileInfo> Entry(std::string name, std::uint32_t size) {
    auto entry = std::make_unique<FileInfo>();
    entry->title = name;
    entry->name = std::move(name);
    entry->fileSize = size;
    entry->sizeShown = 1;
    return entry;
}

// A split entry of three parts, an entry with two add-ons, a heading of one add-on.
class ProductTreeTest : public ::testing::Test {
protected:
    ProductTreeTest() : log(settings, {}, boxes, ".") {
        auto bible = Entry("Bible", 3000);
        bible->split = 1;
        bible->splitCount = 3;
        bible->hasSelectedChildren = 1;
        for (const char* part : {"Law", "Prophets", "Writings"}) {
            auto child = Entry(part, 1000);
            child->child = 1;
            bible->children.push_back(std::move(child));
        }
        entries.push_back(std::move(bible));
        auto books = Entry("Books", 2048);
        books->addOnCount = 2;
        books->children.push_back(Entry("Names", 512));
        books->children.push_back(Entry("Places", 512));
        entries.push_back(std::move(books));
        auto heading = Entry("Study", 0);
        heading->titleOnly = 1;
        heading->sizeShown = 0;
        heading->addOnCount = 1;
        heading->children.push_back(Entry("Lexicon", 1048576));
        entries.push_back(std::move(heading));
    }
    void Click(ProductTree& tree, std::string_view path, bool answerOk = true) {
        ProductTree::Item* item = tree.Find(path);
        ASSERT_NE(item, nullptr) << path;
        item->checked = !item->checked;
        tree.BoxClicked(*item, [&] {
            ++questions;
            return answerOk;
        });
    }
    std::vector<int> Selected() const {
        std::vector<int> flags;
        for (const auto& entry : entries) {
            flags.push_back(entry->selected);
            flags.push_back(entry->hasSelectedChildren);
        }
        return flags;
    }

    InstallerSettings settings;
    platform::RecordingMessageBoxHost boxes;
    InstallLog log;
    std::vector<std::unique_ptr<FileInfo>> entries;
    int questions = 0;
};

TEST(FormatSizeTest, ByteKAndMForms) {
    struct Case {
        std::uint64_t size;
        bool show;
        const char* text;
    };
    for (const Case& c :
         {Case{512, true, " ---- 512 "}, Case{1023, true, " ---- 1023 "},
          Case{1024, true, " ----  1.0K "}, Case{2048, true, " ----  2.0K "},
          Case{1048575, true, " ---- 1024.0K "}, Case{3145728, true, " ----  3.0M "},
          Case{0, true, " ---- 0 "}, Case{3145728, false, ""},
          Case{0x1'0000'0000ull, true, " ---- 4096.0M "}}) {
        EXPECT_EQ(FormatSize(c.size, c.show), c.text) << c.size;
    }
}

TEST_F(ProductTreeTest, TheTreeShowsLabelsChecksAndTheTotal) {
    entries[1]->checked = 0;
    entries.push_back(Entry("Atlas 2 MB", 100));
    entries.back()->sizeShown = 0;  // the catalogue's rule for a title that says its size
    ProductTree tree(entries, 1, nullptr);
    ASSERT_EQ(tree.Items().size(), 4u);
    EXPECT_EQ(tree.Find("1")->label, "Bible  ----  2.9K ");
    EXPECT_EQ(tree.Find("1/2")->label, "Prophets  ---- 1000 ");
    EXPECT_TRUE(tree.Find("1/2")->checked);
    EXPECT_FALSE(tree.Find("2")->checked);
    EXPECT_TRUE(tree.Find("2/1")->checked);  // children start checked
    EXPECT_EQ(tree.Find("4")->label, "Atlas 2 MB ");
    // The heading shows its checked children's size.
    EXPECT_EQ(tree.Find("3")->label, "Study  ----  1.0M ");
    EXPECT_EQ(tree.Find("5"), nullptr);
    EXPECT_EQ(tree.Find("1/4"), nullptr);
    EXPECT_EQ(tree.Find("1/"), nullptr);
    EXPECT_EQ(tree.PathOf(*tree.Find("3/1")), "3/1");
    // The split Bible counts once, whole; the unchecked Books only its add-ons.
    EXPECT_EQ(tree.Total(), 3000u + 1024u + 1048576u + 100u);
    EXPECT_EQ(tree.TotalText(), " ----  1.0M ");
}

TEST_F(ProductTreeTest, PartsOfASplitEntry) {
    ProductTree tree(entries, 1, nullptr);
    // 3 of 3 parts: the whole file.
    EXPECT_EQ(tree.ApplySelection(log), 3);
    EXPECT_EQ(entries[0]->selected, 1);
    EXPECT_EQ(entries[0]->hasSelectedChildren, 0);

    // 2 of 3: the parts.
    Click(tree, "1/2");
    EXPECT_TRUE(tree.Find("1")->checked);
    tree.UpdateTotals();
    EXPECT_EQ(tree.Total(), 2000u + 2048u + 1024u + 1048576u);
    tree.ApplySelection(log);
    EXPECT_EQ(entries[0]->selected, 0);
    EXPECT_EQ(entries[0]->hasSelectedChildren, 1);
    EXPECT_EQ(entries[0]->children[0]->selected, 1);
    EXPECT_EQ(entries[0]->children[1]->selected, 0);

    // Unchecking the last checked part unchecks the entry.
    Click(tree, "1/1");
    EXPECT_TRUE(tree.Find("1")->checked);
    Click(tree, "1/3");
    EXPECT_FALSE(tree.Find("1")->checked);
    EXPECT_EQ(tree.ApplySelection(log), 2);
    EXPECT_EQ(entries[0]->selected, 0);
    EXPECT_EQ(entries[0]->hasSelectedChildren, 0);
    // Checking a part checks the entry; checking the entry checks every part.
    Click(tree, "1/2");
    EXPECT_TRUE(tree.Find("1")->checked);
    Click(tree, "1");
    Click(tree, "1");
    EXPECT_TRUE(tree.Find("1/1")->checked && tree.Find("1/3")->checked);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(ProductTreeTest, AddOnsKeepTheirEntrysOwnSelection) {
    ProductTree tree(entries, 1, nullptr);
    Click(tree, "2/1");
    Click(tree, "2/2");
    EXPECT_FALSE(tree.Find("2")->checked);  // the last add-on went: the entry too
    Click(tree, "2");
    EXPECT_TRUE(tree.Find("2/2")->checked);
    Click(tree, "2/1");
    Click(tree, "2/2");
    Click(tree, "2");  // checked again: its add-ons with it; then one of them out
    Click(tree, "2/1");
    tree.ApplySelection(log);
    EXPECT_EQ(entries[1]->selected, 1);
    EXPECT_EQ(entries[1]->hasSelectedChildren, 1);
    EXPECT_EQ(entries[1]->children[0]->selected, 0);
    EXPECT_EQ(entries[1]->children[1]->selected, 1);
    // With no add-on checked the entry itself is still installed.
    tree.Find("2/2")->checked = false;
    tree.ApplySelection(log);
    EXPECT_EQ(entries[1]->selected, 1);
    EXPECT_EQ(entries[1]->hasSelectedChildren, 0);
    // A heading installs its checked add-ons.
    EXPECT_EQ(entries[2]->selected, 1);
    EXPECT_EQ(entries[2]->hasSelectedChildren, 1);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(ProductTreeTest, RequiredAndHiddenEntries) {
    entries[1]->required = 1;
    entries[1]->children[0]->required = 1;
    entries[2]->hidden = 1;
    ProductTree tree(entries, 1, nullptr);
    Click(tree, "2", false);  // Cancel: left out, its add-ons stay
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(tree.Find("2")->checked);
    EXPECT_TRUE(tree.Find("2/1")->checked);
    Click(tree, "2");
    Click(tree, "2");  // OK: checked again
    EXPECT_TRUE(tree.Find("2")->checked);
    Click(tree, "2/2");
    Click(tree, "2/1");  // the last add-on, required: OK checks it and its entry again
    EXPECT_TRUE(tree.Find("2/1")->checked);
    EXPECT_TRUE(tree.Find("2")->checked);
    EXPECT_EQ(questions, 3);

    Click(tree, "3");  // the hidden heading, unchecked: still selected
    Click(tree, "1");
    tree.ApplySelection(log);
    EXPECT_EQ(entries[2]->selected, 1);
    EXPECT_EQ(entries[0]->selected, 0);
    // Nothing checked and nothing required or hidden: no entry selected.
    entries[1]->required = 0;
    entries[2]->hidden = 0;
    Click(tree, "2");
    EXPECT_EQ(tree.ApplySelection(log), 0);
}

TEST_F(ProductTreeTest, ProgramsThatDoNotSuitAndChildrenOfOtherDevices) {
    auto program = Entry("Reader", 10);
    program->program = 1;  // its processor list is empty: it suits no handheld
    entries.push_back(std::move(program));
    entries[1]->children[1]->deviceId = 2;
    CeDeviceInfo info;
    info.processorType = 2577;
    ProductTree tree(entries, 1, &info);
    ASSERT_EQ(entries.size(), 3u);  // taken out of the device's list
    EXPECT_EQ(tree.Find("2")->children.size(), 1u);

    // Without the handheld's information the program stays.
    auto again = Entry("Reader", 10);
    again->program = 1;
    entries.push_back(std::move(again));
    ProductTree unread(entries, 2, nullptr);
    EXPECT_EQ(unread.Items().size(), 4u);
    EXPECT_EQ(unread.Find("2")->children.size(), 2u);
}

TEST_F(ProductTreeTest, MorePartsCheckedThanTheCountFailsTheStepQuietly) {
    entries[0]->splitCount = 2;
    ProductTree tree(entries, 1, nullptr);
    tree.ApplySelection(log);
    EXPECT_EQ(entries[0]->selected, 1);  // as Next left it
    EXPECT_FALSE(log.HasErrors());
}

}  // namespace
}  // namespace kel::installer
