#pragma once

// Layout of the gazetteer file "PlaceDB.dat": the header fields, the packed integers used by the
// place lists and records, and the short strings. Reader, writer and checker share these so
// that the three agree on every offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::places::placedb {

inline constexpr std::size_t kHeaderSize = 38;

// Header field offsets.
inline constexpr std::size_t kFirstByteAt = 0;
inline constexpr std::size_t kVersionAt = 1;
inline constexpr std::size_t kDateAt = 2;
inline constexpr std::size_t kPlaceCountAt = 6;
inline constexpr std::size_t kWordIndexAt = 10;
inline constexpr std::size_t kWordDataAt = 14;
inline constexpr std::size_t kPhoneticIndexAt = 18;
inline constexpr std::size_t kPhoneticDataAt = 22;
inline constexpr std::size_t kReservedAt = 26;
inline constexpr std::size_t kCoordinateIndexAt = 30;
inline constexpr std::size_t kPlaceDataAt = 34;

// Place record: latitude, longitude, kind, then the name.
inline constexpr std::size_t kRecordNameAt = 9;

inline constexpr std::uint8_t kNewestVersion = 1;

// A packed integer carries at most 30 bits.
inline constexpr std::uint32_t kLargestPackedInteger = (1u << 30) - 1;
inline constexpr std::size_t kLongestShortString = 255;

// Coordinates are stored as degrees times ten million.
inline constexpr double kCoordinateScale = 10'000'000.0;

// Kind byte values the builder writes. The file format gives them one meaning only: the name
// search favours a place of kind 150 or more over a parent of the same name that the text
// names in its first part ("Paris, France" is the city, not the department of Paris). So
// populated places take 150 and up and the areas stay below it; within each band a larger value
// is a smaller, more local place.
enum class PlaceKind : std::uint8_t {
    Country = 1,
    FirstLevelDivision = 2,
    SecondLevelDivision = 3,
    PopulatedPlace = 150,
};

// A populated place's kind tells its size: 150 for 100 million people, one more for each
// fifteenth of a tenfold fall (so 15 more is a tenth of the people), 254 at the least, and 255
// when the data does not know how many live there.
inline constexpr std::uint8_t kKindStepsPerTenfold = 15;
std::uint8_t PopulatedPlaceKind(long long population);

// Appends the packed form of `value` (at most kLargestPackedInteger) to `out`.
void appendPackedInteger(std::vector<std::byte>& out, std::uint32_t value);

struct PackedInteger {
    std::uint32_t value = 0;
    std::size_t size = 0;  // bytes taken
};

// Decodes a packed integer at the start of `bytes`; nothing when the bytes end inside it.
std::optional<PackedInteger> decodePackedInteger(std::span<const std::byte> bytes);

// Appends a length byte and the bytes of `text`, which must be at most 255 bytes long.
void appendShortString(std::vector<std::byte>& out, std::string_view text);

// The longest prefix of UTF-8 `text` that fits a short string without splitting a character.
std::string_view clipToShortString(std::string_view text);

// Stored names are UTF-8; a name whose bytes are not valid UTF-8 comes from an older
// single-byte file and is read as windows-1252.
std::string decodeStoredName(std::string_view stored);

}  // namespace orvane::places::placedb
