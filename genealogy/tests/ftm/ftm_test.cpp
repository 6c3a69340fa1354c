/*
 * Tests the Family Tree Maker import at three levels: date and name decoding, the raw
 * `TFtmDatabase` reads of chains, texts and records, and the full `TFTMReader` import of whole
 * files. `HandMadeFtm` builds the two streams in memory, and `Database()` wraps them as a
 * `TFtmDatabase` that the reader takes through `ReadStreams`. The round-trip tests go the other
 * way: a synthetic tree is trimmed to what the format holds, written with the fixture writer into
 * compound files and read back. The damage tests break stream sizes, sector chains or the file's
 * length and expect a warning naming what was lost, never a silent loss.
 */
#include "genealogy/cfb/compound_file.h"
#include "genealogy/ftm/ftm_database.h"
#include "genealogy/ftm/ftm_fields.h"
#include "genealogy/ftm/ftm_reader.h"

#include "../binary_import_support.h"
#include "../gen_consistency.h"
#include "fixtures/genealogy/cfb/compound_file_writer.h"
#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/ftm/ftm_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"

#include <gtest/gtest.h>

#include <tuple>

#include <map>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using testing_support::OpenBytes;
using testing_support::Put16;
using testing_support::Put32;
using testing_support::ScratchFolder;

// Writes each UTF-16 code unit as two bytes at offset 2*i through `Put16`. Nothing is checked, so
// a lone surrogate passes into the bytes as given, which the text test relies on.
std::vector<std::byte> Utf16(std::u16string_view text)
{
    std::vector<std::byte> bytes(2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        Put16(bytes, 2 * i, text[i]);
    return bytes;
}

// The two streams of a Family Tree Maker file written by hand from the format's tables,
// independently of the fixture writer: 128-byte records in the individuals' stream, 64-byte
// blocks in the auxiliary one, chains of 50 data bytes a block.
class HandMadeFtm {
public:
    // Record 0 is part of the stream but no individual, so `n` individuals take n+1 records;
    // HandMadeFtm(2) starts with 384 bytes. Block 0 likewise exists from the start, so the first
    // `NewBlock` returns 1 and a block number of 0 can serve as "none".
    explicit HandMadeFtm(int individuals) : individuals(128 * static_cast<std::size_t>(individuals + 1)), auxiliary(64) {}

    // Byte offset of record `n`, for example 384 for record 3.
    std::size_t Individual(int n) const { return 128 * static_cast<std::size_t>(n); }
    // Byte offset of the 4-byte field `field` inside block `block`, for example Field(5, 2) = 320
    // + 8 = 328.
    static std::size_t Field(std::int32_t block, int field) { return 64 * static_cast<std::size_t>(block) + 4 * static_cast<std::size_t>(field); }

    // Appends one zeroed block and returns its number. The number is the new size in blocks minus
    // one, so after `GrowTo` it continues past the grown end.
    std::int32_t NewBlock()
    {
        auxiliary.resize(auxiliary.size() + 64);
        return static_cast<std::int32_t>(auxiliary.size() / 64 - 1);
    }

    // Blocks up to `number` exist, so that a block can be placed at a number of its own.
    void GrowTo(std::int32_t number)
    {
        // Only grows. GrowTo(300) makes the stream at least 64 × 301 = 19,264 bytes, so that block
        // 300 can be written.
        if (auxiliary.size() < 64 * static_cast<std::size_t>(number + 1))
            auxiliary.resize(64 * static_cast<std::size_t>(number + 1));
    }

    // A chain: next block at 0, total length at 4, 50 data bytes from 8.
    std::int32_t Chain(const std::vector<std::byte>& data, std::int32_t first = 0)
    {
        // A `first` of 0 asks for a fresh block, because 0 is never a chain's start.
        if (first == 0)
            first = NewBlock();
        // A chosen start such as 70,000 must exist before its fields are written.
        GrowTo(first);
        // The total length goes only into the first block's field 1. Continuation blocks keep 0
        // there, unless a test overwrites it.
        Put32(auxiliary, Field(first, 1), static_cast<std::uint32_t>(data.size()));
        std::int32_t block = first;
        // Each pass copies up to 50 bytes to offset 8 of the current block. For 60 bytes, 50 go to
        // the first block and 10 to the second.
        for (std::size_t at = 0; at < data.size(); at += 50) {
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), std::min<std::size_t>(50, data.size() - at),
                        auxiliary.begin() + static_cast<std::ptrdiff_t>(64 * static_cast<std::size_t>(block) + 8));
            // A next block is linked only while data remains, so the last block's field 0 stays 0
            // and ends the chain. Empty data writes a length of 0 and no bytes.
            if (at + 50 < data.size()) {
                const std::int32_t next = NewBlock();
                Put32(auxiliary, Field(block, 0), static_cast<std::uint32_t>(next));
                block = next;
            }
        }
        return first;
    }
    // An empty string still makes a one-block chain with length 0, which the family uses for a
    // place with no text.
    std::int32_t Text(std::u16string_view text) { return Chain(Utf16(text)); }

    void Name(int n, std::u16string_view name)
    {
        // `units` holds bytes, two per UTF-16 unit.
        const auto units = Utf16(name);
        // 38 bytes hold 19 code units in the record at offset 86. Anything longer continues in a
        // chain whose block number goes at offset 24. A 21-unit name keeps units 1 to 19 in the
        // record and puts units 20 and 21 in the chain.
        const std::size_t inRecord = std::min<std::size_t>(units.size(), 38);
        std::copy_n(units.begin(), inRecord, individuals.begin() + static_cast<std::ptrdiff_t>(Individual(n) + 86));
        if (units.size() > inRecord)
            Put32(individuals, Individual(n) + 24, static_cast<std::uint32_t>(Chain({units.begin() + 38, units.end()})));
    }

    // A further-fact list: a 2-byte header and eight 6-byte entries a group.
    std::int32_t FurtherFacts(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& entries)
    {
        std::vector<std::byte> list;
        // Every eighth entry opens a new 50-byte group: one chain block's data, made of a 2-byte
        // header left zero and eight 6-byte entries (2 + 48 = 50).
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i % 8 == 0)
                list.resize(list.size() + 50);
            // Entry i sits at its group's start + 2 + 6 × (i mod 8); entry 9, for example, is at
            // 50 + 2 + 6 = 58.
            const std::size_t at = list.size() - 50 + 2 + 6 * (i % 8);
            // Each entry holds the 16-bit fact type, then the block number in two halves: the low
            // 16 bits in the rest of this 32-bit word and the high 16 bits after it. Block 70,000
            // = 1 × 65,536 + 4,464 is stored as 4,464 and then 1.
            Put32(list, at, entries[i].first | (entries[i].second & 0xFFFF) << 16);
            Put16(list, at + 4, static_cast<std::uint16_t>(entries[i].second >> 16));
        }
        return Chain(list);
    }

    // 17-byte fact records: date, second date, text chain, unused, subtype.
    std::int32_t Facts(const std::vector<std::array<std::uint32_t, 4>>& facts, std::int32_t first = 0)
    {
        // 17 bytes a record, so two facts take 34 bytes and still fit in one block's 50.
        std::vector<std::byte> records(17 * facts.size());
        for (std::size_t i = 0; i < facts.size(); ++i) {
            Put32(records, 17 * i, facts[i][0]);
            Put32(records, 17 * i + 4, facts[i][1]);
            Put32(records, 17 * i + 8, facts[i][2]);
            records[17 * i + 16] = static_cast<std::byte>(facts[i][3]);
        }
        return Chain(records, first);
    }

    // The chain test later adds a block through `NewBlock` after this call and expects the
    // database not to see it.
    TFtmDatabase Database() const { return TFtmDatabase(individuals, auxiliary); }

    std::vector<std::byte> individuals;
    std::vector<std::byte> auxiliary;
};

// Packs a date as the tests expect the reader to decode it: year from bit 16, month in bits 9 to
// 15, day in bits 3 to 8 and kind in bits 0 to 2. Word(1850, 3, 5, 2) = 0x073A0000 | 0x600 | 0x28
// | 2 = 0x073A062A; the hand-written 0x073A0629 is the same date with kind 1.
std::uint32_t Word(int year, int month, int day, int kind)
{
    return static_cast<std::uint32_t>(year) << 16 | static_cast<std::uint32_t>(month) << 9 |
           static_cast<std::uint32_t>(day) << 3 | static_cast<std::uint32_t>(kind);
}

TEST(FtmDate, DecodesPackedWords)
{
    struct Case {
        const char* what;
        std::uint32_t word;
        std::uint32_t second;
        const char* text;
        TDateRangeKind range = TDateRangeKind::Single;
    };
    const Case cases[] = {
        {"kind 1 about, written by hand", 0x073A0629, 0, "Abt. 5 Mar 1850"},
        {"kind 0 before", Word(1850, 3, 5, 0), 0, "Bef. 5 Mar 1850"},
        {"kind 3 after", Word(1850, 3, 5, 3), 0, "Aft. 5 Mar 1850"},
        {"kind 2 plain", Word(1850, 3, 5, 2), 0, "5 Mar 1850"},
        {"kind 5 plain", Word(1850, 3, 0, 5), 0, "Mar 1850"},
        {"kind 7 plain", Word(1850, 0, 0, 7), 0, "1850"},
        {"kind 4 a span of years, written by hand", 0x73A073F4, 0, "Bet. 1850 and 1855", TDateRangeKind::Between},
        {"kind 6 a range taking the first year", Word(1850, 3, 5, 6), Word(0, 4, 1, 2), "5 Mar 1850 - 1 Apr 1850",
         TDateRangeKind::Through},
        {"kind 6 in the wrong order", Word(1850, 3, 5, 6), Word(1849, 1, 1, 0), "1 Jan 1849 - 5 Mar 1850",
         TDateRangeKind::Through},
        {"kind 6 with a second word of 0 takes the first year", Word(1850, 3, 5, 6), 0, "1850 - 5 Mar 1850",
         TDateRangeKind::Through},
        {"no date at all", 2, 0, ""},
        {"month 13", Word(1850, 13, 5, 2), 0, "5 ??? 1850"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two `false` arguments of `FlexDateToStr` are the same for every case, so only the
        // word pair changes the text.
        const TFlexDate date = DecodeFTMDate(c.word, c.second);
        EXPECT_EQ(FlexDateToStr(date, false, false), c.text);
        EXPECT_EQ(date.Range, c.range);
    }
}

TEST(FtmName, SplitsStoredNames)
{
    struct Case {
        const char* name;
        const char* given;
        const char* surname;
        const char* suffix;
    };
    // The cases pin the split by example. Backslashes mark given\surname\suffix exactly, with
    // outer spaces trimmed. Without them, a trailing Jr, III or SENIOR, with or without a comma,
    // becomes the suffix, and the word before it is the surname. The cases show "van" and "la"
    // joined to the surname while "de" stays with the given names. A single word is a surname, yet
    // "John Jr" leaves the surname empty.
    const Case cases[] = {
        {"John\\Smith\\Jr.", "John", "Smith", "Jr."},
        {"John van Smith Jr", "John", "van Smith", "Jr"},
        {"Smith", "", "Smith", ""},  // one word: the surname
        {"Smith,", "", "Smith", ""},
        {"", "", "", ""},
        {" John Henry \\ Smith ", "John Henry", "Smith", ""},
        {"\\Smith\\", "", "Smith", ""},
        {"John Henry Smith", "John Henry", "Smith", ""},
        {"Maria de la Cruz", "Maria de", "la Cruz", ""},
        {"Jean St. Pierre III", "Jean", "St. Pierre", "III"},
        {"van Smith", "van", "Smith", ""},  // the first word is never taken
        {"John Smith, SENIOR", "John", "Smith", "SENIOR"},
        {"John Jr", "John", "", "Jr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFtmName split = TFtmDatabase::SplitName(c.name);
        EXPECT_EQ(split.Given, c.given);
        EXPECT_EQ(split.Surname, c.surname);
        EXPECT_EQ(split.Suffix, c.suffix);
    }
    // The view's 17 bytes include a NUL. Only the text before it is split, so "Ignored" never
    // reaches the surname.
    EXPECT_EQ(TFtmDatabase::SplitName(std::string_view("Anna Bach\0Ignored", 17)).Surname, "Bach");
}

// Bytes run from 1 to 251 and are never zero, so a zero byte in a chain read back can only come
// from bytes never written.
std::vector<std::byte> Data(std::size_t size, int seed)
{
    std::vector<std::byte> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::byte>((i + static_cast<std::size_t>(seed) * 13) % 251 + 1);
    return data;
}

TEST(FtmDatabase, ReadsChainsAcrossBlocksAndStopsDamagedOnes)
{
    HandMadeFtm made(0);
    const auto sixty = Data(60, 1);
    // 60 bytes span the first block and the one `NewBlock` appends next, so chain60 + 1 is its
    // continuation.
    const std::int32_t chain60 = made.Chain(sixty);  // 50 bytes from the first block, 10 from the next

    const auto hundred = Data(100, 2);
    // `hundred` takes blocks `replaced` and `replaced` + 1. Giving the second block a length of 60
    // makes the read stop at 60 of the 100 bytes written.
    const std::int32_t replaced = made.Chain(hundred);
    Put32(made.auxiliary, HandMadeFtm::Field(replaced + 1, 1), 60);  // a later length replaces the first

    // The loop's first block claims 100,000 bytes, and its second block points back to the first.
    // Reading each block once yields just the 100 bytes the two blocks hold.
    const std::int32_t loop = made.Chain(Data(100, 3));
    Put32(made.auxiliary, HandMadeFtm::Field(loop, 1), 100'000);
    Put32(made.auxiliary, HandMadeFtm::Field(loop + 1, 0), static_cast<std::uint32_t>(loop));  // back to the start

    // One block that names itself as next and claims 0x7FFFFFFF bytes.
    const std::int32_t self = made.Chain(Data(10, 4));
    Put32(made.auxiliary, HandMadeFtm::Field(self, 0), static_cast<std::uint32_t>(self));
    Put32(made.auxiliary, HandMadeFtm::Field(self, 1), 0x7FFFFFFF);

    // The chain holds 10 real bytes and claims 100, with its next block far outside the stream.
    // The read must fill up to the claimed length without indexing past the stream.
    const std::int32_t outside = made.Chain(Data(10, 5));
    Put32(made.auxiliary, HandMadeFtm::Field(outside, 0), 99'999);
    Put32(made.auxiliary, HandMadeFtm::Field(outside, 1), 100);

    const TFtmDatabase db = made.Database();
    EXPECT_EQ(db.ReadChain(chain60), sixty);
    // The later length, 60, wins over the first block's 100.
    EXPECT_EQ(db.ReadChain(replaced), std::vector<std::byte>(hundred.begin(), hundred.begin() + 60));
    EXPECT_EQ(db.ReadChain(loop).size(), 100u);
    // Once around a chain of one block, and never past 50 bytes a block of the stream.
    EXPECT_EQ(db.ReadChain(self).size(), 50u);
    // A block outside the stream reads as zeros and names no next block.
    const auto cut = db.ReadChain(outside);
    ASSERT_EQ(cut.size(), 100u);
    EXPECT_EQ(cut[99], std::byte{0});
    // Block 0 and negative numbers name no chain and read as empty.
    EXPECT_TRUE(db.ReadChain(0).empty());
    EXPECT_TRUE(db.ReadChain(-4).empty());
    EXPECT_TRUE(db.ReadChain(made.NewBlock()).empty());  // beyond the stream as the database holds it
}

TEST(FtmDatabase, ReadsTextsAndRecordsInsideTheirStreams)
{
    HandMadeFtm made(2);
    // The text holds an embedded NUL. The expected result shows that reading stops there.
    const std::int32_t text = made.Text(u"K\u00F6then\0after");
    // Three bytes hold one whole UTF-16 unit and a stray half, and only the whole unit, 'A', is
    // decoded.
    const std::int32_t odd = made.Chain({std::byte{'A'}, std::byte{0}, std::byte{'B'}});
    // A lone high surrogate decodes as U+FFFD, EF BF BD in UTF-8, with the text around it kept.
    const std::int32_t lone = made.Text(u"a\xD800" u"b");
    // 384 + 100 = 484 bytes, which count as three whole records; the trailing 100 bytes add no
    // individual.
    made.individuals.resize(made.individuals.size() + 100);  // a partial record at the end
    Put32(made.individuals, made.Individual(2), 7);
    const TFtmDatabase db = made.Database();
    EXPECT_EQ(db.ReadText(text), "K\xC3\xB6then");
    // The second argument acts as a starting position counted from 1: 1 starts at 'K', 2 at 'ö',
    // and 999 lies past the end and gives an empty string.
    EXPECT_EQ(db.ReadText(text, 1), "K\xC3\xB6then");  // a skip of 1 is no skip
    EXPECT_EQ(db.ReadText(text, 2), "\xC3\xB6then");
    EXPECT_EQ(db.ReadText(text, 999), "");
    EXPECT_EQ(db.ReadText(odd), "A");
    EXPECT_EQ(db.ReadText(lone), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(db.ReadText(0), "");

    EXPECT_EQ(db.IndividualCount(), 3);
    EXPECT_EQ(db.ReadIndividual(2)[0], std::byte{7});
    // Record 0, negative numbers, the partial record 3 and numbers past the end all read as zeros.
    for (const std::int32_t outside : {0, -1, 3, 1000})
        EXPECT_TRUE(std::ranges::all_of(db.ReadIndividual(outside), [](std::byte b) { return b == std::byte{0}; }))
            << outside;
    // Even the partial record comes back at the full 128 bytes, and a block one past the last
    // comes back at 64.
    EXPECT_EQ(db.ReadIndividual(3).size(), 128u);
    EXPECT_EQ(db.ReadAuxBlock(db.AuxBlockCount()).size(), 64u);
}

// Individuals 1 (Johann), 3 (Maria) and 4 to 8 (their children); record 2 is no individual.
// Family block 5 and, beyond it, a family block without spouses.
HandMadeFtm HandMadeFamily()
{
    // Eight individuals make nine records, 0 to 8. Record 2 is filled but flagged so it is not
    // imported.
    HandMadeFtm made(8);
    // Blocks 1 to 6 are reserved so that the family lands at block 5. The other five of them stay
    // zero.
    for (int i = 0; i < 6; ++i)
        made.NewBlock();  // blocks 1..6, block 5 the family

    // A user-defined fact type 2100, and two blocks that may not define types.
    const auto factType = [&](std::uint16_t id, std::u16string_view name) {
        const std::int32_t block = made.NewBlock();
        const std::int32_t nameChain = made.Text(name);
        made.auxiliary[64 * static_cast<std::size_t>(block)] = std::byte{'F'};
        made.auxiliary[64 * static_cast<std::size_t>(block) + 1] = std::byte{'L'};
        Put16(made.auxiliary, 64 * static_cast<std::size_t>(block) + 6, id);
        Put32(made.auxiliary, 64 * static_cast<std::size_t>(block) + 14, static_cast<std::uint32_t>(nameChain));
        made.auxiliary[64 * static_cast<std::size_t>(block) + 59] = std::byte{198};
    };
    factType(2100, u"Organ Recital");
    factType(3075, u"Not Mine");
    factType(5000, u"Out Of Range");

    // Johann: 19 name units in the record, the 19th the first half of a surrogate pair.
    const std::size_t johann = made.Individual(1);
    // The name has 21 units: "Anna Maria Luisa\Z" is 18, the musical symbol takes a surrogate pair
    // (units 19 and 20), and 'x' is 21. The pair is split between record and chain, and the
    // expected output shows the symbol whole.
    made.Name(1, u"Anna Maria Luisa\\Z\U0001D11Ex");
    // The 16-bit word at offset 76 carries the sex from bit 5: 1 reads as Male and 2 as Female.
    Put16(made.individuals, johann + 76, 1 << 5);
    // Offsets 0 and 8 give the birth's date word and place chain. Offsets 4 and 12 give the
    // death's date and place. Offset 40 names block D, whose field 2 is the death's description.
    Put32(made.individuals, johann + 0, 0x073A0629);
    Put32(made.individuals, johann + 8, static_cast<std::uint32_t>(made.Text(u"London, England")));
    // A kind-6 death date takes its second date from block F, reached through block E's field 0.
    // Word(0, 12, 31, 2) has year 0, so the death reads "24 Dec 1900 - 31 Dec 1900".
    Put32(made.individuals, johann + 4, Word(1900, 12, 24, 6));
    Put32(made.individuals, johann + 12, static_cast<std::uint32_t>(made.Text(u"Leipzig")));
    const std::int32_t blockD = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockD, 2), static_cast<std::uint32_t>(made.Text(u"of old age")));
    Put32(made.individuals, johann + 40, static_cast<std::uint32_t>(blockD));
    // Block A, at record offset 28, holds fact 1's date in field 0 and its place in field 7.
    const std::int32_t blockA = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockA, 0), Word(1870, 0, 0, 2));  // fact 1
    Put32(made.auxiliary, HandMadeFtm::Field(blockA, 7), static_cast<std::uint32_t>(made.Text(u"Weimar")));
    Put32(made.individuals, johann + 28, static_cast<std::uint32_t>(blockA));
    // Block B, at offset 32, holds fact 8's date in field 0 and place in field 6, and fact 12's
    // date in field 4. Fact 12's second date, 1895, comes from block G through block E's field 1,
    // giving "1890 - 1895".
    const std::int32_t blockB = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockB, 0), Word(1880, 0, 0, 2));  // fact 8
    Put32(made.auxiliary, HandMadeFtm::Field(blockB, 6), static_cast<std::uint32_t>(made.Text(u"K\u00F6then")));
    Put32(made.auxiliary, HandMadeFtm::Field(blockB, 4), Word(1890, 0, 0, 6));  // fact 12, a range
    Put32(made.individuals, johann + 32, static_cast<std::uint32_t>(blockB));
    const std::int32_t blockF = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockF, 1), Word(0, 12, 31, 2));  // the death's second date
    const std::int32_t blockG = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockG, 0), Word(1895, 0, 0, 2));  // fact 12's second date
    const std::int32_t cantor = made.Text(u"Cantor");
    // The facts of type 2100 lie in block 70,000, which takes the entry's high half.
    const std::int32_t recitals = made.Facts({{Word(1750, 0, 0, 1), 0, static_cast<std::uint32_t>(made.Text(u"Dresden")), 0}}, 70'000);
    // The Occupation fact has date word 2, no date, and its text goes into the description:
    // "Occupation  (Cantor)". The entry of type 0 and the one of type 3000 leave nothing in the
    // expected output. The user type 2100 takes its fact's text as the place: "Organ Recital Abt.
    // 1750 @ Dresden".
    const std::int32_t further = made.FurtherFacts({
        {2066, static_cast<std::uint32_t>(made.Facts({{2, 0, static_cast<std::uint32_t>(cantor), 0}}))},  // Occupation
        {0, 12345},                                                                                   // an empty entry
        {3000, static_cast<std::uint32_t>(made.Facts({{Word(1760, 0, 0, 2), 0, 0, 0}}))},            // no such type
        {2100, static_cast<std::uint32_t>(recitals)},
    });
    // Block E, at record offset 124, holds three links: field 0 to the death's second date, field
    // 1 to fact 12's second date, and field 2 to the further-fact list.
    const std::int32_t blockE = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockE, 0), static_cast<std::uint32_t>(blockF));
    Put32(made.auxiliary, HandMadeFtm::Field(blockE, 1), static_cast<std::uint32_t>(blockG));
    Put32(made.auxiliary, HandMadeFtm::Field(blockE, 2), static_cast<std::uint32_t>(further));
    Put32(made.individuals, johann + 124, static_cast<std::uint32_t>(blockE));

    made.Name(2, u"Not\\Aperson");
    // Bit 0x10 in the flags word is what keeps record 2 out of the import; the expected tree has
    // no I2.
    Put16(made.individuals, made.Individual(2) + 76, 0x10 | 1 << 5);
    made.Name(3, u"Maria\\Bach");
    Put16(made.individuals, made.Individual(3) + 76, 2 << 5);
    for (int n = 4; n <= 8; ++n) {
        // The last child's name is one word, as the program writes a name it has only in part.
        made.Name(n, n == 8 ? std::u16string(u"Bach")
                            : u"Child " + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u"\\Bach");
        // (n mod 2 + 1) << 5 gives Male for even n and Female for odd n: 4 Male, 5 Female and so
        // on.
        Put16(made.individuals, made.Individual(n) + 76, static_cast<std::uint16_t>((n % 2 + 1) << 5));
    }

    // Family block 5: begin kind 4 (partners), end kind 0 (divorce).
    const std::size_t x = 64 * 5;
    Put32(made.auxiliary, x + 0, 1);
    Put32(made.auxiliary, x + 4, 3);
    for (int slot = 0; slot < 4; ++slot)
        Put32(made.auxiliary, x + 8 + 4 * static_cast<std::size_t>(slot), static_cast<std::uint32_t>(4 + slot));
    std::vector<std::byte> more(12);
    Put32(more, 0, 8);
    Put32(more, 4, 0);
    Put32(more, 8, 99);
    Put32(made.auxiliary, x + 52, static_cast<std::uint32_t>(made.Chain(more)));
    // Offset 24 and its place at 36 give the begin event (Partners 1845 @ Arnstadt). Offset 28 and
    // the empty place at 40 give the end event (Divorce 1860). Offset 32 gives the marriage fact's
    // date.
    Put32(made.auxiliary, x + 24, Word(1845, 0, 0, 2));
    Put32(made.auxiliary, x + 36, static_cast<std::uint32_t>(made.Text(u"Arnstadt")));
    Put32(made.auxiliary, x + 28, Word(1860, 0, 0, 2));
    Put32(made.auxiliary, x + 40, static_cast<std::uint32_t>(made.Text(u"")));
    Put32(made.auxiliary, x + 32, Word(1846, 6, 1, 6));  // the marriage fact, a range
    // The begin kind is in the low nibble and the end kind in the high one: 0x04 is begin 4 and
    // end 0, and 0x22 later is 2 and 2.
    made.auxiliary[x + 56] = std::byte{0x04};
    // Block Y, named at offset 48, gives the marriage fact its place in field 0 and its second
    // date in field 13. Year 0 there takes 1846, giving "1 Jun 1846 - 30 Jun 1846".
    const std::int32_t blockY = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockY, 0), static_cast<std::uint32_t>(made.Text(u"Church")));
    Put32(made.auxiliary, HandMadeFtm::Field(blockY, 13), Word(0, 6, 30, 2));
    Put32(made.auxiliary, x + 48, static_cast<std::uint32_t>(blockY));
    // Block Z is 300 = (Y's 1) x 256 OR (X's 44).
    made.GrowTo(300);
    // With 1 from block Y and 44 from byte 57 of block 5, 1 × 256 + 44 = 300, the block whose
    // field 2 holds the family's further-fact list.
    Put16(made.auxiliary, 64 * static_cast<std::size_t>(blockY) + 56, 1);
    Put16(made.auxiliary, x + 57, 44);
    // Type 17 with subtype 6 reads as Separation 1855. Type 16 with subtype 9 yields no event in
    // the expected tree. Type 3073 reads as Engagement Abt. 1844.
    const std::int32_t familyFurther = made.FurtherFacts({
        {17, static_cast<std::uint32_t>(made.Facts({{Word(1855, 0, 0, 2), 0, 0, 6}}))},  // end kind 6: separation
        {16, static_cast<std::uint32_t>(made.Facts({{Word(1856, 0, 0, 2), 0, 0, 9}}))},  // begin kind 9: no such type
        {3073, static_cast<std::uint32_t>(made.Facts({{Word(1844, 0, 0, 1), 0, 0, 0}}))},  // engagement
    });
    Put32(made.auxiliary, HandMadeFtm::Field(300, 2), static_cast<std::uint32_t>(familyFurther));
    // Each block meant to read as a family, here and in the looping-chain test, gets 's' at byte
    // 59.
    made.auxiliary[x + 59] = std::byte{'s'};

    // A second family with begin and end kinds 2: marriage and divorce.
    const std::int32_t second = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(second, 6), Word(1900, 0, 0, 2));
    made.auxiliary[64 * static_cast<std::size_t>(second) + 56] = std::byte{0x22};
    made.auxiliary[64 * static_cast<std::size_t>(second) + 59] = std::byte{'s'};
    Put32(made.auxiliary, 64 * static_cast<std::size_t>(second) + 28, Word(1910, 0, 0, 2));
    // The appended block keeps the second family from being the stream's last block.
    made.NewBlock();  // the last block is never examined
    return made;
}

TEST(FtmReader, ReadsRecordsAndBlocksWrittenByHand)
{
    const HandMadeFtm made = HandMadeFamily();
    TGenDatabase db;
    TFTMReader reader(db);
    // The hand-made streams go straight to the reader, with no compound file around them.
    ASSERT_TRUE(reader.ReadStreams(made.Database()));
    // Only a block in the ranges the built-in types leave free defines a type.
    std::map<std::int32_t, std::string> userTypes;
    for (const TGenEventType* type : db.EventTypes)
        if (type->Name == "Organ Recital" || type->Name == "Not Mine" || type->Name == "Out Of Range")
            userTypes[type->ID] = type->Name;
    EXPECT_EQ(userTypes, (std::map<std::int32_t, std::string>{{2100, "Organ Recital"}}));
    // `CleanUp` runs before the consistency check and the description, as in the other tests that
    // describe a database.
    db.CleanUp();
    testing_support::expectConsistent(db);
    // The second family's block number lies past 70,000 and is not fixed, so its ID is taken from
    // its position in the list. F5 and I1 to I8 keep the block and record numbers.
    const std::int32_t secondFamily = db.Families.GetItem(1)->ID;
    EXPECT_EQ(fixtures::DescribeTree(db),
              (std::vector<std::string>{
                  "F5 1 + 3 children 4 5 6 7 8; Divorce 1860 @ ; Engagement Abt. 1844 @ ; Marriage Fact 1 Jun 1846 - 30 Jun 1846 "
                  "@ Church; Partners 1845 @ Arnstadt; Separation 1855 @ ",
                  "F" + std::to_string(secondFamily) + " - + - children; Divorce 1910 @ ; Marriage 1900 @ ",
                  "I1 Anna Maria Luisa /Z\xF0\x9D\x84\x9Ex/ Male; Birth Abt. 5 Mar 1850 @ London, England; Death 24 Dec 1900 - "
                  "31 Dec 1900 @ Leipzig (of old age); Fact 1 1870 @ Weimar; Fact 12 1890 - 1895 @ ; Fact 8 1880 @ "
                  "K\xC3\xB6then; Occupation  (Cantor); Organ Recital Abt. 1750 @ Dresden",
                  "I3 Maria /Bach/ Female", "I4 Child 4 /Bach/ Male", "I5 Child 5 /Bach/ Female", "I6 Child 6 /Bach/ Male",
                  "I7 Child 7 /Bach/ Female", "I8  /Bach/ Male"}));
    const TGenIndiv* johann = db.Individuals.FindByID(1);
    EXPECT_EQ(johann->Birth->GetTypeName(), "Birth");
    EXPECT_EQ(johann->Death->GetTypeName(), "Death");
    EXPECT_EQ(db.Families.FindByID(secondFamily)->Marriage->GetTypeName(), "Marriage");
    // Begin kind 4 makes a Partners event, which does not fill `Marriage`.
    EXPECT_EQ(db.Families.FindByID(5)->Marriage, nullptr);  // partners are not married
    // Places merge by name and are numbered in the order of the place list.
    std::vector<std::int32_t> ids;
    // Places shared by several events are one place each, so the IDs must run 1, 2, 3 with no
    // gaps.
    for (const TGenPlace* place : db.Places)
        ids.push_back(place->ID);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], static_cast<std::int32_t>(i + 1));
}

TEST(FtmReader, ReportsItsStepsAndProgress)
{
    std::vector<std::string> steps;
    TGenDatabase db;
    // `RecordSteps` records each step name and progress value, so the expected list fixes both the
    // order of steps and the maximum of 3.
    testing_support::RecordSteps(db, steps);
    TFTMReader reader(db);
    ASSERT_TRUE(reader.ReadStreams(HandMadeFamily().Database()));
    EXPECT_EQ(steps, (std::vector<std::string>{"Opening Database", "max 3", "0", "Examining File", "1",
                                               "Loading Individuals", "2", "Loading Families", "3"}));
}

TEST(FtmReader, FilesWithoutItsStreamsFailWithAMessage)
{
    const std::string text = "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n";
    // A compound file that does hold IND.DB, cut to its 512-byte header, must fail with a message
    // of its own rather than the not-an-FTM one.
    std::vector<std::byte> damaged = fixtures::WriteCompoundFile({{"IND.DB", std::vector<std::byte>(256)}}, 512);
    damaged.resize(512);  // the header alone
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::string message;
    };
    const Case cases[] = {
        {"a text file", {reinterpret_cast<const std::byte*>(text.data()), reinterpret_cast<const std::byte*>(text.data() + text.size())},
         kNotAnFtmDatabase},
        {"an empty file", {}, kNotAnFtmDatabase},
        {"a compound file without IND.DB", fixtures::WriteCompoundFile({{"AUX.DB", std::vector<std::byte>(640)}}, 512),
         kNotAnFtmDatabase},
        {"a damaged compound file", damaged, "Damaged compound file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        ScratchFolder folder;
        // Each case must fail, and its message must contain the expected text.
        EXPECT_FALSE(OpenBytes(db, folder, "file.ftw", c.bytes, GenReaderClass<TFTMReader>()));
        EXPECT_NE(db.LastError().find(c.message), std::string::npos) << db.LastError();
    }

    // Without AUX.DB the individuals are still read.
    HandMadeFtm made(1);
    made.Name(1, u"John\\Smith");
    TGenDatabase db;
    ScratchFolder folder;
    // The stream is named "ind.db" in lower case and the file ends in .fbk. The import is still
    // expected to succeed and read the one individual.
    ASSERT_TRUE(OpenBytes(db, folder, "file.fbk", fixtures::WriteCompoundFile({{"ind.db", made.individuals}}, 512),
                          GenReaderClass<TFTMReader>()))
        << db.LastError();
    EXPECT_EQ(db.Individuals.GetCount(), 1u);
}

TEST(FtmReader, ChainsThatLoopOrClaimHugeLengthsStayBounded)
{
    HandMadeFtm made(2);
    // 32 units: 19 stay in the record and 13 (26 bytes) go into a chain. That chain is the first
    // block allocated, block 1.
    made.Name(1, u"Name That Goes On And On\\Forever");  // a continuation chain
    // Only the low byte of the 32-bit field is read, which is enough for block 1.
    const std::int32_t continuation = static_cast<std::int32_t>(
        std::to_integer<int>(made.individuals[made.Individual(1) + 24]));
    Put32(made.auxiliary, HandMadeFtm::Field(continuation, 0), static_cast<std::uint32_t>(continuation));
    Put32(made.auxiliary, HandMadeFtm::Field(continuation, 1), 0x7FFFFFFF);
    // A further-fact list that is its own fact chain, and a family whose children chain loops.
    const std::int32_t list = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(list, 0), static_cast<std::uint32_t>(list));
    Put32(made.auxiliary, HandMadeFtm::Field(list, 1), 0x7FFFFFFF);
    // Its one entry: Occupation facts in the chain that begins at the list itself.
    Put32(made.auxiliary, 64 * static_cast<std::size_t>(list) + 10, 2066 | static_cast<std::uint32_t>(list) << 16);
    const std::int32_t blockE = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(blockE, 2), static_cast<std::uint32_t>(list));
    Put32(made.individuals, made.Individual(1) + 124, static_cast<std::uint32_t>(blockE));
    const std::int32_t family = made.NewBlock();
    const std::int32_t children = made.NewBlock();
    Put32(made.auxiliary, HandMadeFtm::Field(children, 0), static_cast<std::uint32_t>(children));
    Put32(made.auxiliary, HandMadeFtm::Field(children, 1), 0x7FFFFFFF);
    // Field 2, the first 4 bytes of the block's data, names individual 1 as a child.
    Put32(made.auxiliary, HandMadeFtm::Field(children, 2), 1);
    Put32(made.auxiliary, HandMadeFtm::Field(family, 13), static_cast<std::uint32_t>(children));
    made.auxiliary[64 * static_cast<std::size_t>(family) + 59] = std::byte{'s'};
    // As in the hand-made family, a trailing block keeps the family from being the last one.
    made.NewBlock();

    TGenDatabase db;
    TFTMReader reader(db);
    ASSERT_TRUE(reader.ReadStreams(made.Database()));
    ASSERT_EQ(db.Individuals.GetCount(), 1u);
    // The bound allows the 19 units from the record plus one pass over a single 50-byte block, at
    // up to 4 bytes of UTF-8 each.
    EXPECT_LE(db.Individuals.GetItem(0)->GetFullName().size(), 19u + 50u * 4);
    ASSERT_EQ(db.Families.GetCount(), 1u);
    EXPECT_LE(db.Families.GetItem(0)->Children.GetCount(), 13u);
}

// What a Family Tree Maker file keeps of a genealogy: a description for the types that take
// one (and the death's), a place for every other; no estimated or calculated dates.
void KeepWhatFamilyTreeMakerKeeps(TGenDatabase& db)
{
    // Built-in types are keyed by name, and an event whose type name is not among them gets -1.
    std::map<std::string, std::int32_t, std::less<>> builtin;
    for (const TFtmEventType& type : FtmBuiltinEventTypes())
        builtin.emplace(std::string(type.Name), type.ID);
    for (TGenEvent* event : db.Events) {
        const auto found = builtin.find(event->GetTypeName());
        const std::int32_t id = found == builtin.end() ? -1 : found->second;
        // A descriptive type keeps its description and loses its place. Every other type keeps its
        // place and loses its description, except Death, which keeps both.
        if (IsFtmDescriptiveType(id))
            event->Place = nullptr;
        else if (id != ftm_type::kDeath)
            event->Description.clear();
        // Estimated and calculated qualifiers are cleared from both parts of every date, so the
        // expected tree matches what the reader can return.
        for (TFlexDatePart* part : {&event->Date.Date1, &event->Date.Date2})
            if (part->Qualifier == TDateQualifier::Estimated || part->Qualifier == TDateQualifier::Calculated)
                part->Qualifier = TDateQualifier::None;
    }
}

TEST(FtmRoundTrip, ASyntheticTreeReadsBackAsItsGedcomImportInBothSectorSizes)
{
    TGenDatabase tree;
    fixtures::LoadSyntheticTree(tree, {200, 7});
    KeepWhatFamilyTreeMakerKeeps(tree);
    const auto expected = fixtures::DescribeTree(tree);
    // The same tree is written with 512- and 4096-byte sectors, and both must read back to the
    // trimmed tree's description.
    for (const std::size_t sectorSize : {512u, 4096u}) {
        SCOPED_TRACE(sectorSize);
        TGenDatabase db;
        ScratchFolder folder;
        ASSERT_TRUE(OpenBytes(db, folder, "tree.ftw", fixtures::WriteFtmBytes(tree, sectorSize), GenReaderClass<TFTMReader>()))
            << db.LastError();
        testing_support::expectConsistent(db);
        EXPECT_EQ(fixtures::DescribeTree(db), expected);
    }
}

TEST(FtmRoundTrip, StreamsBelowTheMiniStreamCutoffReadBack)
{
    TGenDatabase tree;
    fixtures::LoadSyntheticTree(tree, {3, 11});
    KeepWhatFamilyTreeMakerKeeps(tree);
    // The tree is small enough that every stream stays below 4,096 bytes, which the loop below
    // asserts before reading.
    const auto bytes = fixtures::WriteFtmBytes(tree);
    const CompoundFile file(bytes);
    for (const CompoundFileStream& stream : file.streams())
        EXPECT_LT(stream.size, 4096u) << stream.path;
    TGenDatabase db;
    TFTMReader reader(db);
    // `ReadBytes` takes the file's bytes directly, with no scratch file.
    ASSERT_TRUE(reader.ReadBytes(bytes));
    db.CleanUp();
    EXPECT_EQ(fixtures::DescribeTree(db), fixtures::DescribeTree(tree));
}

// A stream whose size in the directory was damaged to a smaller value: what its sectors hold past
// the size is read all the same, and a warning says so.
TEST(FtmReader, StreamSizesDamagedToSmallerValuesAreReadOnAndWarnedOf)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 13});
    const std::vector<std::byte> good = fixtures::WriteFtmBytes(whole);
    ScratchFolder folder;
    const std::string fileName = folder / "whole.ftw";
    fixtures::WriteFileBytes(fileName, good);
    const testing_support::Imported wholeImport(fileName, GenReaderClass<TFTMReader>());
    ASSERT_TRUE(wholeImport.ok);
    ASSERT_TRUE(wholeImport.warnings().empty()) << testing_support::WarningLines(wholeImport);
    // 4096 × 64 / 2 = 131,072 bytes: 2,048 blocks, which the warning gives as 2,047 because block
    // 0 is not counted.
    const std::size_t auxBlocks = 4096;  // below the blocks the tree fills: halved further below
    // 501 × 128 / 2 = 32,064 bytes hold 250 whole records, which the warning gives as 249 without
    // record 0. A size of 0 reads as 0, not -1. 1,000 bytes hold 15 whole blocks, given as 14.
    for (const auto& [stream, size, warning] :
         {std::tuple{u"IND.DB", std::uint32_t{501 * 128 / 2},
                     std::string("The directory entry of IND.DB declares 249 records, but the file holds 500; all were read")},
          std::tuple{u"AUX.DB", std::uint32_t{auxBlocks * 64 / 2},
                     std::string("The directory entry of AUX.DB declares 2,047 blocks, but the file holds ")},
          // Sizes below the mini-stream cutoff, which the stream's own sectors tell apart.
          std::tuple{u"IND.DB", std::uint32_t{0},
                     std::string("The directory entry of IND.DB declares 0 records, but the file holds 500; all were read")},
          std::tuple{u"AUX.DB", std::uint32_t{0},
                     std::string("The directory entry of AUX.DB declares 0 blocks, but the file holds ")},
          std::tuple{u"AUX.DB", std::uint32_t{1000},
                     std::string("The directory entry of AUX.DB declares 14 blocks, but the file holds ")}}) {
        SCOPED_TRACE(std::string(warning));
        std::vector<std::byte> bytes = good;
        fixtures::SetCompoundStreamSize(bytes, stream, size);
        const std::string damaged = folder / "damaged.ftw";
        fixtures::WriteFileBytes(damaged, bytes);
        const testing_support::Imported imported(damaged, GenReaderClass<TFTMReader>());
        ASSERT_TRUE(imported.ok) << imported.database.LastError();
        // Each damaged size must give exactly one warning and the very tree the undamaged file
        // gives.
        ASSERT_EQ(imported.warnings().size(), 1u) << testing_support::WarningLines(imported);
        EXPECT_TRUE(imported.warnings().front().starts_with(warning)) << imported.warnings().front();
        EXPECT_EQ(fixtures::DescribeTree(imported.database), fixtures::DescribeTree(wholeImport.database));
    }
}

TEST(FtmReader, BrokenChainsAndCutFilesSayWhatTheyLost)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 13});
    const std::vector<std::byte> good = fixtures::WriteFtmBytes(whole);
    // Keeps `kept` sectors of the stream's chain and makes the last kept one point at `entry`.
    const auto chainBroken = [&](std::u16string_view stream, std::size_t kept, std::uint32_t entry) {
        std::vector<std::byte> bytes = good;
        fixtures::BreakCompoundChain(bytes, stream, kept, entry);
        return bytes;
    };
    // 500 people in 501 records of 128 bytes: 126 sectors of 512 bytes, 4 records each.
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::string warning;  // the first warning, whole; empty to check only the rule
    };
    // Records begin four to a 512-byte sector: 64 kept sectors hold 256 records, or 255 people
    // without record 0; 10 hold 39, and 100 hold 399. 0x00FFFFFF names a sector past the file's
    // end.
    const Case cases[] = {
        {"the people's chain at a free sector", chainBroken(u"IND.DB", 64, fixtures::kFreeSector),
         "IND.DB ends early: 255 of 500 records read (its sector chain ends at a free sector after 64 of 126 sectors)"},
        {"the people's chain ended early", chainBroken(u"IND.DB", 10, fixtures::kEndOfChain),
         "IND.DB ends early: 39 of 500 records read (its sector chain ends after 10 of 126 sectors)"},
        {"the people's chain leaving the file", chainBroken(u"IND.DB", 100, 0x00FFFFFF),
         "IND.DB ends early: 399 of 500 records read (its sector chain leaves the file after 100 of 126 sectors)"},
        {"the auxiliary chain at a free sector", chainBroken(u"AUX.DB", 3, fixtures::kFreeSector), ""},
        {"the auxiliary stream's name damaged",
         [&] {
             std::vector<std::byte> bytes = good;
             fixtures::RenameCompoundStream(bytes, u"AUX.DB", u'F');
             return bytes;
         }(),
         "AUX.DB cannot be read: the file's families, its own fact types and the facts and texts kept there were not "
         "imported"},
        {"the file cut to three quarters", fixtures::CutBytes(good, 0.75), ""},
        {"the file cut in half", fixtures::CutBytes(good, 0.5), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string fileName = folder / "damaged.ftw";
        fixtures::WriteFileBytes(fileName, c.bytes);
        const testing_support::Imported imported(fileName, GenReaderClass<TFTMReader>());
        // Every case, whether it opens or not, must report what it lost.
        testing_support::ExpectNoSilentLoss(imported, whole);
        // A failed open has no database to check further.
        if (!imported.ok)
            continue;
        ASSERT_FALSE(imported.warnings().empty());
        if (!c.warning.empty()) {
            EXPECT_EQ(imported.warnings().front(), c.warning);
        }
        // Damage to IND.DB must cost people.
        if (c.warning.starts_with("IND.DB")) {
            EXPECT_LT(imported.database.Individuals.GetCount(), whole.Individuals.GetCount());
        }
    }
}

}  // namespace
}  // namespace orvane::genealogy
