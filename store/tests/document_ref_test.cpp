/*
 * Checks how a document rule picks a module file and how the document for a tab is chosen from
 * such rules. A rule tries its designated file, then its default module, its alternatives in
 * order, and last the first listed file of a fitting category; the result is held until a change
 * of name clears it. Files are written into a temporary library and found through the shared
 * enumerator, which the fixture installs. After a file changes, the enumerator has to be rewound
 * before the listing shows it.
 */
#include "store/document_ref.h"

#include <gtest/gtest.h>

#include <string>

#include "store/module_names.h"
#include "store/tests/library_fixture.h"

namespace kel {
namespace {

using namespace ModuleCategory;

// Puts an enumerator over the test's own folder in place of the shared one. The folder is added
// first, and the destructor body puts the previous enumerator back before the library member is
// destroyed, so the shared pointer does not outlive it.
class DocumentRefTest : public LibraryTest {
protected:
    DocumentRefTest() {
        AddFolder("\\Bible\\");
        previous_ = ModuleFileEnumerator::InstallShared(&library);
    }
    ~DocumentRefTest() override { ModuleFileEnumerator::InstallShared(previous_); }

    ModuleFileEnumerator library;

private:
    FileEnumerator* previous_ = nullptr;
};

TEST_F(DocumentRefTest, RanksDesignatedThenDefaultThenAlternativesThenCategory) {
    for (const char* name : {"Alpha", "Beta", "Default", "Designated"}) {
        WritePdb(std::string("Bible/") + name + ".pdb", kBibleCreator);
    }
    // The designated file wins though the default module is listed before it.
    EXPECT_EQ(DocumentRef("designated", "Default", kBible, 0, true, "Bible").ResolveFile(),
              "Designated");
    // No file is called "Missing", so the rule falls through to the default module.
    EXPECT_EQ(DocumentRef("Missing", "Default", kBible, 0, true, "Bible").ResolveFile(), "Default");

    // "Gone" has no file and is passed over. Names match without regard to case, and the answer
    // has the file's own spelling: "beta" gives "Beta".
    DocumentRef alternatives("", "Missing", kBible, 0, false, "Bible");
    alternatives.AddAlternative("Gone");
    alternatives.AddAlternative("beta");
    alternatives.AddAlternative("Alpha");
    EXPECT_EQ(alternatives.ResolveFile(), "Beta");  // an earlier alternative, listed later

    // With no name to go by, the first listed Bible is taken.
    EXPECT_EQ(DocumentRef("", "Missing", kBible, 0, false, "Bible").ResolveFile(), "Alpha");
    DocumentRef none("", "Missing", kDictionary, 0, false, "Dict");
    EXPECT_EQ(none.ResolveFile(), "");
    EXPECT_EQ(none.ResolvedFile(), "");
}

TEST_F(DocumentRefTest, CategoryFallbackHonoursTheExcludeMask) {
    WritePdb("Bible/Glim_StudyNotes_Comm.pdb", kResultsCreator, 2);  // commentary + study notes
    WritePdb("Bible/Kestrel.pdb", kCommentaryCreator);
    // One excluded category rules a file out even when it also has the wanted one. Without the
    // mask below, the same file wins because it is listed first.
    EXPECT_EQ(DocumentRef("", "", kCommentary, kStudyNotes, true, "Comm").ResolveFile(), "Kestrel");
    EXPECT_EQ(DocumentRef("", "", kCommentary, 0, true, "Comm").ResolveFile(),
              "Glim_StudyNotes_Comm");
}

TEST_F(DocumentRefTest, OverrideAndCache) {
    WritePdb("Bible/Default.pdb", kBibleCreator);
    WritePdb("Bible/Other.pdb", kBibleCreator);
    DocumentRef rule("", "Default", kBible, 0, false, "Bible");
    rule.SetOverrideName("Chosen");
    EXPECT_EQ(rule.ResolveFile(), "Default");  // the override is not used
    rule.SetUseOverride(true);
    // The override is returned as it stands; no file called "Chosen" was written.
    EXPECT_EQ(rule.ResolveFile(), "Chosen");
    rule.SetUseOverride(false);

    // The choice is kept until the designated file or the default module changes.
    root.WriteFile("Bible/Default.pdb", "");
    library.Rewind();
    EXPECT_EQ(rule.ResolveFile(), "Default");
    // Changing the mask does not drop the held choice, although the Default file has been emptied
    // by now.
    rule.SetIncludeMask(kDictionary);
    EXPECT_EQ(rule.ResolveFile(), "Default");
    rule.SetDefaultModule("Other");
    // ResolvedFile only reads the held choice, so it stays empty after the change until Resolve
    // runs.
    EXPECT_EQ(rule.ResolvedFile(), "");
    rule.Resolve();
    EXPECT_EQ(rule.ResolvedFile(), "Other");
    rule.SetDesignatedFile("Nothing");
    EXPECT_EQ(rule.ResolvedFile(), "");
}

TEST(DocumentRef, FieldsAreBoundedAndOwned) {
    // 70 characters are cut to 63 for the names, and the 40 of the title to 31.
    const std::string longName(70, 'n');
    DocumentRef rule(longName, longName, kBible, kStudyNotes, true, std::string(40, 't'));
    EXPECT_EQ(rule.DesignatedFile().size(), 63u);
    EXPECT_EQ(rule.DefaultModule().size(), 63u);
    EXPECT_EQ(rule.Title().size(), 31u);
    rule.SetOverrideName(longName);
    EXPECT_EQ(rule.OverrideName().size(), 63u);
    rule.SetTitle("Bible");
    EXPECT_EQ(rule.Title(), "Bible");

    for (int i = 0; i < 10; ++i) {
        std::string name = "Alt" + std::to_string(i);
        EXPECT_TRUE(rule.AddAlternative(name));
        name.assign("overwritten");  // the rule keeps its own copy
    }
    // Ten alternatives are the limit; one more is refused and the list stays as it was.
    EXPECT_FALSE(rule.AddAlternative("Eleventh"));
    ASSERT_EQ(rule.Alternatives().size(), 10u);
    EXPECT_EQ(rule.Alternatives()[0], "Alt0");
    EXPECT_EQ(rule.Alternatives()[9], "Alt9");

    rule.Init();
    EXPECT_EQ(rule.DesignatedFile(), "");
    EXPECT_EQ(rule.Title(), "");
    EXPECT_FALSE(rule.UseOverride());
    EXPECT_EQ(rule.IncludeMask(), 0u);
    EXPECT_EQ(rule.ExcludeMask(), 0u);
    EXPECT_TRUE(rule.Alternatives().empty());
}

TEST(CompanionModuleTable, FiveBuiltInRows) {
    const auto commentary = CompanionModuleTable(1);
    ASSERT_TRUE(commentary);
    EXPECT_EQ(commentary->include, kCommentary);
    EXPECT_EQ(commentary->exclude, kStudyNotes);
    EXPECT_EQ(commentary->title, "Comm");
    EXPECT_FALSE(commentary->alternative.empty());
    EXPECT_EQ(CompanionModuleTable(3)->include, kStudyNotes);
    EXPECT_TRUE(CompanionModuleTable(3)->alternative.empty());
    EXPECT_EQ(CompanionModuleTable(4)->title, "Dict");
    // Rows are numbered from 0 to 4, so 5 has none.
    EXPECT_FALSE(CompanionModuleTable(5));
}

TEST_F(DocumentRefTest, TabDocumentFromHomeScreenTabRulesOrTheLibrary) {
    WritePdb("Bible/AResults.pdb", kResultsCreator, 16384 | 1);  // Bible, results-only category
    WriteFile("Bible/bkm_Mine.pdb");
    WritePdb("Bible/Kestrel.pdb", kCommentaryCreator);

    // A home screen file comes before rules and library. It is reported as multimedia by its name
    // alone, since this test writes no such file.
    services.folders.homeScreenFile = "Glim_ScreenIntroA";
    TabDocument home = ResolveTabDocument(services.folders);
    EXPECT_EQ(home.name, "Glim_ScreenIntroA");
    EXPECT_EQ(home.category, kMultimedia);
    // Left set, it would win again and the rules below would not be reached.
    services.folders.homeScreenFile.clear();

    // Rows in order; a rule that finds nothing passes to the next row.
    DocumentRef bible("", "Missing", kBible, kResultsOnlyA, true, "Bible");
    DocumentRef commentary("", "", kCommentary, kStudyNotes, true, "Comm");
    // The list holds plain pointers to the two local rules. The Bible rule refuses AResults for
    // its excluded category, so the commentary rule decides.
    services.folders.tabRules = {&bible, &commentary};
    TabDocument tab = ResolveTabDocument(services.folders);
    EXPECT_EQ(tab.name, "Kestrel");
    EXPECT_EQ(tab.category, kCommentary);

    // Without rules: the first listed content entry outside the results-only categories.
    services.folders.tabRules.clear();
    tab = ResolveTabDocument(services.folders);
    EXPECT_EQ(tab.name, "Kestrel");
    EXPECT_EQ(tab.category, kCommentary);

    // Emptying the file takes it out of the listing once rewound. AResults and bkm_Mine remain but
    // do not qualify, so the name is empty and the category 0.
    root.WriteFile("Bible/Kestrel.pdb", "");
    library.Rewind();
    tab = ResolveTabDocument(services.folders);
    EXPECT_EQ(tab.name, "");
    EXPECT_EQ(tab.category, 0u);
}

}  // namespace
}  // namespace kel
