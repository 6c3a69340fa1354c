/*
 * Tests the PAF 5 support: date decoding, conversion of event sentences, TPaf5Database finding
 * records through each group's page map and reading texts, and TPAFReader importing into
 * TGenDatabase. Most files are built byte by byte with HandMadePaf: a header, a page map at
 * 12'288, per-type page counts at 4096, and 8192-byte pages, with texts appended at the end. Other
 * files come from the fixture writer's output for a synthetic tree, then cut, have their counts
 * altered, or are spread over several groups. The import tests check records, IDs, warnings, error
 * messages and reported steps.
 */
#include "genealogy/paf/paf5_database.h"
#include "genealogy/paf/paf_fields.h"
#include "genealogy/paf/paf_reader.h"

#include "../binary_import_support.h"
#include "../gen_consistency.h"
#include "fixtures/genealogy/paf/paf_writer.h"
#include "fixtures/genealogy/damaged_files.h"
#include "fixtures/genealogy/dbf_writer.h"
#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/import_warnings.h"
#include "places/mapped_file.h"
#include "engine/core/base/byte_io.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using testing_support::OpenBytes;
using testing_support::ScratchFolder;

// A PAF file written by hand from the format's tables, independently of the fixture writer:
// one group whose page j (from 1) holds records of the type pageTypes[j - 1], and text records
// appended after the pages. Offsets are the tables' own numbers.
class HandMadePaf {
public:
    // One 8192-byte area is added for each page, plus one for the map. For example, {2, 3, 2}
    // gives 12'288 + 8192 * 4 = 45'056 bytes, and page p starts at 12'288 + 8192 * p.
    explicit HandMadePaf(std::vector<std::uint8_t> pageTypes)
        : bytes(12'288 + 8192 * (pageTypes.size() + 1)), pageTypes_(std::move(pageTypes))
    {
        Put32(18, 1);                  // one group
        bytes[12'288] = std::byte{11};  // group 0's page map
        for (std::size_t page = 1; page <= pageTypes_.size(); ++page) {
            const std::uint8_t type = pageTypes_[page - 1];
            // The map's byte at index page names that page's record type.
            bytes[12'288 + page] = std::byte{type};
            // The counts are two bytes per type, from type 1. For {2, 3, 2}, 4098 ends at 2 and
            // 4100 at 1.
            const std::size_t count = 4096 + 2 * (type - 1u);  // group 0's page count of the type
            Put16(count, static_cast<std::uint16_t>(Get16(count) + 1));
        }
    }

    void Put16(std::size_t at, std::uint16_t value) { testing_support::Put16(bytes, at, value); }
    std::uint16_t Get16(std::size_t at) const { return engine::readLittleEndian<std::uint16_t>(bytes.data() + at); }
    // The signed value is written as its two's-complement bit pattern.
    void Put32(std::size_t at, std::int32_t value) { testing_support::Put32(bytes, at, static_cast<std::uint32_t>(value)); }
    void Put(std::size_t at, std::initializer_list<int> values)
    {
        // Each value is cast to one byte, so 'M' or 0x57 can be written directly.
        for (const int value : values)
            bytes[at++] = static_cast<std::byte>(value);
    }

    // Record n of a type: slot (n - 1) mod perPage of the ((n - 1) div perPage)-th page of it.
    std::size_t RecordAt(std::uint8_t type, std::size_t size, int perPage, int n) const
    {
        // wanted is the index among that type's pages. For example, individual 38 with 37 per page
        // gives wanted = 1, which is slot 0 of the second individual page.
        int wanted = (n - 1) / perPage;
        // Because of &&, wanted counts down only on pages of the wanted type.
        for (std::size_t page = 1; page <= pageTypes_.size(); ++page)
            if (pageTypes_[page - 1] == type && wanted-- == 0)
                return 12'288 + 8192 * page + size * static_cast<std::size_t>((n - 1) % perPage);
        // This is thrown when the type has fewer pages than n needs.
        throw std::logic_error("no such page");
    }
    // Each page's slots fit in 8192 bytes: 37 * 221 = 8177, 77 * 106 = 8162, 178 * 46 = 8188, 138
    // * 59 = 8142, 57 * 143 = 8151.
    std::size_t Individual(int n) const { return RecordAt(2, 221, 37, n); }
    std::size_t Family(int n) const { return RecordAt(3, 106, 77, n); }
    std::size_t ChildLink(int n) const { return RecordAt(5, 46, 178, n); }
    std::size_t Event(int n) const { return RecordAt(12, 59, 138, n); }
    std::size_t EventType(int n) const { return RecordAt(13, 143, 57, n); }

    // A short text record: 269 bytes, the text from byte 13; a long one: 271, from byte 15.
    std::int32_t ShortText(std::string_view text) { return Text(269, 13, text); }
    std::int32_t LongText(std::string_view text) { return Text(271, 15, text); }

    // The bytes are public so tests can patch or cut them after building.
    std::vector<std::byte> bytes;

private:
    // Appends a zeroed record at the current end and copies the text into it. A shorter text is
    // therefore followed by zeros, and the return value is the file position that records store.
    std::int32_t Text(std::size_t size, std::size_t at, std::string_view text)
    {
        const auto position = static_cast<std::int32_t>(bytes.size());
        bytes.resize(bytes.size() + size);
        for (std::size_t i = 0; i < text.size(); ++i)
            bytes[static_cast<std::size_t>(position) + at + i] = static_cast<std::byte>(text[i]);
        return position;
    }

    // Page types in page order, starting from page 1.
    std::vector<std::uint8_t> pageTypes_;
};

// Day numbers of dates the tests use.
constexpr std::int32_t k1Jan1850 = 2'396'759;  // 0x249257
// This is 365 days after k1Jan1850.
constexpr std::int32_t k1Jan1851 = 2'397'124;

// Bytes not given stay zero.
std::array<std::byte, 12> DateBytes(std::initializer_list<int> values)
{
    std::array<std::byte, 12> date{};
    std::size_t at = 0;
    for (const int value : values)
        date[at++] = static_cast<std::byte>(value);
    return date;
}

// d0, d1, then e0..e4 of a day number with its flags.
std::array<std::byte, 12> DayNumberDate(int d0, int d1, int flags, std::int32_t day, std::int32_t secondDay = 0)
{
    // The second day goes into bytes 9 to 11. For k1Jan1850, bytes 4 to 6 become 0x57, 0x92, 0x24,
    // the same bytes the hand-made individual uses.
    return DateBytes({d0, d1, 0, flags, day & 0xFF, (day >> 8) & 0xFF, (day >> 16) & 0xFF, 0, 0, secondDay & 0xFF,
                      (secondDay >> 8) & 0xFF, (secondDay >> 16) & 0xFF});
}

TEST(PafDate, DecodesFormsKindsFlagsAndQualifiers)
{
    // The date-text cases store these positions little-endian in bytes 2 and 3: 0xE8,0x03 = 1000,
    // 0xD0,0x07 = 2000, 0xB8,0x0B = 3000.
    const std::map<std::int64_t, std::string> texts = {{1000, "5 MAR 1851"}, {2000, "ABT 1700"}, {3000, "1 JAN 1700 (text)"}};
    // map::at throws for any other position, so a decode that asked for the wrong text would fail.
    const TPafShortTextSource source = [&](std::int64_t position) { return texts.at(position); };
    struct Case {
        const char* what;
        std::array<std::byte, 12> bytes;
        const char* text;
        TDateRangeKind range = TDateRangeKind::Single;
    };
    // Going by the labels, d0's low nibble is the form and its high nibble the kind, d1 is the
    // qualifier, and byte 3 holds flags such as 0x20 (no day), 0x60 (no day or month), 0x80 (no
    // year) and 0x10 (calculated).
    const Case cases[] = {
        {"all zeros", {}, ""},
        {"form 1 is no date", DayNumberDate(0x11, 1, 0, k1Jan1850), ""},
        {"a day number", DayNumberDate(0x12, 0, 0, k1Jan1850), "1 Jan 1850"},
        {"no day", DayNumberDate(0x12, 0, 0x20, k1Jan1850), "Jan 1850"},
        {"no day, no month", DayNumberDate(0x12, 0, 0x60, k1Jan1850), "1850"},
        {"no year", DayNumberDate(0x12, 0, 0x80, k1Jan1850), "1 Jan ????"},
        {"flagged calculated", DayNumberDate(0x12, 0, 0x10, k1Jan1850), "Calc. 1 Jan 1850"},
        {"qualifier 1 about", DayNumberDate(0x12, 1, 0, k1Jan1850), "Abt. 1 Jan 1850"},
        {"qualifier 2 after", DayNumberDate(0x12, 2, 0, k1Jan1850), "Aft. 1 Jan 1850"},
        {"qualifier 3 before", DayNumberDate(0x12, 3, 0, k1Jan1850), "Bef. 1 Jan 1850"},
        {"qualifier 4 estimated", DayNumberDate(0x12, 4, 0, k1Jan1850), "Est. 1 Jan 1850"},
        {"qualifier 5 calculated", DayNumberDate(0x12, 5, 0, k1Jan1850), "Calc. 1 Jan 1850"},
        {"other qualifiers keep the date's own", DayNumberDate(0x12, 9, 0x10, k1Jan1850), "Calc. 1 Jan 1850"},
        {"form 3 joins by or, the qualifier on both", DayNumberDate(0x53, 1, 0, k1Jan1850, k1Jan1851),
         "Abt. 1 Jan 1850 or Abt. 1 Jan 1851", TDateRangeKind::Or},
        {"form 4 joins by to, in order", DayNumberDate(0x54, 0, 0, k1Jan1851, k1Jan1850), "1 Jan 1850 - 1 Jan 1851",
         TDateRangeKind::To},
        {"form 5 joins by through", DayNumberDate(0x55, 0, 0, k1Jan1850, k1Jan1851), "1 Jan 1850 - 1 Jan 1851",
         TDateRangeKind::Through},
        {"form 9 joins by through", DayNumberDate(0x59, 0, 0, k1Jan1850, k1Jan1851), "1 Jan 1850 - 1 Jan 1851",
         TDateRangeKind::Through},
        {"a second date of no kind", DayNumberDate(0x13, 0, 0, k1Jan1850, k1Jan1851), "1 Jan 1850"},
        {"kind 3 is no date", DayNumberDate(0x32, 0, 0, k1Jan1850), ""},
        {"a date text", DateBytes({0x22, 0, 0xE8, 0x03, 0, 0}), "5 Mar 1851"},
        {"a date text with its own qualifier", DateBytes({0x22, 0, 0xD0, 0x07, 0, 0}), "Abt. 1700"},
        {"a date text under another qualifier", DateBytes({0x22, 3, 0xD0, 0x07, 0, 0}), "Bef. 1700"},
        {"a date text read in part", DateBytes({0x22, 0, 0xB8, 0x0B, 0, 0}), "1 Jan 1700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TFlexDate date = DecodePAFDate(c.bytes, source);
        EXPECT_EQ(FlexDateToStr(date, false, false), c.text);
        // Cases that give no range keep the default Single.
        EXPECT_EQ(date.Range, c.range);
    }
}

TEST(PafSentence, BecomesATemplateWithNothingButTheOuterBlanksCleaned)
{
    // %1, %2, %7 and %9 become [Name]. %3, %4, %5 and %8 vanish, while their neighbouring blanks
    // stay. A % with no such digit after it is left as written.
    const std::pair<const char*, const char*> cases[] = {
        {"%1 was born %3 %4.", "[Name] was born  ."},
        {"  %2 and %9 married %7 %8 ", "[Name] and [Name] married [Name]"},
        {"%1 worked as %6%5", "[Name] worked as [Desc]"},
        {"100% of %1's estate", "100% of [Name]'s estate"},
        {"%0 and %", "%0 and %"},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(ConvertPAFSentence(file), expected) << file;
}

TEST(PafDatabase, LocatesRecordsThroughTheGroupsPageLists)
{
    // Pages 1 and 3 hold individuals and page 2 holds families, so individuals must skip a page of
    // another type.
    HandMadePaf made({2, 3, 2});
    const TPaf5Database file(made.bytes);
    EXPECT_EQ(file.LoadedGroupCount(), 1);
    // Record 38 is the first of the second page of individuals, which is page 3.
    EXPECT_EQ(file.RecordAddress(38, paf::kIndividual), 12'288u + 3 * 8192);
    // Record 37 is the last slot of page 1.
    EXPECT_EQ(file.RecordAddress(37, paf::kIndividual), 12'288u + 1 * 8192 + 36 * 221);
    EXPECT_EQ(file.RecordAddress(1, paf::kFamily), 12'288u + 2 * 8192);
    // Two pages of 37 hold records 1 to 74. Zero, a negative number, 75 and a huge number all give
    // address 0.
    for (const std::int64_t beyond : {0, -1, 75, 1'000'000})
        EXPECT_EQ(file.RecordAddress(beyond, paf::kIndividual), 0u) << beyond;
    // No page has events.
    EXPECT_EQ(file.RecordAddress(1, paf::kEvent), 0u);
    ASSERT_EQ(file.LocatableRecords(paf::kIndividual).size(), 1u);
    // Both individual pages lie in the one group, so they form a single range ending at 74.
    EXPECT_EQ(file.LocatableRecords(paf::kIndividual)[0].Last, 74);

    // A record that cannot be located reads as zeros.
    const auto zeros = file.ReadIndividual(75);
    EXPECT_EQ(zeros.size(), 221u);
    EXPECT_TRUE(std::ranges::all_of(zeros, [](std::byte b) { return b == std::byte{0}; }));

    // The count table may claim more pages than the map gives the type: an index past the
    // map's pages of the type finds nothing, rather than a page of the next type's list.
    made.Put16(4096 + 2, 5);
    const TPaf5Database claimsMore(made.bytes);
    EXPECT_EQ(claimsMore.RecordAddress(75, paf::kIndividual), 0u);
    EXPECT_EQ(claimsMore.LocatableRecords(paf::kIndividual)[0].Last, 74);

    made.Put16(4096 + 2, 0xFFFF);  // a negative count counts 0
    // A count read as negative leaves even record 1 unlocated.
    EXPECT_EQ(TPaf5Database(made.bytes).RecordAddress(1, paf::kIndividual), 0u);

    // The count is restored, so only the group count differs in the next check.
    made.Put16(4096 + 2, 2);
    made.Put32(18, 0x7FFFFFFF);  // groups beyond the file are not loaded
    EXPECT_EQ(TPaf5Database(made.bytes).LoadedGroupCount(), 1);
    made.bytes[12'288] = std::byte{10};  // a map that does not begin with 11
    const TPaf5Database noGroup(made.bytes);
    // With no group loaded, nothing is located.
    EXPECT_EQ(noGroup.LoadedGroupCount(), 0);
    EXPECT_EQ(noGroup.RecordAddress(1, paf::kIndividual), 0u);
}

TEST(PafDatabase, ReadsTextsAndStopsAtTheEndOfTheFile)
{
    // There are no pages, so the texts follow the map's area directly.
    HandMadePaf made({});
    const std::int32_t shortText = made.ShortText("Z\xFCrich");  // windows-1252
    // A long text holds UTF-8 and is read back unchanged.
    const std::int32_t longText = made.LongText("\xC3\x86r\xC3\xB8 Fran\xC3\xA7on");
    // 0xFF is not valid UTF-8; it is read as U+FFFD, whose UTF-8 bytes are EF BF BD.
    const std::int32_t badLong = made.LongText("a\xFF" "b");
    const std::int32_t fullShort = made.ShortText(std::string(256, 'x'));  // no room for a zero
    const TPaf5Database file(made.bytes);
    // The windows-1252 ü comes back as its UTF-8 bytes.
    EXPECT_EQ(file.ReadShortText(shortText), "Z\xC3\xBCrich");
    EXPECT_EQ(file.ReadLongText(longText), "\xC3\x86r\xC3\xB8 Fran\xC3\xA7on");
    EXPECT_EQ(file.ReadLongText(badLong), "a\xEF\xBF\xBD" "b");
    // 269 - 13 leaves exactly 256 bytes, and all of them are read.
    EXPECT_EQ(file.ReadShortText(fullShort), std::string(256, 'x'));
    // Position 0 and negative positions read as empty rather than failing.
    EXPECT_EQ(file.ReadShortText(0), "");
    EXPECT_EQ(file.ReadLongText(-7), "");
    const auto end = static_cast<std::int64_t>(made.bytes.size());
    // end - 268 leaves one byte less than a 269-byte record. Each of these positions must throw
    // EPaf5Error with the position in its message.
    for (const std::int64_t position : {end - 268, end + 5, std::int64_t{0x7FFFFFFF}}) {
        try {
            (void)file.ReadShortText(position);
            // This line is reached only if nothing was thrown.
            ADD_FAILURE() << "read past the end at " << position;
        } catch (const EPaf5Error& error) {
            EXPECT_NE(std::string(error.what()).find(std::to_string(position)), std::string::npos) << error.what();
        }
    }
}

// One individual written by hand: John Smith, born 1 January 1850 (day number 2,396,759 =
// 0x249257, d0 = 0x12) in London, christened about 5 March 1851 (a date text), male.
TEST(PafReader, ReadsAnIndividualWrittenByHand)
{
    HandMadePaf made({2});
    // Header offset 22 holds the individual count.
    made.Put32(22, 1);
    const std::size_t record = made.Individual(1);
    // The name is a long-text position. Slashes mark the surname, and the rest gives the given
    // names.
    made.Put32(record + 0, made.LongText("John Henry /Smith/"));
    // This is the birth date, k1Jan1850 in day-number form.
    made.Put(record + 64, {0x12, 0, 0, 0, 0x57, 0x92, 0x24});
    // The birth place's text position sits 12 bytes after its date.
    made.Put32(record + 76, made.ShortText("London, England"));
    // A date text with qualifier 1. Its bytes 2 to 5 at record + 90 hold the text's position, so
    // "5 MAR 1851" prints as "Abt. 5 Mar 1851".
    made.Put(record + 88, {0x22, 1});
    made.Put32(record + 90, made.ShortText("5 MAR 1851"));
    made.Put(record + 202, {'M'});

    TGenDatabase db;
    ScratchFolder folder;
    ASSERT_TRUE(OpenBytes(db, folder, "hand.paf", made.bytes, GenReaderClass<TPAFReader>())) << db.LastError();
    testing_support::expectConsistent(db);
    ASSERT_EQ(db.Individuals.GetCount(), 1u);
    const TGenIndiv* john = db.Individuals.GetItem(0);
    EXPECT_EQ(john->ID, 1);
    EXPECT_EQ(john->GetGivenNames(), "John Henry");
    EXPECT_EQ(john->GetSurnameText(), "Smith");
    EXPECT_EQ(john->Sex, TGenSex::Male);
    ASSERT_NE(john->Birth, nullptr);
    EXPECT_EQ(john->Birth->GetTypeName(), "Birth");
    EXPECT_EQ(FlexDateToStr(john->Birth->Date, false, false), "1 Jan 1850");
    EXPECT_EQ(john->Birth->Place->GetFullName(), "London, England");
    // Birth is the first of the two events, and the christening comes second.
    ASSERT_EQ(john->Events.GetCount(), 2u);
    EXPECT_EQ(john->Events.GetItem(1)->GetTypeName(), "Christening");
    EXPECT_EQ(FlexDateToStr(john->Events.GetItem(1)->Date, false, false), "Abt. 5 Mar 1851");
}

// A file with two event types, five individuals, two families, three child links and five
// events, some deleted, some pointing at records that do not exist.
HandMadePaf SmallFile()
{
    // One page each of event types, individuals, families, child links and events.
    HandMadePaf made({13, 2, 3, 5, 12});
    // The counts go at 250 (event types), 22 (individuals), 130 (families), 230 (child links) and
    // 290 (events), matching the records written below.
    made.Put32(250, 2);
    made.Put32(22, 5);
    made.Put32(130, 2);
    made.Put32(230, 3);
    made.Put32(290, 5);
    // In an event-type record, the name is at 0, the sentence at 16 and the deleted mark at 84.
    const auto eventType = [&](int n, const char* name, const char* sentence, char deleted) {
        made.Put32(made.EventType(n) + 0, made.ShortText(name));
        made.Put32(made.EventType(n) + 16, made.ShortText(sentence));
        made.Put(made.EventType(n) + 84, {deleted});
    };
    eventType(1, "Graduation", "%1 graduated from %6 %3", 0);
    eventType(2, "Deleted Type", "%1", 'D');
    // 7305 = 20 * 365 + 5 leap days, so the date lands on 1 January 1870. The 0x60 flags leave
    // only "1870".
    const std::array<std::byte, 12> in1870 = DayNumberDate(0x12, 0, 0x60, k1Jan1850 + 7305);  // 1 January 1870
    const auto individual = [&](int n, const char* name, char sex) {
        made.Put32(made.Individual(n) + 0, made.LongText(name));
        made.Put(made.Individual(n) + 202, {sex});
    };
    individual(1, "John /Smith/", 'M');
    // Sex 'd' marks the record deleted, so individual 2 is not imported.
    individual(2, "Gone /Away/", 'd');
    // Individual 3 is all zeros: an empty record.
    individual(4, "Mary /Jones/", 'f');
    individual(5, "Anne /Smith/", 'x');
    // In a family record, the husband is at 4, the wife at 8, the marriage date at 52 and the
    // deleted mark at 97.
    const auto family = [&](int n, int husband, int wife, char deleted) {
        made.Put32(made.Family(n) + 4, husband);
        made.Put32(made.Family(n) + 8, wife);
        std::ranges::copy(in1870, made.bytes.begin() + static_cast<std::ptrdiff_t>(made.Family(n) + 52));
        made.Put(made.Family(n) + 97, {deleted});
    };
    family(1, 1, 4, 0);
    family(2, 1, 2, 'd');
    // In a child link, the family is at 0, the child at 12 and the deleted mark at 37.
    const auto childLink = [&](int n, int familyNo, int child, char deleted) {
        made.Put32(made.ChildLink(n) + 0, familyNo);
        made.Put32(made.ChildLink(n) + 12, child);
        made.Put(made.ChildLink(n) + 37, {deleted});
    };
    childLink(1, 1, 5, 0);
    childLink(2, 1, 3, 0);  // an individual that is not there
    childLink(3, 1, 4, 'D');
    // In an event record, the owner is at 8, the description's text position at 12, the type at
    // 16, the date at 20 and the flag at 44.
    const auto event = [&](int n, int owner, int type, char flag, const char* description) {
        made.Put32(made.Event(n) + 8, owner);
        made.Put32(made.Event(n) + 12, made.ShortText(description));
        made.Put32(made.Event(n) + 16, type);
        std::ranges::copy(in1870, made.bytes.begin() + static_cast<std::ptrdiff_t>(made.Event(n) + 20));
        made.Put(made.Event(n) + 44, {flag});
    };
    event(1, 1, 1, 0, "Harvard");
    // Flag 'M' makes the owner a family, as the expected "F1" shows.
    event(2, 1, 3, 'M', "in the family");  // type 3 is the first built-in type: Birth
    event(3, 1, 1, 'D', "deleted");
    // Owner 99 does not exist, so the event is kept with no owner. Type 77 does not exist either,
    // so that event keeps its owner with an empty type name.
    event(4, 99, 1, 0, "nobody's");
    event(5, 4, 77, 0, "of no type");
    return made;
}

TEST(PafReader, KeepsRecordNumbersAndSkipsDeletedAndEmptyRecords)
{
    TGenDatabase db;
    ScratchFolder folder;
    ASSERT_TRUE(OpenBytes(db, folder, "small.paf", SmallFile().bytes, GenReaderClass<TPAFReader>())) << db.LastError();
    testing_support::expectConsistent(db);

    std::vector<std::string> people;
    for (const TGenIndiv* indiv : db.Individuals)
        people.push_back(std::to_string(indiv->ID) + " " + indiv->GetFullName() + " " + std::string(SexName(indiv->Sex)));
    // Individual 2 is deleted and individual 3 is empty, so neither appears.
    EXPECT_EQ(people, (std::vector<std::string>{"1 John Smith Male", "4 Mary Jones Female", "5 Anne Smith Unknown"}));
    // A record in use is never all zeros: the empty one is counted.
    EXPECT_EQ(db.ImportWarnings(), std::vector<std::string>{"The PAF file: 1 of 5 individual records holds nothing but "
                                                            "zeros (a damaged region) and was not read"});

    ASSERT_EQ(db.Families.GetCount(), 1u);
    const TGenFamily* family = db.Families.GetItem(0);
    EXPECT_EQ(family->ID, 1);
    EXPECT_EQ(family->Husband->ID, 1);
    EXPECT_EQ(family->Wife->ID, 4);
    ASSERT_EQ(family->Children.GetCount(), 1u);
    EXPECT_EQ(family->Children.GetItem(0)->ID, 5);
    ASSERT_NE(family->Marriage, nullptr);
    // The marriage comes from the family's date at 52.
    EXPECT_EQ(FlexDateToStr(family->Marriage->Date, false, false), "1870");

    std::map<std::int32_t, std::string> types;
    for (const TGenEventType* type : db.EventTypes)
        types[type->ID] = type->Name;
    // Unused types are cleaned up after the import; the built-in ones are numbered after the
    // header's count of 2.
    EXPECT_EQ(types, (std::map<std::int32_t, std::string>{{1, "Graduation"}, {3, "Birth"}, {7, "Marriage"}}));
    // %6 becomes [Desc], and %3 vanishes along with the trailing blank.
    EXPECT_EQ(db.EventTypes.FindByID(1)->Sentence, "[Name] graduated from [Desc]");

    std::vector<std::string> events;
    for (const TGenEvent* event : db.Events) {
        const TGenIDItem* owner = event->Owner;
        events.push_back(event->GetTypeName() + "|" + event->Description + "|" +
                         (owner == nullptr ? "none" : (event->OwnerFamily() ? "F" : "I") + std::to_string(owner->ID)));
    }
    // The family's marriage comes first, then the remaining events in record order. Event 3 is
    // missing because it is deleted.
    EXPECT_EQ(events, (std::vector<std::string>{"Marriage||F1", "Graduation|Harvard|I1", "Birth|in the family|F1",
                                                "Graduation|nobody's|none", "|of no type|I4"}));
    // A family's event of the built-in Birth type is no one's birth, and not its marriage.
    EXPECT_EQ(family->Marriage->GetTypeName(), "Marriage");
}

TEST(PafReader, SharesPlacesByTextPositionAndLooksUpTemplesOnlyForLdsEvents)
{
    HandMadePaf made({2});
    made.Put32(22, 2);
    // Both individuals use this one text position, so they share one place whose ID is the
    // position.
    const std::int32_t london = made.ShortText("London");
    const std::int32_t slake = made.ShortText("slake");
    const std::array<std::byte, 12> dated = DayNumberDate(0x12, 0, 0x60, k1Jan1850);
    const auto event = [&](int n, std::size_t dateAt, std::size_t placeAt, std::int32_t place) {
        std::ranges::copy(dated, made.bytes.begin() + static_cast<std::ptrdiff_t>(made.Individual(n) + dateAt));
        made.Put32(made.Individual(n) + placeAt, place);
    };
    for (int n = 1; n <= 2; ++n)
        made.Put32(made.Individual(n), made.LongText("Person " + std::to_string(n)));
    event(1, 64, 76, london);     // birth
    event(2, 112, 124, london);   // death
    // Offset 160 is the LDS baptism's date. Its text "slake" names a temple.
    event(1, 160, 172, slake);    // LDS baptism: a temple
    // This is a separate "slake" text on a burial, so it stays a plain place name.
    event(2, 136, 148, made.ShortText("slake"));  // burial: an ordinary place
    // 100 is the christening place, 12 after its date at 88, which is left zero.
    made.Put32(made.Individual(2) + 100, london);  // a christening place without a date: no event

    TGenDatabase db;
    ScratchFolder folder;
    ASSERT_TRUE(OpenBytes(db, folder, "places.paf", made.bytes, GenReaderClass<TPAFReader>())) << db.LastError();
    const TGenIndiv* first = db.Individuals.FindByID(1);
    const TGenIndiv* second = db.Individuals.FindByID(2);
    EXPECT_EQ(first->Birth->Place, second->Death->Place);
    EXPECT_EQ(first->Birth->Place->ID, london);
    // The birth plus the LDS baptism; the christening place alone made no event.
    ASSERT_EQ(first->Events.GetCount(), 2u);
    EXPECT_EQ(first->Events.GetItem(1)->GetTypeName(), "LDS Baptism");
    EXPECT_EQ(first->Events.GetItem(1)->Place->GetFullName(), "Salt Lake Temple");
    EXPECT_TRUE(first->Events.GetItem(1)->Place->IsGeocoded());
    ASSERT_EQ(second->Events.GetCount(), 2u);
    EXPECT_EQ(second->Events.GetItem(1)->GetTypeName(), "Burial");
    EXPECT_EQ(second->Events.GetItem(1)->Place->GetFullName(), "slake");
}

TEST(PafReader, ReportsItsStepsAndProgress)
{
    std::vector<std::string> steps;
    TGenDatabase db;
    // Every step name and progress value the database reports is recorded as text.
    testing_support::RecordSteps(db, steps);
    TPAFReader reader(db);
    ASSERT_TRUE(reader.ReadBytes(SmallFile().bytes));
    // The maximum is 5 for the five loading steps, and each step is followed by its progress
    // number.
    EXPECT_EQ(steps, (std::vector<std::string>{"Opening Database", "max 5", "0", "Loading Event Types", "1",
                                               "Loading Individuals", "2", "Loading Families", "3", "Loading Children",
                                               "4", "Loading Events", "5"}));
}

TEST(PafReader, DamagedFilesFailWithAMessage)
{
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        std::string message;
    };
    const std::string text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 TRLR\n";
    HandMadePaf pageBeyondTheEnd({2});
    pageBeyondTheEnd.Put32(22, 40);
    pageBeyondTheEnd.bytes[12'288 + 2] = std::byte{2};  // a second page of individuals, which the file does not hold
    // The count of individual pages is set to 2, to match the map.
    pageBeyondTheEnd.Put16(4096 + 2, 2);
    pageBeyondTheEnd.Put32(pageBeyondTheEnd.Individual(1), 1);
    pageBeyondTheEnd.bytes[pageBeyondTheEnd.Individual(1) + 202] = std::byte{'M'};
    // Page 2 starts at 28'672, so only 100 of its bytes remain.
    pageBeyondTheEnd.bytes.resize(12'288 + 2 * 8192 + 100);
    HandMadePaf textBeyondTheEnd({2});
    textBeyondTheEnd.Put32(22, 1);
    // The name's position 999'999 lies far past the end of the file.
    textBeyondTheEnd.Put32(textBeyondTheEnd.Individual(1), 999'999);
    const Case cases[] = {
        {"a text file", std::vector<std::byte>(reinterpret_cast<const std::byte*>(text.data()),
                                               reinterpret_cast<const std::byte*>(text.data() + text.size())),
         kNotAPaf5Database},
        {"an empty file", {}, kNotAPaf5Database},
        {"a file without a page map", std::vector<std::byte>(40'000, std::byte{0}), kNotAPaf5Database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGenDatabase db;
        ScratchFolder folder;
        EXPECT_FALSE(OpenBytes(db, folder, "damaged.paf", c.bytes, GenReaderClass<TPAFReader>()));
        EXPECT_NE(db.LastError().find(c.message), std::string::npos) << db.LastError();
    }

    // What lies past the end of a file cut short is told in a warning; the rest is read.
    TGenDatabase pageLost;
    ScratchFolder folder;
    ASSERT_TRUE(OpenBytes(pageLost, folder, "cut.paf", pageBeyondTheEnd.bytes, GenReaderClass<TPAFReader>()))
        << pageLost.LastError();
    EXPECT_EQ(pageLost.Individuals.GetCount(), 1u);
    // The page it holds has one record in use: the others, zeros, are counted too.
    EXPECT_EQ(pageLost.ImportWarnings(),
              (std::vector<std::string>{"The PAF file: " + std::to_string(paf::kIndividual.perPage - 1) +
                                            " of 40 individual records hold nothing but zeros (a damaged region) and "
                                            "were not read",
                                        "The PAF file ends early: " + std::to_string(paf::kIndividual.perPage) +
                                            " of 40 individual records read"}));
    TGenDatabase textLost;
    ASSERT_TRUE(OpenBytes(textLost, folder, "text.paf", textBeyondTheEnd.bytes, GenReaderClass<TPAFReader>()))
        << textLost.LastError();
    ASSERT_EQ(textLost.Individuals.GetCount(), 1u);
    // The unreachable name reads as empty, and the individual is still imported.
    EXPECT_EQ(textLost.Individuals.GetItem(0)->GetFullName(), "");
    EXPECT_EQ(textLost.ImportWarnings(),
              std::vector<std::string>{"The PAF file ends early: 1 text (a name, place or description) lies past its "
                                       "end and read as empty"});
}

TEST(PafReader, FilesCutShortSayWhatTheyLost)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 3});
    const std::vector<std::byte> bytes = fixtures::WritePafBytes(whole);
    // Each pass keeps this fraction of the bytes.
    for (const double kept : {0.9, 0.75, 0.5, 0.3}) {
        SCOPED_TRACE(kept);
        ScratchFolder folder;
        const std::string fileName = folder / "cut.paf";
        fixtures::WriteFileBytes(fileName, fixtures::CutBytes(bytes, kept));
        const testing_support::Imported imported(fileName, GenReaderClass<TPAFReader>());
        testing_support::ExpectNoSilentLoss(imported, whole);
        // A cut may make the whole import fail, and then the error must say what "can be read".
        if (!imported.ok) {
            EXPECT_NE(imported.database.LastError().find("can be read"), std::string::npos)
                << imported.database.LastError();
            continue;
        }
        // Otherwise, at least one warning is given and each begins with the ends-early text.
        ASSERT_FALSE(imported.warnings().empty());
        for (const std::string& warning : imported.warnings())
            EXPECT_TRUE(warning.starts_with("The PAF file ends early: ")) << warning;
    }
}

// Header counts damaged to smaller values: the records the pages hold past them are read all the
// same, and a warning says so for each.
TEST(PafReader, CountsDamagedToSmallerValuesAreReadOnAndWarnedOf)
{
    TGenDatabase whole;
    fixtures::LoadSyntheticTree(whole, {500, 3});
    std::vector<std::byte> bytes = fixtures::WritePafBytes(whole);
    ScratchFolder folder;
    TGenDatabase read;
    ASSERT_TRUE(OpenBytes(read, folder, "whole.paf", bytes, GenReaderClass<TPAFReader>()));
    const std::vector<std::string> expected = fixtures::DescribeTree(read);
    const auto individuals = engine::readLittleEndian<std::int32_t>(bytes.data() + paf::kIndividualCountAt);
    const auto families = engine::readLittleEndian<std::int32_t>(bytes.data() + paf::kFamilyCountAt);
    // Only the two header counts change; the pages stay as written.
    engine::writeLittleEndian(bytes.data() + paf::kIndividualCountAt, individuals / 2);
    engine::writeLittleEndian(bytes.data() + paf::kFamilyCountAt, families / 2);
    const std::string fileName = folder / "halved.paf";
    fixtures::WriteFileBytes(fileName, bytes);
    const testing_support::Imported imported(fileName, GenReaderClass<TPAFReader>());
    ASSERT_TRUE(imported.ok) << imported.database.LastError();
    EXPECT_EQ(imported.warnings(),
              (std::vector<std::string>{
                  "The header of the PAF file declares " + CountText(static_cast<std::size_t>(individuals / 2)) +
                      " individual records, but the file holds " + CountText(static_cast<std::size_t>(individuals)) +
                      "; all were read",
                  "The header of the PAF file declares " + CountText(static_cast<std::size_t>(families / 2)) +
                      " family records, but the file holds " + CountText(static_cast<std::size_t>(families)) +
                      "; all were read"}));
    // The halved counts change nothing in what is read.
    EXPECT_EQ(fixtures::DescribeTree(imported.database), expected);
}

TEST(PafReader, HugeCountsCostNoMoreThanThePagesTheFileHas)
{
    HandMadePaf made({2});
    // These are the five header counts used above: individuals, families, child links, event types
    // and events.
    for (const std::size_t count : {22u, 130u, 230u, 250u, 290u})
        made.Put32(count, 0x7FFFFFFF);
    for (std::size_t type = 1; type <= 32; ++type)
        made.Put16(4096 + 2 * (type - 1), 0x7FFF);
    made.Put32(18, 0x7FFFFFFF);
    // Individual 1 is left all zeros, so only record 2 is read.
    made.Put32(made.Individual(2), made.LongText("Only /One/"));
    TGenDatabase db;
    TPAFReader reader(db);
    ASSERT_TRUE(reader.ReadBytes(made.bytes));
    ASSERT_EQ(db.Individuals.GetCount(), 1u);
    EXPECT_EQ(db.Individuals.GetItem(0)->ID, 2);
    // The built-in types take the IDs after the largest count.
    EXPECT_EQ(db.EventTypes.GetItem(db.EventTypes.GetCount() - 1)->ID, 0x7FFFFFFF);
}

std::vector<std::string> SyntheticTreeDescription(TGenDatabase& tree)
{
    // Fills tree with the synthetic data and returns its description for comparison.
    fixtures::LoadSyntheticTree(tree, {200, 7});
    return fixtures::DescribeTree(tree);
}

TEST(PafRoundTrip, ASyntheticTreeReadsBackAsItsGedcomImport)
{
    TGenDatabase tree;
    const auto expected = SyntheticTreeDescription(tree);
    TGenDatabase db;
    ScratchFolder folder;
    ASSERT_TRUE(OpenBytes(db, folder, "tree.paf", fixtures::WritePafBytes(tree), GenReaderClass<TPAFReader>()))
        << db.LastError();
    testing_support::expectConsistent(db);
    EXPECT_EQ(fixtures::DescribeTree(db), expected);
}

TEST(PafRoundTrip, RecordsSpreadOverSeveralGroupsOfASparseFile)
{
    TGenDatabase tree;
    const auto expected = SyntheticTreeDescription(tree);
    ScratchFolder folder;
    const std::string path = folder / "sparse.paf";
    // Four pages per group forces the records over several groups.
    fixtures::WritePafFile(tree, path, {.PagesPerGroup = 4});
    {
        // The mapping is closed at the end of this block, before db.Open reads the file.
        const places::MappedFile mapped(path);
        const TPaf5Database file(mapped.bytes());
        EXPECT_GE(file.LoadedGroupCount(), 3);
        const auto ranges = file.LocatableRecords(paf::kIndividual);
        ASSERT_GE(ranges.size(), 2u);  // the individuals' pages begin in group 0 and go on in group 1
        // The second range carries on straight after the first.
        EXPECT_EQ(ranges[1].First, ranges[0].Last + 1);
        // Its first record lies at least one group's size into the file.
        EXPECT_GE(file.RecordAddress(ranges[1].First, paf::kIndividual), paf::kGroupSize);
    }
    TGenDatabase db;
    ASSERT_TRUE(db.Open(path, GenReaderClass<TPAFReader>())) << db.LastError();
    EXPECT_EQ(fixtures::DescribeTree(db), expected);
}

}  // namespace
}  // namespace orvane::genealogy
