/*
 * Checks how TGedcomFile turns a stream of lines into record trees. Only records and lines whose
 * tags are in the given TGedcomTagSet are kept, and each dropped line takes its deeper lines with
 * it. The tests cover level jumps and the depth cap, records after a trailer, regions of zero
 * bytes, cut-off files, text that is not the UTF-8 it claims to be, and a TGedcomRecordHandler
 * that is handed each finished record and decides what the file keeps. Describe renders a tree as
 * indented text so that a test can compare a whole shape at once.
 */
#include "genealogy/gedcom/gedcom_parser.h"
#include "genealogy/gedcom/gedcom_line.h"

#include <gtest/gtest.h>

#include "testing/case_names.h"

#include <sstream>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

// The tag set handed to every load unless a test says otherwise. CHAR is missing from it, so the
// header's CHAR line is dropped in the first test. NoSources leaves out SOUR, FAM and most
// sub-tags, so the shape tests can see lines and their subtrees being dropped.
const TGedcomTagSet ReaderTags{"HEAD", "TRLR", "INDI", "FAM", "NAME", "SEX", "BIRT", "DEAT", "DATE", "PLAC",
                               "HUSB", "WIFE", "CHIL", "FAMS", "FAMC", "GIVN", "SURN", "NOTE", "SOUR"};
const TGedcomTagSet NoSources{"HEAD", "TRLR", "INDI", "NAME", "BIRT", "DATE", "PLAC"};

// Reads the text through an istringstream; the loaded file is returned by value to the test.
TGedcomFile Load(const std::string& text, const TGedcomTagSet& tags = ReaderTags)
{
    std::istringstream input(text);
    TGedcomFile file;
    file.LoadFromStream(input, tags);
    return file;
}

// The tree below an item as "TAG value" lines indented by depth, so a test states a whole
// expected shape at once.
void Describe(const TGedcomItem& item, int depth, std::string& out)
{
    // Two spaces per depth. The identifier is written between @ signs, and a pointer is written
    // after "->" so that it reads apart from a value.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(item.GetTagName());
    if (!item.XRef().empty())
        out += " @" + std::string(item.XRef()) + "@";
    if (!item.Value().empty())
        out += " " + std::string(item.Value());
    if (!item.Pointer().empty())
        out += " ->" + std::string(item.Pointer());
    out += "\n";
    for (const TGedcomItem* sub : item.Subs())
        Describe(*sub, depth + 1, out);
}

// A null item gives an empty string, so a missing header or record compares as "".
std::string Describe(const TGedcomItem* item)
{
    std::string out;
    if (item != nullptr)
        Describe(*item, 0, out);
    return out;
}

// Records land in per-kind lists in file order, while the header and trailer are held apart. NOTE
// appears here both as a record and in the tag set.
TEST(GedcomFile, BuildsRecordsAndSubLines)
{
    const auto file = Load("0 HEAD\n1 CHAR UTF-8\n"
                           "0 @I1@ INDI\n1 NAME John Henry /Smith/\n2 GIVN John Henry\n1 SEX M\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Mary /Jones/\n"
                           "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                           "0 @N1@ NOTE a note\n"
                           "0 TRLR\n");
    ASSERT_NE(file.Header(), nullptr);
    ASSERT_NE(file.Trailer(), nullptr);
    ASSERT_EQ(file.Individuals().size(), 2U);
    ASSERT_EQ(file.Families().size(), 1U);
    ASSERT_EQ(file.Notes().size(), 1U);
    EXPECT_EQ(Describe(file.Individuals()[0]), "INDI @I1@\n"
                                                "  NAME John Henry /Smith/\n"
                                                "    GIVN John Henry\n"
                                                "  SEX M\n"
                                                "  FAMS ->F1\n");
    EXPECT_EQ(Describe(file.Families()[0]), "FAM @F1@\n  HUSB ->I1\n  WIFE ->I2\n");
    EXPECT_EQ(file.Notes()[0]->Value(), "a note");
    // CHAR is not among the tags asked for.
    EXPECT_EQ(Describe(file.Header()), "HEAD\n");
    EXPECT_TRUE(file.Warnings().empty());

    // FindSub gives the first direct sub-line with the code, or nullptr. SubItemsInSet keeps file
    // order and filters by the set: SEX and FAMS come back, and NAME does not.
    const TGedcomItem& john = *file.Individuals()[0];
    EXPECT_EQ(john.FindSub(TagCode("SEX"))->Value(), "M");
    EXPECT_EQ(john.FindSub(TagCode("BIRT")), nullptr);
    EXPECT_EQ(john.FindSub(TagCode("NAME"))->Parent(), &john);
    const auto subs = john.SubItemsInSet(TGedcomTagSet{"SEX", "FAMS"});
    ASSERT_EQ(subs.size(), 2U);
    EXPECT_EQ(subs[0]->GetTagName(), "SEX");
    EXPECT_EQ(subs[1]->GetTagName(), "FAMS");
}

// One tree-shape case: the text goes between a HEAD and a TRLR line.
struct TreeCase {
    const char* name;
    std::string text;
    std::string firstIndividual;  // the tree of the first INDI record
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class GedcomTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(GedcomTreeTest, PlacesEachLine)
{
    // NoSources is used, so SOUR, TIME and _MILT lines are outside the tags and must vanish with
    // their subtrees.
    const auto file = Load("0 HEAD\n" + GetParam().text + "0 TRLR\n", NoSources);
    ASSERT_FALSE(file.Individuals().empty());
    EXPECT_EQ(Describe(file.Individuals()[0]), GetParam().firstIndividual);
}

// Trace of the first case: SOUR at level 2 drops PAGE, DATA and TEXT at levels 3-4, and the next
// level-2 DATE is kept under BIRT. A jump from 1 to 3 or 5 hangs on the deepest open line. A later
// shallower line goes to the nearest open line above its level and never above the record. A line
// without a level drops only itself.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GedcomTreeTest,
    ::testing::Values(
        TreeCase{"LineOutsideTheTagsGoesWithItsSubtree",
                 "0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 12\n3 DATA\n4 TEXT x\n2 DATE 1700\n1 NAME A\n",
                 "INDI @I1@\n  BIRT\n    DATE 1700\n  NAME A\n"},
        TreeCase{"UnknownTagGoesWithItsSubtree", "0 @I1@ INDI\n1 _MILT\n2 DATE 1900\n1 NAME A\n",
                 "INDI @I1@\n  NAME A\n"},
        TreeCase{"LevelJumpAttachesToTheDeepestOpenLine", "0 @I1@ INDI\n1 BIRT\n3 DATE 1700\n",
                 "INDI @I1@\n  BIRT\n    DATE 1700\n"},
        TreeCase{"ShallowerLineAfterAJumpFindsItsAncestor", "0 @I1@ INDI\n1 BIRT\n3 DATE 1700\n2 PLAC York\n1 NAME A\n",
                 "INDI @I1@\n  BIRT\n    DATE 1700\n    PLAC York\n  NAME A\n"},
        TreeCase{"ShallowerLineNeverPassesTheRecord", "0 @I1@ INDI\n1 BIRT\n5 DATE 1700\n1 NAME A\n",
                 "INDI @I1@\n  BIRT\n    DATE 1700\n  NAME A\n"},
        TreeCase{"EmptyLinesAreSkipped", "0 @I1@ INDI\n1 BIRT\n\n   \n2 DATE 1700\n\n1 NAME A\n",
                 "INDI @I1@\n  BIRT\n    DATE 1700\n  NAME A\n"},
        TreeCase{"LineWithoutLevelIsDroppedAlone", "0 @I1@ INDI\n1 BIRT\nDATE 1800\n2 PLAC York\n",
                 "INDI @I1@\n  BIRT\n    PLAC York\n"},
        TreeCase{"ExtraBlanksKeepTheLine", "0  @I1@  INDI\n1   NAME   A  B\n  1 BIRT\n\t2\tDATE\t1700\n",
                 "INDI @I1@\n  NAME A  B\n  BIRT\n    DATE 1700\n"},
        TreeCase{"UnclosedXRefDropsTheLineAndItsSubtree", "0 @I1@ INDI\n1 BIRT\n2 @X DATE 1700\n3 TIME 12:00\n2 PLAC York\n",
                 "INDI @I1@\n  BIRT\n    PLAC York\n"},
        TreeCase{"LowerCaseTags", "0 @I1@ indi\n1 name A\n", "INDI @I1@\n  NAME A\n"}),
    case_names::ByName());

// Kept texts are copied by word-sized pieces up to sixteen bytes and by a plain copy beyond:
// identifiers, values and pointers of every length around those sizes come out whole.
TEST(GedcomFile, KeepsTextsOfEveryLengthWhole)
{
    // Lengths 1 to 40 cross the 8- and 16-byte copy sizes. Each piece starts at letter (size mod
    // 26), so for size 3 the piece is "def", and neighbouring pieces differ. Each piece is used as
    // an identifier, a NAME value and a FAMS pointer.
    std::string text = "0 HEAD\n";
    std::vector<std::string> texts;
    for (std::size_t size = 1; size <= 40; ++size) {
        std::string piece;
        for (std::size_t i = 0; i < size; ++i)
            piece += static_cast<char>('a' + (size + i) % 26);
        texts.push_back(piece);
        text += "0 @" + piece + "@ INDI\n1 NAME " + piece + "\n1 FAMS @" + piece + "@\n";
    }
    const auto file = Load(text + "0 TRLR\n");
    ASSERT_EQ(file.Individuals().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TGedcomItem& record = *file.Individuals()[i];
        EXPECT_EQ(record.XRef(), texts[i]);
        ASSERT_NE(record.FindSub(TagCode("NAME")), nullptr);
        EXPECT_EQ(record.FindSub(TagCode("NAME"))->Value(), texts[i]);
        ASSERT_NE(record.FindSub(TagCode("FAMS")), nullptr);
        EXPECT_EQ(record.FindSub(TagCode("FAMS"))->Pointer(), texts[i]);
    }
}

// SOUR is outside NoSources and _PLAC is no table tag, so both records are dropped with all their
// lines, including the "1 NAME orphan" line that follows. Sources stays empty.
TEST(GedcomFile, DropsRecordsOfOtherTagsWithTheirLines)
{
    const auto file = Load("0 HEAD\n0 @S1@ SOUR\n1 TITL x\n0 @P1@ _PLAC York\n1 NAME York\n"
                           "1 NAME orphan\n0 @I1@ INDI\n1 NAME A\n0 TRLR\n",
                           NoSources);
    EXPECT_TRUE(file.Sources().empty());
    ASSERT_EQ(file.Individuals().size(), 1U);
    EXPECT_EQ(Describe(file.Individuals()[0]), "INDI @I1@\n  NAME A\n");
}

TEST(GedcomFile, LinesBeforeAnyRecordBelongToNothing)
{
    // Lines ahead of the first record have no parent: they are dropped without making any record
    // or warning.
    const auto file = Load("1 NAME stray\n2 GIVN x\n0 HEAD\n0 TRLR\n");
    EXPECT_NE(file.Header(), nullptr);
    EXPECT_TRUE(file.Individuals().empty());
}

TEST(GedcomFile, CapsTheDepthOfTheTree)
{
    // Five hundred NOTE lines, each one level deeper. The loop follows the first NOTE below each
    // item, so the chain is only as long as the cap allows.
    std::string text = "0 HEAD\n0 @I1@ INDI\n";
    for (int level = 1; level <= 500; ++level)
        text += std::to_string(level) + " NOTE deep\n";
    text += "0 TRLR\n";
    const auto file = Load(text);
    ASSERT_EQ(file.Individuals().size(), 1U);
    int depth = 0;
    for (const TGedcomItem* item = file.Individuals()[0]; item->FindSub(TagCode("NOTE")) != nullptr;
         item = item->FindSub(TagCode("NOTE")))
        ++depth;
    EXPECT_EQ(depth, MaxGedcomLevel);
}

TEST(GedcomFile, ReadsFilesWithCarriageReturnsAlone)
{
    // Lone CR bytes end lines as LF does.
    const auto file = Load("0 HEAD\r0 @I1@ INDI\r1 NAME A\r0 @I2@ INDI\r1 NAME B\r0 TRLR\r");
    ASSERT_EQ(file.Individuals().size(), 2U);
    EXPECT_EQ(file.Individuals()[1]->FindSub(TagCode("NAME"))->Value(), "B");
}

// Records after the trailer (a file that holds two exports back to back) are read and counted,
// each export's records numbered apart; what follows the trailer without being a record (an
// end-of-file mark, zeros a copy tool padded the file with) loses nothing and is no fault.
TEST(GedcomFile, ReadsTheRecordsAfterItsTrailerAndCountsThem)
{
    // Each entry in people is "export identifier", the export being the record's Export() number:
    // 0 for records before the first trailer, 1 for those after it, and so on.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> people;  // each person's export and identifier
        std::vector<std::string> warnings;
    };
    const std::string first = "0 HEAD\n0 @I1@ INDI\n1 NAME A\n0 TRLR\n";
    // Trailers are not counted among the extra records: two exports back to back add HEAD, INDI,
    // FAM and NOTE, giving 4, and three exports add two HEAD and two INDI records, also 4. Only
    // one warning is given, naming the first trailer's line. A cut-off last line ("1 SE") adds the
    // middle-of-a-line warning instead of the plain no-trailer one.
    const Case cases[] = {
        {"an end-of-file mark after the trailer", first + "\x1A", {"0 I1"}, {}},
        {"blank lines and a stray line after the trailer", first + "\n\nstray\n", {"0 I1"}, {}},
        {"zeros after the trailer", first + std::string(3000, '\0'), {"0 I1"}, {}},
        {"a stray sub-line after the trailer", first + "1 NOTE x\n2 CONT y", {"0 I1"}, {}},
        {"two exports back to back",
         first + "0 HEAD\n0 @I1@ INDI\n1 NAME B\n0 @F1@ FAM\n1 HUSB @I1@\n0 @N1@ NOTE x\n0 TRLR\n",
         {"0 I1", "1 I1"},
         {"After its trailer on line 4 the file holds 4 more records (1 person, 1 family), as if a second export "
          "followed the first: they were read as well."}},
        {"three exports", first + first + first, {"0 I1", "1 I1", "2 I1"},
         {"After its trailer on line 4 the file holds 4 more records (2 people, 0 families), as if a second export "
          "followed the first: they were read as well."}},
        {"a record after the trailer and no trailer after it", first + "0 @I2@ INDI\n1 NAME B\n", {"0 I1", "1 I2"},
         {"After its trailer on line 4 the file holds 1 more record (1 person, 0 families), as if a second export "
          "followed the first: they were read as well.",
          "The file ends without its trailer: it may be cut off. Everything in it was read."}},
        {"a record after the trailer cut off", first + "0 @I2@ INDI\n1 NAME B\n1 SE", {"0 I1", "1 I2"},
         {"After its trailer on line 4 the file holds 1 more record (1 person, 0 families), as if a second export "
          "followed the first: they were read as well.",
          "The file ends in the middle of a line and without its trailer: it may be cut off. Everything before the "
          "last line was read."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Load(c.text);
        std::vector<std::string> people;
        for (const TGedcomItem* person : file.Individuals())
            people.push_back(std::to_string(person->Export()) + " " + std::string(person->XRef()));
        EXPECT_EQ(people, c.people);
        EXPECT_EQ(file.Warnings(), c.warnings);
        ASSERT_NE(file.Header(), nullptr);
        // The header kept is the first export's header, even when later exports bring their own.
        EXPECT_EQ(file.Header()->Export(), 0U);
    }
}

// A line that holds zero bytes lay in a damaged region: it is left out, and so is every line
// after it up to the next record, since the zeros may have taken the start of the record they
// belong to. Everything else is read as if the zeros were not there.
TEST(GedcomFile, LeavesOutLinesOfZerosAndTheLinesUpToTheNextRecord)
{
    // damagedLines counts the lines that hold zeros, not the lines left out after them.
    struct Case {
        const char* what;
        std::string text;
        std::string people;  // the individuals as Describe gives them
        std::vector<std::string> warnings;
        std::size_t damagedLines = 1;
    };
    const auto zeros = [](std::size_t count) { return std::string(count, '\0'); };
    const std::string intact = "0 @I9@ INDI\n1 NAME Z\n1 SEX F\n0 TRLR\n";
    const std::string nine = "INDI @I9@\n  NAME Z\n  SEX F\n";
    const Case cases[] = {
        {"zeros inside a line", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 BIRT\n2 DATE 1 JAN 19" + zeros(40) + "00\n2 PLAC X\n1 SEX M\n" + intact,
         "INDI @I1@\n  NAME A\n  BIRT\n" + nine,
         {"Line 5 holds 40 zero bytes where the file's text was lost (a damaged region): it and the 2 lines after "
          "it, up to the next record, were left out."}},
        {"zeros across records", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 SE" + zeros(700) + "E\n2 DATE 1900\n" + intact,
         "INDI @I1@\n  NAME A\n" + nine,
         {"Line 4 holds 700 zero bytes where the file's text was lost (a damaged region): it and the 1 line after "
          "it, up to the next record, were left out."}},
        {"zeros taking whole lines", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n" + zeros(64) + "\n" + zeros(64) +
             "\n1 NAME lost\n" + intact,
         "INDI @I1@\n  NAME A\n" + nine,
         {"2 lines hold zero bytes where the file's text was lost (damaged regions of 128 bytes in all, the first on "
          "line 4): they and the 1 line after them, each time up to the next record, were left out."},
         2},
        {"zeros in a record that is not kept", "0 HEAD\n0 @S1@ SOUR\n1 TITL a b" + zeros(9) + "\n1 NAME lost\n2 GIVN lost\n" + intact,
         nine,
         {"Line 3 holds 9 zero bytes where the file's text was lost (a damaged region): it and the 2 lines after it, "
          "up to the next record, were left out."}},
        {"a record's start taken", "0 HEAD\n0 @I1@ IN" + zeros(5) + "DI\n1 NAME A\nwrapped\n" + intact, nine,
         {"Line 2 holds 5 zero bytes where the file's text was lost (a damaged region): it and the 2 lines after it, "
          "up to the next record, were left out."}},
        {"zeros to the end", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n" + zeros(500), "INDI @I1@\n  NAME A\n",
         {"Line 4 holds 500 zero bytes where the file's text was lost (a damaged region): it was left out.",
          "The file ends without its trailer: it may be cut off. Everything in it was read."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Load(c.text);
        std::string people;
        for (const TGedcomItem* person : file.Individuals())
            people += Describe(person);
        EXPECT_EQ(people, c.people);
        EXPECT_EQ(file.Warnings(), c.warnings);
        // The dropped lines do not change DamagedLines.
        EXPECT_EQ(file.DamagedLines(), c.damagedLines);
    }
}

TEST(GedcomFile, KeepsWhatIsCompleteInACutOffFile)
{
    // Without a trailer every complete record is kept, and one warning names the trailer.
    const auto withoutTrailer = Load("0 HEAD\n0 @I1@ INDI\n1 NAME A\n");
    EXPECT_EQ(withoutTrailer.Individuals().size(), 1U);
    EXPECT_EQ(withoutTrailer.Trailer(), nullptr);
    ASSERT_EQ(withoutTrailer.Warnings().size(), 1U);
    EXPECT_NE(withoutTrailer.Warnings()[0].find("trailer"), std::string::npos);

    // The last line may have lost its end: it is not read.
    const auto midLine = Load("0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 BIRT\n2 PLAC Lond");
    ASSERT_EQ(midLine.Individuals().size(), 1U);
    EXPECT_EQ(Describe(midLine.Individuals()[0]), "INDI @I1@\n  NAME A\n  BIRT\n");
    ASSERT_EQ(midLine.Warnings().size(), 1U);
    EXPECT_NE(midLine.Warnings()[0].find("middle of a line"), std::string::npos);

    // A trailer without a final line break is complete.
    EXPECT_TRUE(Load("0 HEAD\n0 TRLR").Warnings().empty());
}

// A line without a level or a tag is left out and counted; blank lines and tags the reader does
// not take are no fault.
TEST(GedcomFile, CountsLinesWithoutALevelOrATag)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;
        std::size_t names;  // NAME lines kept under the first person
    };
    const Case cases[] = {
        {"a well-formed file with blank lines and an unknown tag",
         "0 HEAD\n\n0 @I1@ INDI\n1 NAME A\n1 _CUSTOM x\n   \n0 TRLR\n", {}, 1},
        {"a line wrapped without a level", "0 HEAD\n0 @I1@ INDI\n1 NAME A\nwrapped text\n1 NAME B\n0 TRLR\n",
         {"1 line has no level or no tag and was left out, the first being line 4."}, 2},
        {"a level without a tag, and another wrapped line",
         "0 HEAD\n0 @I1@ INDI\n1\n1 NAME A\nmore\n0 TRLR\n",
         {"2 lines have no level or no tag and were left out, the first being line 3."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Load(c.text);
        EXPECT_EQ(file.Warnings(), c.warnings);
        ASSERT_EQ(file.Individuals().size(), 1U);
        std::size_t names = 0;
        for (const TGedcomItem* sub : file.Individuals()[0]->Subs())
            names += sub->Tag() == TagCode("NAME") ? 1 : 0;
        EXPECT_EQ(names, c.names);
    }
}

TEST(GedcomFile, RereadsTextThatIsNotTheUtf8ItClaims)
{
    // The byte FC is not valid UTF-8 here, so the file is read as windows-1252 and the name is
    // stored as UTF-8 ü (C3 BC). The declaration made the wrong claim, so a warning names UTF-8.
    const auto declared = Load("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME M\xFCller\n0 TRLR\n");
    EXPECT_EQ(declared.CharacterSet(), GedcomCharset::Windows1252);
    ASSERT_EQ(declared.Individuals().size(), 1U);
    EXPECT_EQ(declared.Individuals()[0]->FindSub(TagCode("NAME"))->Value(), "M\xC3\xBCller");
    ASSERT_EQ(declared.Warnings().size(), 1U);
    EXPECT_NE(declared.Warnings()[0].find("UTF-8"), std::string::npos);

    // Undeclared text is only guessed to be UTF-8: no warning when the guess is wrong.
    const auto undeclared = Load("0 HEAD\n0 @I1@ INDI\n1 NAME M\xFCller\n0 TRLR\n");
    EXPECT_EQ(undeclared.CharacterSet(), GedcomCharset::Windows1252);
    EXPECT_EQ(undeclared.Individuals()[0]->FindSub(TagCode("NAME"))->Value(), "M\xC3\xBCller");
    EXPECT_TRUE(undeclared.Warnings().empty());

    // Valid UTF-8 keeps the Utf8 charset, and its bytes pass through unchanged.
    const auto utf8 = Load("0 HEAD\n0 @I1@ INDI\n1 NAME M\xC3\xBCller\n0 TRLR\n");
    EXPECT_EQ(utf8.CharacterSet(), GedcomCharset::Utf8);
    EXPECT_EQ(utf8.Individuals()[0]->FindSub(TagCode("NAME"))->Value(), "M\xC3\xBCller");
}

// Path of a fixture in the source tree's GEDCOM data folder.
std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(ORVANE_SOURCE_DIR) / "genealogy/tests/data/gedcom" / name;
}

// The four fixtures hold the same three people in four encodings. Each must report its encoding,
// raise no warning and give the same UTF-8 names and place.
TEST(GedcomFile, ReadsTheSameNamesInEveryCharset)
{
    struct Case {
        const char* fixture;
        GedcomCharset charset;
    };
    const Case cases[] = {{"charset_utf8_bom.ged", GedcomCharset::Utf8},
                          {"charset_utf16le.ged", GedcomCharset::Utf16LittleEndian},
                          {"charset_ansel.ged", GedcomCharset::Ansel},
                          {"charset_ansi.ged", GedcomCharset::Windows1252}};
    const std::vector<std::string> expectedNames{"Ren\xC3\xA9 /M\xC3\xBCller/", "S\xC3\xB8ren /\xC3\x86r\xC3\xB8/",
                                                 "Fran\xC3\xA7ois /\xC3\x87" "elik/"};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.fixture);
        TGedcomFile file;
        file.LoadFromFile(Fixture(entry.fixture), ReaderTags);
        EXPECT_EQ(file.CharacterSet(), entry.charset);
        EXPECT_TRUE(file.Warnings().empty());
        std::vector<std::string> names;
        for (const TGedcomItem* individual : file.Individuals())
            names.emplace_back(individual->FindSub(TagCode("NAME"))->Value());
        EXPECT_EQ(names, expectedNames);
        // The first person in each fixture is expected to carry a BIRT line, since its FindSub
        // result is used without a check.
        const TGedcomItem* place = file.Individuals()[0]->FindSub(TagCode("BIRT"))->FindSub(TagCode("PLAC"));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->Value(), "Z\xC3\xBCrich, Schweiz");
    }
}

// Keeps the families and the header, and writes down every record it is handed.
class RecordLog final : public TGedcomRecordHandler {
public:
    // Asked once per record tag: only FAM and HEAD records stay in the file, so Individuals stays
    // empty while INDI records are still handed to Complete.
    bool Keeps(GedcomTagCode recordTag) override
    {
        return recordTag == TagCode("FAM") || recordTag == TagCode("HEAD");
    }
    // Receives each finished record with its tree already built from the tag set. The record is
    // rendered at once, so it must be whole when handed over. _SKIP records, outside the tags,
    // never arrive.
    void Complete(const TGedcomItem& record) override { records.push_back(Describe(&record)); }
    // Called when the file is read again from the start. Clearing the log keeps each record listed
    // once, and restarts counts the reads.
    void Restart() override
    {
        records.clear();
        ++restarts;
    }

    std::vector<std::string> records;
    int restarts = 0;
};

TEST(GedcomFile, HandsEachRecordOverWholeAndKeepsOnlyWhatTheHandlerKeeps)
{
    // Many records, long lines among them, so that a record's lines are forgotten and their
    // room used again while later records are read.
    std::string text = "0 HEAD\n";
    // Each round expects one INDI and one FAM. Every seventh NOTE is 3000 bytes long, so long
    // lines recur while earlier records are forgotten.
    std::vector<std::string> expected{"HEAD\n"};
    for (int i = 1; i <= 300; ++i) {
        const std::string id = std::to_string(i);
        const std::string note(static_cast<std::size_t>(i % 7 == 0 ? 3000 : 10), 'n');
        text += "0 @I" + id + "@ INDI\n1 NAME P" + id + "\n1 BIRT\n2 DATE " + id + "\n2 NOTE " + note + "\n1 FAMS @F" +
                id + "@\n0 @F" + id + "@ FAM\n1 HUSB @I" + id + "@\n0 @X" + id + "@ _SKIP\n1 NAME dropped\n";
        expected.push_back("INDI @I" + id + "@\n  NAME P" + id + "\n  BIRT\n    DATE " + id + "\n    NOTE " + note +
                           "\n  FAMS ->F" + id + "\n");
        expected.push_back("FAM @F" + id + "@\n  HUSB ->I" + id + "\n");
    }
    // The last record has no trailer after it; it is handed over all the same.
    text += "0 @I0@ INDI\n1 NAME Last\n";
    expected.push_back("INDI @I0@\n  NAME Last\n");

    for (const bool notUtf8 : {false, true}) {
        SCOPED_TRACE(notUtf8 ? "read again as windows-1252" : "read once");
        // A byte that is not UTF-8 near the end makes the whole file be read again.
        std::string input = text;
        // Inserts an E9 byte just before "Last". It is invalid as UTF-8, so the whole file is
        // reread as windows-1252 and that name becomes C3 A9 followed by "Last".
        if (notUtf8)
            input.insert(input.rfind("Last"), "\xE9");
        std::istringstream stream(input);
        RecordLog log;
        TGedcomFile file;
        file.LoadFromStream(stream, ReaderTags, log);
        std::vector<std::string> wanted = expected;
        if (notUtf8)
            wanted.back() = "INDI @I0@\n  NAME \xC3\xA9Last\n";
        EXPECT_EQ(log.records, wanted);
        EXPECT_EQ(log.restarts, notUtf8 ? 1 : 0);
        // The handler keeps only families and the header, so all 300 families are kept and no
        // person is.
        EXPECT_TRUE(file.Individuals().empty());
        ASSERT_EQ(file.Families().size(), 300U);
        EXPECT_EQ(Describe(file.Families()[299]), "FAM @F300@\n  HUSB ->I300\n");
        EXPECT_EQ(Describe(file.Header()), "HEAD\n");
    }
}

// A second load on the same object leaves none of the first load's records behind.
TEST(GedcomFile, LoadingAgainReplacesTheContent)
{
    TGedcomFile file;
    std::istringstream first("0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    file.LoadFromStream(first, ReaderTags);
    std::istringstream second("0 HEAD\n0 @F1@ FAM\n0 TRLR\n");
    file.LoadFromStream(second, ReaderTags);
    EXPECT_TRUE(file.Individuals().empty());
    EXPECT_EQ(file.Families().size(), 1U);
}

// A path that does not open throws runtime_error rather than yielding an empty file.
TEST(GedcomFile, MissingFileThrows)
{
    TGedcomFile file;
    EXPECT_THROW(file.LoadFromFile(Fixture("no_such_file.ged"), ReaderTags), std::runtime_error);
}

}  // namespace
}  // namespace orvane::genealogy
