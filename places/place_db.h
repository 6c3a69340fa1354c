#pragma once

// The reader of the gazetteer "PlaceDB.dat": named places with coordinates, each linked to the
// place that contains it, with a sorted word index, a sorted phonetic index and an index of all
// places by longitude. The file is mapped into memory and read where a lookup needs it; every
// position read from the file is checked against the section it belongs to, so a damaged file
// ends in EPlaceDBError, never in a read outside it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "places/great_circle.h"
#include "places/mapped_file.h"
#include "places/place_db_results.h"

namespace orvane::places {

class EPlaceDBError : public std::runtime_error {
public:
    explicit EPlaceDBError(const std::string& message) : std::runtime_error(message) {}
};

struct TPlaceDBHeader {
    std::uint8_t FirstByte = 0;
    std::uint8_t Version = 0;
    std::uint32_t DateNumber = 0;  // YYYYMMDD as stored
    std::chrono::year_month_day Date{};
    std::uint32_t PlaceCount = 0;
    std::uint32_t WordIndexPosition = 0;
    std::uint32_t WordDataPosition = 0;
    std::uint32_t PhoneticIndexPosition = 0;
    std::uint32_t PhoneticDataPosition = 0;
    std::uint32_t Reserved = 0;
    std::uint32_t CoordinateIndexPosition = 0;
    std::uint32_t PlaceDataPosition = 0;
};

// A place record as stored: the name still in its stored bytes, the links as deltas.
struct TPlaceDBRecord {
    std::int32_t Latitude = 0;
    std::int32_t Longitude = 0;
    std::uint8_t Kind = 0;
    std::string_view StoredName;
    std::uint32_t ParentDelta = 0;
    std::uint32_t FirstLinkDelta = 0;
    std::uint32_t SecondLinkDelta = 0;
    std::size_t Size = 0;  // bytes the record takes
};

// A half-open range of file positions that reads of one kind must stay inside.
struct TPlaceDBSection {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// One of the two sorted key indexes: a table of entry offsets, each entry a short-string key
// and an ascending place list stored as deltas.
class TPlaceDBKeyIndex {
public:
    TPlaceDBKeyIndex() = default;
    TPlaceDBKeyIndex(std::span<const std::byte> file, std::size_t indexPosition, TPlaceDBSection table,
                     TPlaceDBSection data, const char* name);

    std::uint32_t Count() const { return count_; }
    std::string_view Key(std::uint32_t entry) const;
    TPlaceDBPlaceList Places(std::uint32_t entry) const;
    // The first entry whose key is not below `key` (Count() when there is none).
    std::uint32_t LowerBound(std::string_view key) const;

private:
    std::size_t EntryPosition(std::uint32_t entry) const;

    std::span<const std::byte> file_;
    std::size_t tablePosition_ = 0;
    std::uint32_t count_ = 0;
    TPlaceDBSection data_;
    const char* name_ = "";
};

// Why geocoding leaves the name search's best match for the user instead of taking it without
// asking. The search shows its best match all the same; only what geocoding takes changes.
enum class TPlaceDBDoubt : std::uint8_t {
    None,             // the best match is sure: geocoding may take it
    NoBestMatch,      // there is nothing to take
    NamesakesAbroad,  // a place in another country scores within the margin the best match needed
    SoundAlike,       // the best match's own name was found through its phonetic key alone
    UnconfirmedArea,  // a later part names an area that the best match's chain does not hold
    TownOfItsName,    // a division chosen by a narrow lead over a town of its name in its country
};

// "sure", "no best match", "namesakes in other countries", "sound-alike", "later part not matched",
// "a town of its name nearly as good".
const char* PlaceDBDoubtText(TPlaceDBDoubt doubt);

// The outcome of a name search: the best match, if any, owned by the results it was chosen
// from, and whether geocoding may take it by itself.
struct TPlaceDBBestMatch {
    TPlaceDBSearchResult* Result = nullptr;
    TPlaceDBDoubt Doubt = TPlaceDBDoubt::NoBestMatch;
    // The text is one part naming a town, not a country or a first-level division ("Holyrood"):
    // geocoding takes it only where the file's other places lie.
    bool BareTownName = false;

    // The best match when nothing is doubted, else null.
    TPlaceDBSearchResult* Sure() const { return Doubt == TPlaceDBDoubt::None ? Result : nullptr; }
};

class TPlaceDB {
public:
    // Maps the file and reads its header; throws std::system_error when the file cannot be
    // read and EPlaceDBError when its header is invalid or points outside it.
    explicit TPlaceDB(const std::filesystem::path& fileName);
    // Reads a gazetteer held in memory (tests, the checker and the fuzz target).
    explicit TPlaceDB(std::vector<std::byte> bytes);

    TPlaceDB(const TPlaceDB&) = delete;
    TPlaceDB& operator=(const TPlaceDB&) = delete;

    const TPlaceDBHeader& Header() const { return header_; }
    std::uint8_t Version() const { return header_.Version; }
    std::uint32_t PlaceCount() const { return header_.PlaceCount; }
    const TPlaceDBKeyIndex& WordIndex() const { return words_; }
    const TPlaceDBKeyIndex& PhoneticIndex() const { return phonetics_; }
    std::span<const std::byte> Bytes() const { return bytes_; }
    TPlaceDBSection PlaceSection() const { return places_; }

    // The record at a place offset, with bounds checked.
    TPlaceDBRecord ReadRecord(std::uint32_t offset) const;
    // The place at `offset` with its parent chain.
    std::unique_ptr<TPlaceDBSearchResult> ReadPlace(std::uint32_t offset) const;
    // The place offset at position `position` of the coordinate index.
    std::uint32_t CoordinateEntry(std::uint32_t position) const;

    // Name search: fills Results sorted by score and returns the clear best match in it, if any.
    TPlaceDBSearchResult* Search(std::string_view text, TPlaceDBSearchResults& results,
                                 bool allowPrefix) const;
    // The same search, with what geocoding needs to know of its best match. The best match is
    // sure unless (in this order) its own name was found only by its sound; a place in another
    // country scores within the margin the best match had to clear (for a full match: another
    // full match, whatever their qualities); or a part after the place's own matched no level of
    // its chain and either no part after it did or it names a country or first-level division
    // elsewhere ("Enmore, East Coast Demerara, British Guiana" finding Enmore in Australia;
    // "Leeds, Yorkshire, England" stays sure).
    TPlaceDBBestMatch FindBestMatch(std::string_view text, TPlaceDBSearchResults& results, bool allowPrefix) const;

    // The places within `distance` of a point, nearest first; each result's Score is its
    // distance in `units` and its Quality the bearing from the point to it.
    void FindNearby(DistanceUnits units, TPlaceDBSearchResults& results, double latitude, double longitude,
                    double distance) const;

    // Places inside a latitude range and the longitude range from West eastward to East (West
    // above East crosses the 180-degree meridian), in coordinate-index order.
    void FindInBox(TPlaceDBSearchResults& results, double minLatitude, double maxLatitude,
                   double west, double east) const;

private:
    void ReadHeader();
    TPlaceDBSection SectionAt(std::uint32_t position) const;
    std::int32_t ReadLongitude(std::uint32_t offset) const;
    std::int32_t ReadLatitude(std::uint32_t offset) const;
    std::uint32_t FindLongitudeIndex(std::int32_t longitude, std::uint32_t low, std::uint32_t high) const;
    std::uint32_t FindLongitudeEnd(std::int32_t longitude, std::uint32_t low, std::uint32_t high) const;
    void AppendPlacesInRange(TPlaceDBSearchResults& results, std::uint32_t first, std::uint32_t end,
                             std::int32_t minLatitude, std::int32_t maxLatitude) const;

    std::variant<std::vector<std::byte>, MappedFile> storage_;
    std::span<const std::byte> bytes_;
    TPlaceDBHeader header_;
    TPlaceDBSection places_;
    TPlaceDBSection coordinates_;
    TPlaceDBKeyIndex words_;
    TPlaceDBKeyIndex phonetics_;
};

}  // namespace orvane::places
