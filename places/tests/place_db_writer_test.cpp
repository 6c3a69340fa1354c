/*
 * Tests the gazetteer writer together with the checker. It builds the synthetic file and confirms
 * that its bytes are repeatable and that the reader and checker accept it. It then checks the
 * normalised and alternate word keys, shared phonetic entries, the arguments AddPlace refuses, and
 * an empty gazetteer. Last, the checker must report a fault for each of several corrupted copies
 * of the synthetic file, all of which still open without error.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "engine/core/base/byte_io.h"
#include "places/place_db.h"
#include "places/place_db_check.h"
#include "places/place_db_format.h"
#include "places/place_db_writer.h"
#include "places/tests/synthetic_gazetteer.h"

namespace orvane::places {
namespace {

// Collects every key in index order.
std::vector<std::string> keysOf(const TPlaceDBKeyIndex& index)
{
    std::vector<std::string> keys;
    for (std::uint32_t i = 0; i < index.Count(); ++i)
        keys.emplace_back(index.Key(i));
    return keys;
}

// Reads a 32-bit little-endian header word, such as a table position.
std::uint32_t wordAt(const std::vector<std::byte>& bytes, std::size_t at)
{
    return engine::readLittleEndian<std::uint32_t>(bytes.data() + at);
}

TEST(PlaceDBWriter, WritesAFileTheReaderAndCheckerAccept)
{
    const auto bytes = testing::syntheticGazetteer();
    // Two builds must give identical bytes, so nothing in the output depends on hash or map
    // iteration order.
    EXPECT_EQ(bytes, testing::syntheticGazetteer());  // no order left to chance
    EXPECT_EQ(bytes[0], std::byte{0});
    EXPECT_EQ(wordAt(bytes, placedb::kReservedAt), 0u);
    const TPlaceDB db(bytes);
    EXPECT_EQ(db.Version(), 1);
    EXPECT_EQ(db.Header().DateNumber, testing::kSyntheticDate);
    EXPECT_EQ(db.PlaceCount(), 55u);
    // CheckPlaceDB gives no message when it finds no fault.
    EXPECT_EQ(CheckPlaceDB(db), std::nullopt);
}

TEST(PlaceDBWriter, IndexesNormalisedWholeNamesAndTheirAlternates)
{
    const TPlaceDB db(testing::syntheticGazetteer());
    const auto keys = keysOf(db.WordIndex());
    // Keys are whole normalised names: abbreviations are expanded (St. to SAINT), accents and
    // strokes are folded (Łódź to LODZ), and alternate names are indexed too.
    for (const char* key : {"SPRINGFIELD", "SAINT LOUIS", "USA", "UNITED STATES OF AMERICA", "LODZ", "LODZ VOIVODESHIP",
                            "SANGAMON", "SPRING HILL", "WASHINGTON DC AREA"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    // The absent keys show that names are not split into words, that a trailing County is dropped,
    // and that no unexpanded form is stored.
    for (const char* key : {"SPRING", "HILL", "SANGAMON COUNTY", "ST LOUIS"})
        EXPECT_EQ(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    const auto springfield = std::find(keys.begin(), keys.end(), "SPRINGFIELD") - keys.begin();
    // The one key SPRINGFIELD lists all three places that carry the name.
    EXPECT_EQ(db.WordIndex().Places(static_cast<std::uint32_t>(springfield)).size(), 3u);
    // The name is stored without its comma, so the full name survives a later split at commas.
    const auto washington = std::find(keys.begin(), keys.end(), "WASHINGTON DC AREA") - keys.begin();
    const auto places = db.WordIndex().Places(static_cast<std::uint32_t>(washington));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(db.ReadPlace(places[0])->Names[0], "Washington D.C. area");
}

TEST(PlaceDBWriter, PhoneticEntriesHoldTheUnionOfTheirWordKeys)
{
    TPlaceDBWriter writer;
    // AddPlace takes a name, latitude, longitude and kind, and returns a handle that AddName uses
    // to attach another name to the same place.
    const auto a = writer.AddPlace("Smith", 1, 1, 4);
    writer.AddPlace("Smyth", 2, 2, 4);
    writer.AddName(a, "Smithe");
    const TPlaceDB db(writer.Build(20260101));
    // Smith, Smyth and the alternate Smithe fall under a single phonetic key. Its list holds two
    // places, so place a, with its two names, is listed only once.
    ASSERT_EQ(db.PhoneticIndex().Count(), 1u);
    EXPECT_EQ(db.PhoneticIndex().Places(0).size(), 2u);
    EXPECT_EQ(CheckPlaceDB(db), std::nullopt);
}

TEST(PlaceDBWriter, RefusesChildrenBeforeParentsAndCoordinatesOffTheGlobe)
{
    TPlaceDBWriter writer;
    // A parent of 0 names no place, since nothing has been added yet. The other cases are a
    // latitude above 90, a longitude above 180, and NaN.
    EXPECT_THROW(writer.AddPlace("Orphan", 0, 0, 4, 0), std::invalid_argument);
    EXPECT_THROW(writer.AddPlace("North", 90.5, 0, 4), std::invalid_argument);
    EXPECT_THROW(writer.AddPlace("East", 0, 181, 4), std::invalid_argument);
    EXPECT_THROW(writer.AddPlace("Nowhere", std::nan(""), 0, 4), std::invalid_argument);
}

TEST(PlaceDBWriter, WritesAnEmptyGazetteer)
{
    // The header and empty tables alone must be a valid file. Searching it, or scanning a box over
    // the whole globe, must give nothing rather than an error.
    const TPlaceDB db(TPlaceDBWriter().Build(20260101));
    EXPECT_EQ(db.PlaceCount(), 0u);
    EXPECT_EQ(CheckPlaceDB(db), std::nullopt);
    TPlaceDBSearchResults results;
    EXPECT_EQ(db.Search("London", results, true), nullptr);
    db.FindInBox(results, -90, 90, -180, 180);
    EXPECT_EQ(results.Count(), 0u);
}

TEST(PlaceDBCheck, RefusesCorruptedVariants)
{
    const auto good = testing::syntheticGazetteer();
    const std::size_t wordIndex = wordAt(good, placedb::kWordIndexAt);
    const std::size_t coordinates = wordAt(good, placedb::kCoordinateIndexAt);
    const std::size_t wordData = wordAt(good, placedb::kWordDataAt);

    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    std::vector<Case> cases;
    auto swapWords = [&](const char* what, std::size_t a, std::size_t b) {
        auto bytes = good;
        for (std::size_t i = 0; i < 4; ++i)
            std::swap(bytes[a + i], bytes[b + i]);
        cases.push_back({what, bytes});
    };
    // Word index entries begin after its 4-byte count, so this swaps the first two keys. The
    // coordinate case swaps entries 0 and 20.
    swapWords("word keys out of order", wordIndex + 4, wordIndex + 8);
    swapWords("coordinate index out of order", coordinates, coordinates + 4 * 20);
    auto duplicate = good;
    // Copying entry 0 over entry 1 names one place twice.
    std::copy_n(good.begin() + static_cast<std::ptrdiff_t>(coordinates), 4,
                duplicate.begin() + static_cast<std::ptrdiff_t>(coordinates + 4));
    cases.push_back({"coordinate index names a place twice", duplicate});
    auto badList = good;
    const std::size_t firstKeyLength = std::to_integer<std::size_t>(good[wordData]);
    // The word data starts with the first key's length byte and letters, then the key's place
    // count. The byte after that is its first place, set here to 63.
    badList[wordData + 1 + firstKeyLength + 1] = std::byte{0x3F};  // first place far past the records
    cases.push_back({"place list names no record", badList});
    auto badName = good;
    // Place data starts with a pad byte, so the first record begins at 1. Its name length becomes
    // 255, far more than the record holds.
    badName[wordAt(good, placedb::kPlaceDataAt) + 1 + placedb::kRecordNameAt] = std::byte{0xFF};
    cases.push_back({"record runs into the next", badName});

    for (const auto& c : cases) {
        // Each corrupted copy still opens, and only the full check finds the fault.
        const TPlaceDB db(c.bytes);
        EXPECT_NE(CheckPlaceDB(db), std::nullopt) << c.what;
    }
}

}  // namespace
}  // namespace orvane::places
