/*
 * Covers modules whose content is spread over part files, one for a book, a range of books, a
 * chapter or a verse, with the place coded in the file name. Parsing and building such names come
 * first, then SplitModuleDocument, which works out its books and chapters from the sibling parts
 * it finds in the library, and finally the sibling search of a plain ModuleDocument opened on one
 * part. The fixture installs its own enumerator as the shared one, so the documents' searches see
 * the files a test has written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/split_module_document.h"
#include "store/tests/library_fixture.h"
#include "store/verse_ref.h"
#include "tools/module_builder/part_file_builder.h"

namespace kel {
namespace {

using builder::PartFileBuilder;
using builder::PartKind;
using PartPlace = ModuleDocument::PartPlace;

constexpr std::string_view kFolder = "\\My Documents\\Bible\\";

class SplitModuleTest : public LibraryTest {
protected:
    // InstallShared hands back the enumerator it replaces, which is kept for the destructor. The
    // library member is declared before previous_, so it is already built when its address is
    // installed here.
    SplitModuleTest() : previous_(ModuleFileEnumerator::InstallShared(&library)) {
        root.MakeFolder("My Documents/Bible");
        AddFolder(kFolder);
    }
    // The destructor body runs before the members are destroyed, so the shared pointer no longer
    // refers to library when that goes away.
    ~SplitModuleTest() override { ModuleFileEnumerator::InstallShared(previous_); }

    // Chapter and verse stay 0 for kinds that don't carry them. With shortName left empty the file
    // name has no tail: Tapes-b05.pdb, against Audio-c01002-Gen.pdb when it is set.
    static PartFileBuilder Part(std::string_view base, PartKind kind, std::uint8_t book,
                                std::uint16_t chapter = 0, std::uint16_t verse = 0) {
        PartFileBuilder part;
        part.baseName = base;
        part.kind = kind;
        part.book = book;
        part.chapter = chapter;
        part.verse = verse;
        return part;
    }
    void Write(const PartFileBuilder& part) {
        ASSERT_TRUE(part.Write(kFolder)) << part.FileName();
        // The enumerator keeps a position, so it is sent back to the start after a write; the next
        // search then begins at the top and can meet the new file.
        library.Rewind();
    }
    // Chapter parts of Genesis 1 and 2, Exodus 1 and Psalms 1 and 23.
    void WriteChapterParts(std::string_view base = "Audio") {
        // Psalms gets chapters 1 and 23 on purpose: the second chapter present is not chapter 2,
        // which tells a position from a chapter number.
        for (const auto& [book, chapter, name] :
             std::vector<std::tuple<std::uint8_t, std::uint16_t, std::string>>{
                 {1, 1, "Gen"}, {1, 2, "Gen"}, {2, 1, "Exo"}, {19, 1, "Psa"}, {19, 23, "Psa"}}) {
            PartFileBuilder part = Part(base, PartKind::kChapter, book, chapter);
            part.shortName = name;
            Write(part);
        }
    }

    ModuleFileEnumerator library;

private:
    FileEnumerator* previous_;
};

TEST_F(SplitModuleTest, PartNamesGiveTheirPlace) {
    struct Case {
        std::string_view name;
        PartPlace place;
    };
    // After the dash come a kind letter and fixed-width digits: two for the book, three for the
    // chapter, three for the verse, so v43003016 reads as 43, 3, 16. A range holds two books of
    // two digits, r0105 being 1 to 5. The numbers in each expected place are first book, last
    // book, chapter and verse.
    const Case cases[] = {
        {"Audio-b01", {ModuleDocument::kPartBook, "Audio", 1, 0, 0, 0}},
        {"Audio-c19119", {ModuleDocument::kPartChapter, "Audio", 19, 0, 119, 0}},
        {"Audio-v43003016", {ModuleDocument::kPartVerse, "Audio", 43, 0, 3, 16}},
        {"Audio-r0105", {ModuleDocument::kPartRange, "Audio", 1, 5, 0, 0}},
        {"\\Storage Card\\Audio-c19023-Psa.pdb",
         {ModuleDocument::kPartChapter, "Audio", 19, 0, 23, 0}},
        {"My/Audio-b66-Rev.pdb", {ModuleDocument::kPartBook, "Audio", 66, 0, 0, 0}},
        // Short or missing numbers read as far as they go.
        {"Audio-c1", {ModuleDocument::kPartChapter, "Audio", 1, 0, 0, 0}},
        {"Audio-v4300", {ModuleDocument::kPartVerse, "Audio", 43, 0, 0, 0}},
        {"Audio-x12", {ModuleDocument::kNoPartKind, "Audio", 12, 0, 0, 0}},
        {"Audio-", {ModuleDocument::kNoPartKind, "Audio", 0, 0, 0, 0}},
        {"NoDash", {ModuleDocument::kNoPartKind, "NoDash", 0, 0, 0, 0}},
        {"ABaseNameLongerThanThirtyOneCharacters-b01",
         {ModuleDocument::kPartBook, "ABaseNameLongerThanThirtyOneCha", 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Parsing works on the name alone; none of these files exist. Folder, short name and
        // extension do not reach the result, and an unknown letter such as x still yields its book
        // number, so test the kind before using the numbers.
        const PartPlace place = ModuleDocument::ParsePartPlace(c.name);
        EXPECT_EQ(place.kind, c.place.kind) << c.name;
        EXPECT_EQ(place.base, c.place.base) << c.name;
        EXPECT_EQ(place.firstBook, c.place.firstBook) << c.name;
        EXPECT_EQ(place.lastBook, c.place.lastBook) << c.name;
        EXPECT_EQ(place.chapter, c.place.chapter) << c.name;
        EXPECT_EQ(place.verse, c.place.verse) << c.name;
    }
}

TEST_F(SplitModuleTest, PartNamesOfAReferenceByKind) {
    struct Case {
        int kind;
        std::string_view name;
        bool chapters;
        bool verses;
    };
    const Case cases[] = {
        {ModuleDocument::kPartBook, "Audio-b19-Psa.pdb", false, false},
        {ModuleDocument::kPartChapter, "Audio-c19023-Psa.pdb", true, false},
        {ModuleDocument::kPartVerse, "Audio-v19023004-Psa.pdb", true, true},
        // A range writes no letter.
        {ModuleDocument::kPartRange, "Audio-19-Psa.pdb", false, false},
    };
    // Indexed by the part kind, so the order has to match the values of kPartBook, kPartChapter,
    // kPartVerse and kPartRange, counted from 0.
    const char letters[] = {'b', 'c', 'v', 'r'};
    for (const Case& c : cases) {
        // The same reference goes in for each kind and the name drops what the kind cannot hold:
        // 19, 23, 4 becomes b19, c19023 or v19023004.
        EXPECT_EQ(SplitModuleDocument::PartFileName("Audio", c.kind, 19, 23, 4, "Psa"), c.name);
        SplitModuleDocument split{services};
        // The digits are long enough for the verse form; the other kinds read as many as they
        // need. It is the letter that decides the kind and, with it, HasChapters and HasVerses.
        split.SetPartFile(std::string("\\My Documents\\Bible\\Audio-") +
                          letters[static_cast<std::size_t>(c.kind)] + "01001001.pdb");
        EXPECT_EQ(split.PartKind(), c.kind);
        EXPECT_EQ(split.HasChapters(), c.chapters) << c.name;
        EXPECT_EQ(split.HasVerses(), c.verses) << c.name;
        // The short name comes from the engine's book names; the name is resolved in the module
        // folders (the last place tried while the part is not there).
        const std::string path = split.MakePartName(19, 23, 4);
        EXPECT_TRUE(path.ends_with(c.name)) << path;
    }
}

TEST_F(SplitModuleTest, TheCurrentPartAndTheSelectedOne) {
    WriteChapterParts();
    SplitModuleDocument split{services};
    // True before any part is named: being split belongs to the document type, not to the current
    // file.
    EXPECT_TRUE(split.IsSplitModule());
    split.SetPartFile("\\My Documents\\Bible\\Audio-c01002-Gen.pdb");
    EXPECT_EQ(split.PartFilePath(), "\\My Documents\\Bible\\Audio-c01002-Gen.pdb");
    EXPECT_EQ(split.PartName(), split.PartFilePath());
    EXPECT_EQ(split.BaseName(), "Audio");
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    // Starts at a value no check expects, so the 0 below shows that a chapter part really writes
    // the verse.
    std::uint16_t verse = 9;
    split.GetPartReference(book, chapter, verse);
    EXPECT_EQ(book, 1);
    EXPECT_EQ(chapter, 2);
    EXPECT_EQ(verse, 0);
    // The part's place is the document's current reference.
    EXPECT_EQ(split.CurrentBook(), 1);
    EXPECT_EQ(split.CurrentChapter(), 2);

    // The document holds two names. Selecting moves PartName and the part reference, while
    // PartFilePath keeps the file given to SetPartFile. Verse 1 is dropped because the parts here
    // are chapters.
    split.SelectPart(19, 23, 1);
    EXPECT_TRUE(split.PartName().ends_with("Audio-c19023-Psa.pdb")) << split.PartName();
    EXPECT_TRUE(PdbFile::FileExists(split.PartName()));
    split.GetPartReference(book, chapter, verse);
    EXPECT_EQ(book, 19);
    EXPECT_EQ(chapter, 23);
    // The media bar's file stays.
    EXPECT_EQ(split.PartFilePath(), "\\My Documents\\Bible\\Audio-c01002-Gen.pdb");
}

TEST_F(SplitModuleTest, BooksAndChaptersComeFromThePartsInTheLibrary) {
    WriteChapterParts();
    // Parts of another module, and files that are no parts, are not counted.
    WriteChapterParts("Other");
    // The name fits the pattern, but the file carries the Bible creator code. A fitting name is
    // thus not enough to count as a part, and book 5 stays without chapters below.
    WritePdb("My Documents/Bible/Audio-c05001-Deu.pdb", kBibleCreator);
    SplitModuleDocument split{services};
    split.SetPartFile("\\My Documents\\Bible\\Audio-c01001-Gen.pdb");

    // Five files hold books 1, 1, 2, 19 and 19; repeated books count once, which leaves three.
    EXPECT_EQ(split.BookCount(), 3);
    EXPECT_EQ(split.BookAt(1), 1);
    EXPECT_EQ(split.BookAt(2), 2);
    EXPECT_EQ(split.BookAt(3), 19);
    EXPECT_EQ(split.ChapterCount(1), 2);
    EXPECT_EQ(split.ChapterCount(19), 2);
    EXPECT_EQ(split.ChapterCount(5), 0);
    EXPECT_EQ(split.ChapterAt(1, 2), 2);
    EXPECT_EQ(split.ChapterAt(19, 2), 23);
    // Past the parts: the value of the last part read (Psalm 23).
    EXPECT_EQ(split.BookAt(4), 19);
    // Book 2 has a single chapter part, so position 2 is past its end and the answer belongs to
    // another book. Bound the position by ChapterCount first.
    EXPECT_EQ(split.ChapterAt(2, 2), 23);
    EXPECT_EQ(split.IndexOfBook(19), 1);
    EXPECT_EQ(split.NextBook(19), 1);
    EXPECT_EQ(split.PreviousBook(19), 1);

    EXPECT_TRUE(split.HasPartFor(19, 23, 0));
    // Chapters 1 and 23 of the book exist, but the gap between them is not treated as covered.
    EXPECT_FALSE(split.HasPartFor(19, 2, 0));
    EXPECT_FALSE(split.HasPartFor(5, 1, 0));

    // A verse reference of the book-source kind asks the parts.
    VerseRef ref;
    ref.SetOwner(&services.verseOwner);
    ref.UseBookSource(&split);
    EXPECT_EQ(ref.BookCount(), 3);
    EXPECT_EQ(ref.BookAt(3), 19);
    EXPECT_EQ(ref.ChaptersInBook(19), 2);
    // The call names no book; it answers for book 19, asked about on the line before, whose second
    // part is chapter 23.
    EXPECT_EQ(ref.ChapterNumberAt(2), 23);
}

TEST_F(SplitModuleTest, BookPartsAndAnyCaseOfTheBaseName) {
    for (const std::uint8_t book : std::vector<std::uint8_t>{1, 2, 19}) {
        // One base is written in capitals; all three files must still count as one module, so
        // bases are matched without regard to case.
        Write(Part(book == 2 ? "AUDIO" : "Audio", PartKind::kBook, book));
    }
    SplitModuleDocument split{services};
    // A bare name without a folder is enough to learn the base and the kind.
    split.SetPartFile("Audio-b01.pdb");
    EXPECT_EQ(split.BookCount(), 3);
    EXPECT_EQ(split.BookAt(3), 19);
    // A book part covers its whole book, so chapter 7 and verse 7 do not narrow the answer.
    EXPECT_TRUE(split.HasPartFor(2, 7, 7));
    EXPECT_FALSE(split.HasPartFor(3, 1, 1));
}

TEST_F(SplitModuleTest, GoingToAReferenceOpensItsPartInPaneOne) {
    WriteChapterParts();
    SplitModuleDocument split{services};
    split.SetPartFile("\\My Documents\\Bible\\Audio-c01001-Gen.pdb");
    EXPECT_EQ(split.GoToReference(19, 23, 1), 1);
    // The fake navigator records the request instead of showing anything. One entry means the
    // document asked once, and the name in it comes from the reference, not from the current part
    // c01001.
    ASSERT_EQ(services.navigator.documentsOpened.size(), 1u);
    EXPECT_EQ(services.navigator.documentsOpened[0].pane, 1);
    EXPECT_TRUE(services.navigator.documentsOpened[0].name.ends_with("Audio-c19023-Psa.pdb"));
    EXPECT_EQ(services.navigator.documentsOpened[0].option, 0u);
    EXPECT_FALSE(services.navigator.documentsOpened[0].flag);
}

TEST_F(SplitModuleTest, ReopeningAPartGivesTheOffsetOfItsClip) {
    PartFileBuilder part = Part("Audio", PartKind::kChapter, 19, 23);
    part.shortName = "Psa";
    // Starts with the Ogg page marker so that the clip can be recognised among the bytes of the
    // written file.
    part.clip = {'O', 'g', 'g', 'S', 0, 2};
    Write(part);
    SplitModuleDocument split{services};
    split.SetPartFile("\\My Documents\\Bible\\Audio-c19023-Psa.pdb");
    const std::uint16_t offset = split.ReopenPart();
    const std::string bytes = root.ReadFile("My Documents/Bible/Audio-c19023-Psa.pdb");
    // Has to stop the test on 0, because 0 is what ReopenPart returns on failure, as the end of
    // this test shows, and the substr below would then look at the file's start.
    ASSERT_GT(offset, 0);
    EXPECT_EQ(bytes.substr(offset, 4), "OggS");
    // Closed again, keeping the part's name and feature flags.
    EXPECT_FALSE(split.IsDocumentOpen());
    EXPECT_EQ(split.FileName(), "\\My Documents\\Bible\\Audio-c19023-Psa.pdb");
    // Masked before comparing, so other feature flags may be set as well.
    EXPECT_EQ(split.FeatureFlags() & feature_flags::kPartFiles, feature_flags::kPartFiles);

    // Chapter 24 was never written, so the reopening must fail; reporting is switched off first to
    // keep that failure quiet.
    split.SetReportErrors(false);
    split.SetPartFile("\\My Documents\\Bible\\Audio-c19024-Psa.pdb");
    EXPECT_EQ(split.ReopenPart(), 0);
}

TEST_F(SplitModuleTest, APartFileFindsItsSiblingParts) {
    PartFileBuilder range = Part("Audio", PartKind::kRange, 1);
    range.lastBook = 5;
    Write(range);
    // A range of one book counts as one book.
    range.book = 6;
    range.lastBook = 6;
    Write(range);
    // Another module whose name begins with the same base name.
    Write(Part("Audio2", PartKind::kBook, 7));
    ModuleDocument doc{services};
    ASSERT_TRUE(doc.Open("\\My Documents\\Bible\\Audio-r0105.pdb"));

    // The file r0105 stands for five books and r0606 for one, which makes six. Audio2 is left out
    // although its name starts with Audio: the whole base must match.
    EXPECT_EQ(doc.CountPartBooks(), 6);
    std::string name;
    // Set to 99 so that the reset to 0 on failure can be seen.
    std::uint16_t book = 99;
    // The index counts books from 0, across files: r0105 takes indexes 0 to 4 and r0606 index 5.
    // Index 4 gives book 1 + 4 = 5. SplitModuleDocument's BookAt, in contrast, counts from 1.
    ASSERT_TRUE(doc.FindPartFileByBookIndex(5, name, book));
    EXPECT_EQ(name, "Audio-r0606.pdb");
    EXPECT_EQ(book, 6);
    ASSERT_TRUE(doc.FindPartFileByBookIndex(4, name, book));
    EXPECT_EQ(name, "Audio-r0105.pdb");
    EXPECT_EQ(book, 5);
    // A failed search clears both outputs, so values from an earlier success do not survive it.
    EXPECT_FALSE(doc.FindPartFileByBookIndex(6, name, book));
    EXPECT_EQ(name, "");
    EXPECT_EQ(book, 0);
    EXPECT_EQ(doc.FindPartFileForBook(3), "Audio-r0105.pdb");
    EXPECT_EQ(doc.FindPartFileForBook(6), "Audio-r0606.pdb");
    // Book 7 exists in the folder, but under Audio2, so it is no sibling.
    EXPECT_EQ(doc.FindPartFileForBook(7), std::nullopt);

    // The name of a part sets the document's place too.
    const PartPlace place = doc.ParsePartName();
    EXPECT_EQ(place.kind, ModuleDocument::kPartRange);
    EXPECT_EQ(place.lastBook, 5);
}

TEST_F(SplitModuleTest, APartFileFindsTheChapterPartsOfABook) {
    // In name order: the book part of Deuteronomy, then the chapters of Psalms.
    Write(Part("Tapes", PartKind::kBook, 5));
    Write(Part("Tapes", PartKind::kChapter, 19, 1));
    Write(Part("Tapes", PartKind::kChapter, 19, 23));
    ModuleDocument doc{services};
    ASSERT_TRUE(doc.Open("\\My Documents\\Bible\\Tapes-c19001.pdb"));

    // Three files, two books: the chapters of book 19 count once. The opened file is a chapter
    // part, yet the book part of the same base is counted too.
    EXPECT_EQ(doc.CountPartBooks(), 2);
    std::string name;
    std::uint16_t book = 0;
    ASSERT_TRUE(doc.FindPartFileByBookIndex(1, name, book));
    EXPECT_EQ(name, "Tapes-c19001.pdb");
    EXPECT_EQ(book, 19);
    // Files are counted here, not books, so both chapters of Psalms show.
    EXPECT_EQ(doc.CountPartFilesOfBook(19), 2);
    EXPECT_EQ(doc.CountPartFilesOfBook(7), 0);
    std::uint16_t chapter = 0;
    // The first argument is a position from 0 among the book's files: 1 is the second file,
    // chapter 23. Position 2 is past the end and clears the outputs.
    ASSERT_TRUE(doc.FindNthPartFileOfBook(1, 19, name, chapter));
    EXPECT_EQ(name, "Tapes-c19023.pdb");
    EXPECT_EQ(chapter, 23);
    EXPECT_FALSE(doc.FindNthPartFileOfBook(2, 19, name, chapter));
    EXPECT_EQ(name, "");
    EXPECT_EQ(chapter, 0);
    EXPECT_EQ(doc.FindPartFileForBook(5), "Tapes-b05.pdb");
    // With several chapter parts for a book, the first in name order stands for it.
    EXPECT_EQ(doc.FindPartFileForBook(19), "Tapes-c19001.pdb");
}

}  // namespace
}  // namespace kel
