/*
 * Tests the gazetteer reader. They cover the packed-integer and short-string codecs, the decoding
 * of stored names, and the header, chain and index reads of the hand-written fixture. They also
 * check the errors raised by headers, records and chains that have been damaged on purpose. Each
 * damaged file is a copy of the fixture with a single byte or 32-bit word overwritten, at a
 * position worked out from the fixture's layout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "engine/core/base/byte_io.h"
#include "places/place_db.h"
#include "places/place_db_format.h"
#include "places/tests/place_db_fixture.h"

namespace orvane::places {
namespace {

using testing::bytesFromHex;
using testing::handWrittenGazetteer;

// Each case pairs a byte string with the value and length the decoder must report. The value is
// then encoded again and must give exactly the same bytes, so the encoder picks the same length
// the table lists: for example, 129 takes two bytes and 2^14 takes three.
TEST(PackedInteger, DecodesTheExamplesOfTheFormat)
{
    struct Case {
        const char* hex;
        std::uint32_t value;
        std::size_t size;
    };
    const Case cases[] = {
        {"05", 5, 1},
        {"3f", 63, 1},
        {"41 02", 129, 2},
        {"80 00 01", 1u << 14, 3},
        {"c0 00 00 01", 1u << 22, 4},
        {"ff ff ff ff", 1'073'741'823, 4},
    };
    for (const auto& c : cases) {
        const auto bytes = bytesFromHex(c.hex);
        const auto packed = placedb::decodePackedInteger(bytes);
        ASSERT_TRUE(packed) << c.hex;
        EXPECT_EQ(packed->value, c.value) << c.hex;
        EXPECT_EQ(packed->size, c.size) << c.hex;
        std::vector<std::byte> encoded;
        placedb::appendPackedInteger(encoded, c.value);
        EXPECT_EQ(encoded, bytes) << c.hex;
    }
}

// Each byte string stops before the length its own first byte promises; "41", for example, lacks
// the second byte of "41 02". 1<<30 is one more than the largest value, 1,073,741,823, in the
// table above.
TEST(PackedInteger, RefusesCutBytesAndValuesAbove30Bits)
{
    for (const char* hex : {"", "41", "80 01", "c0 01 02"})
        EXPECT_FALSE(placedb::decodePackedInteger(bytesFromHex(hex))) << hex;
    std::vector<std::byte> out;
    EXPECT_THROW(placedb::appendPackedInteger(out, 1u << 30), std::out_of_range);
}

TEST(ShortString, ClipsOnACharacterBoundary)
{
    // 254 bytes of 'a' plus the two-byte é make 256 bytes, so any cut at 255 would split é. The
    // clip drops é and the 'b' after it, leaving exactly 254 bytes.
    const std::string text = std::string(254, 'a') + "\xC3\xA9" + "b";  // é straddles byte 255
    EXPECT_EQ(placedb::clipToShortString(text), std::string(254, 'a'));
    EXPECT_EQ(placedb::clipToShortString("Łódź"), "Łódź");
}

TEST(StoredName, ReadsUtf8AndFallsBackToWindows1252)
{
    // Valid UTF-8 is kept as it is. The lone byte 0xFC is not valid UTF-8, so the whole name is
    // read as Windows-1252, where that byte is ü; in the same way 0x80 and 0x8A become € and Š.
    EXPECT_EQ(placedb::decodeStoredName("Z\xC3\xBCrich"), "Zürich");
    EXPECT_EQ(placedb::decodeStoredName("Z\xFCrich"), "Zürich");
    EXPECT_EQ(placedb::decodeStoredName("\x80 \x8A"), "€ Š");
    EXPECT_EQ(placedb::decodeStoredName("\xC3"), "Ã");  // a cut sequence is no UTF-8
}

TEST(PlaceDBReader, ReadsTheHeaderOfAHandWrittenFile)
{
    // The date is checked both as the raw number and as a calendar date.
    const TPlaceDB db(handWrittenGazetteer());
    const auto& header = db.Header();
    EXPECT_EQ(header.Version, 1);
    EXPECT_EQ(header.DateNumber, 20260924u);
    EXPECT_EQ(header.Date, std::chrono::year_month_day(std::chrono::year(2026) / 9 / 24));
    EXPECT_EQ(db.PlaceCount(), 3u);
    EXPECT_EQ(db.WordIndex().Count(), 3u);
    EXPECT_EQ(db.PhoneticIndex().Count(), 0u);
}

TEST(PlaceDBReader, ReadsAThreeLevelChain)
{
    const TPlaceDB db(handWrittenGazetteer());
    // Parents run from the nearest one outward, and Names begin with the place itself, so the full
    // name joins them in that order with ", ". Link2 is the stored delta added to the record's own
    // offset (44 + 1,073,741,823), while an absent link reads as 0. A plain read leaves Matched
    // and Score empty.
    const auto place = db.ReadPlace(44);
    EXPECT_EQ(place->Offset, 44u);
    EXPECT_EQ(place->Kind, 4);
    EXPECT_EQ(place->Parents, (TPlaceDBPlaceList{22, 1}));
    EXPECT_EQ(place->Names, (std::vector<std::string>{"Springfield", "Sangamon", "Illinois"}));
    EXPECT_EQ(place->GetFullName(), "Springfield, Sangamon, Illinois");
    EXPECT_DOUBLE_EQ(place->Latitude, 39.8);
    EXPECT_DOUBLE_EQ(place->Longitude, -89.65);
    EXPECT_EQ(place->Link1, 0u);
    EXPECT_EQ(place->Link2, 44u + 1'073'741'823u);
    EXPECT_TRUE(place->Matched.empty());
    EXPECT_EQ(place->Score, 0.0f);

    const auto county = db.ReadPlace(22);
    // The county's first link is its delta 129 added to its offset 22, giving 151.
    EXPECT_EQ(county->Link1, 22u + 129u);
    EXPECT_EQ(county->GetFullName(), "Sangamon, Illinois");

    const auto top = db.ReadPlace(1);
    EXPECT_TRUE(top->Parents.empty());
    EXPECT_EQ(top->Names, (std::vector<std::string>{"Illinois"}));
    EXPECT_EQ(top->GetFullName(), "Illinois");
}

TEST(PlaceDBReader, ReadsBothIndexes)
{
    const TPlaceDB db(handWrittenGazetteer());
    const auto& words = db.WordIndex();
    // Keys are in sorted order. LowerBound returns the first key not less than the text: "SAN"
    // gives 1, because ILLINOIS sorts before it and SANGAMON after it. "ZZZ" gives Count(), which
    // is 3.
    EXPECT_EQ(words.Key(0), "ILLINOIS");
    EXPECT_EQ(words.Key(2), "SPRINGFIELD");
    EXPECT_EQ(words.Places(1), (TPlaceDBPlaceList{22}));
    EXPECT_EQ(words.LowerBound("SANGAMON"), 1u);
    EXPECT_EQ(words.LowerBound("SAN"), 1u);
    EXPECT_EQ(words.LowerBound("ZZZ"), 3u);
    // The coordinate index lists Sangamon, Springfield and Illinois (22, 44, 1). Entry 3 is past
    // its end and throws.
    EXPECT_EQ(db.CoordinateEntry(0), 22u);
    EXPECT_EQ(db.CoordinateEntry(2), 1u);
    EXPECT_THROW(db.CoordinateEntry(3), EPlaceDBError);
}

// Takes the bytes by value, so each call overwrites a 32-bit little-endian word in its own copy
// and the fixture stays untouched.
std::vector<std::byte> withWord(std::vector<std::byte> bytes, std::size_t at, std::uint32_t value)
{
    engine::writeLittleEndian(bytes.data() + at, value);
    return bytes;
}

TEST(PlaceDBReader, RefusesToOpenBadHeaders)
{
    const auto good = handWrittenGazetteer();
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    // The date cases cover zero and numbers that name no calendar day. The 37-byte case is one
    // byte short of the header, since place data begins at 38. The word-count case rewrites the
    // count at the start of the word index, which holds 3 entries. 0xFFFFFFF0 lies near the top of
    // 32 bits, so the refusal has to hold even where adding a table size to it would wrap around.
    const Case cases[] = {
        {"date 0", withWord(good, placedb::kDateAt, 0)},
        {"30 February", withWord(good, placedb::kDateAt, 20260230)},
        {"month 13", withWord(good, placedb::kDateAt, 20261301)},
        {"short header", std::vector<std::byte>(good.begin(), good.begin() + 37)},
        {"word index past the end", withWord(good, placedb::kWordIndexAt, 178)},
        {"place data inside the header", withWord(good, placedb::kPlaceDataAt, 3)},
        {"coordinate index past the end", withWord(good, placedb::kCoordinateIndexAt, 0xFFFFFFF0)},
        {"word count too large", withWord(good, 145, 5)},
        {"place count too large", withWord(good, placedb::kPlaceCountAt, 4)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(TPlaceDB db(c.bytes), EPlaceDBError) << c.what;
}

TEST(PlaceDBReader, TurnsDamagedRecordsIntoErrors)
{
    auto parentBeforeStart = handWrittenGazetteer();
    // Place data begins at 38 and Sangamon's parent delta sits 18 bytes into its record. A delta
    // of 48 from offset 22 would point before the start of the data. The file still opens, and the
    // fault only shows when a chain passes through Sangamon.
    parentBeforeStart[38 + 22 + 18] = std::byte{0x30};  // Sangamon's parent delta 48 > 22
    const TPlaceDB badParent(parentBeforeStart);
    EXPECT_THROW(badParent.ReadPlace(44), EPlaceDBError);

    auto longName = handWrittenGazetteer();
    // Byte 9 of Springfield's record is its name length. 0xFF claims 255 bytes, more than the file
    // holds after the record. Offset 5000 lies beyond the place data altogether.
    longName[38 + 44 + 9] = std::byte{0xFF};  // Springfield's name would run into the word data
    const TPlaceDB badName(longName);
    EXPECT_THROW(badName.ReadPlace(44), EPlaceDBError);
    EXPECT_THROW(badName.ReadPlace(5000), EPlaceDBError);

    auto longList = handWrittenGazetteer();
    // Byte 9 of the word data follows ILLINOIS's length byte and eight letters, and holds its
    // place count.
    longList[109 + 9] = std::byte{0x3F};  // ILLINOIS claims 63 places in 34 bytes
    const TPlaceDB badList(longList);
    EXPECT_THROW(badList.WordIndex().Places(0), EPlaceDBError);

    // Byte 149 is the first entry of the word index, just after its 4-byte count. Setting it to
    // 500 points the first key outside the word data.
    const TPlaceDB badEntry(withWord(handWrittenGazetteer(), 149, 500));
    EXPECT_THROW(badEntry.WordIndex().Key(0), EPlaceDBError);
}

TEST(PlaceDBReader, StopsAParentChainDeeperThan32Levels)
{
    // A chain of 40 one-letter places, each the parent of the next.
    std::vector<std::byte> places{std::byte{0}};
    // Each record is 14 bytes: nine zero bytes, a name length of 1, the letter 'x', a parent
    // delta, and two zero link bytes. After the pad byte, record i sits at 1 + 14i. Its delta of
    // 14 points at the record before it, and the first record has no parent.
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 9; ++k)
            places.push_back(std::byte{0});
        places.push_back(std::byte{1});
        places.push_back(std::byte{'x'});
        places.push_back(std::byte{static_cast<unsigned char>(i == 0 ? 0 : 14)});
        places.push_back(std::byte{0});
        places.push_back(std::byte{0});
    }
    std::vector<std::byte> file(placedb::kHeaderSize);
    file[1] = std::byte{1};
    const auto placeData = static_cast<std::uint32_t>(file.size());
    file.insert(file.end(), places.begin(), places.end());
    const auto indexes = static_cast<std::uint32_t>(file.size());
    // All key tables, their data and the coordinate index point at these four zero bytes. The
    // place count is never written, so it stays 0.
    file.resize(file.size() + 4);  // one empty table serves as word and phonetic index
    for (const auto& [at, value] : {std::pair{placedb::kDateAt, 20260101u},
                                    {placedb::kWordIndexAt, indexes}, {placedb::kWordDataAt, indexes},
                                    {placedb::kPhoneticIndexAt, indexes}, {placedb::kPhoneticDataAt, indexes},
                                    {placedb::kCoordinateIndexAt, indexes}, {placedb::kPlaceDataAt, placeData}})
        engine::writeLittleEndian(file.data() + at, value);
    const TPlaceDB db(file);
    // Record 31 has 31 parents, 32 levels counting itself, and reads. Record 39 would need 39
    // parents and throws.
    EXPECT_EQ(db.ReadPlace(1 + 14 * 31)->Parents.size(), 31u);
    EXPECT_THROW(db.ReadPlace(1 + 14 * 39), EPlaceDBError);
}

}  // namespace
}  // namespace orvane::places
