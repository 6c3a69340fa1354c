/*
 * Checks a gazetteer file for consistency and gives back the first fault as text. walkRecords
 * steps through the place section one record at a time and collects the offsets in ascending
 * order. Every later check looks places up in that list by binary search. CheckPlaceDB runs the
 * walk, reads each place, then checks the word and phonetic key indexes and finally the coordinate
 * index. A Fault or EPlaceDBError thrown at any step ends the check, and its message becomes the
 * result.
 */
#include "places/place_db_check.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "places/place_db.h"
#include "places/place_db_format.h"

namespace orvane::places {

namespace {

// Thrown only inside this file and caught in CheckPlaceDB, so it never reaches callers.
class Fault {
public:
    explicit Fault(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// Records follow one another from offset 1 (offset 0 is the pad byte that means "no place").
std::vector<std::uint32_t> walkRecords(const TPlaceDB& db)
{
    const TPlaceDBSection section = db.PlaceSection();
    std::vector<std::uint32_t> offsets;
    std::size_t offset = 1;
    const std::size_t size = section.End - section.Begin;
    while (offset < size) {
        const TPlaceDBRecord record = db.ReadRecord(static_cast<std::uint32_t>(offset));
        // The parent lies ParentDelta bytes before the record, so a delta above the offset (offset
        // 10, delta 12) would point before the section.
        if (record.ParentDelta > offset)
            throw Fault("place " + std::to_string(offset) + ": parent stored after it or before the section");
        // Offsets are pushed as the walk advances, so the list comes out sorted, which the binary
        // searches below rely on.
        offsets.push_back(static_cast<std::uint32_t>(offset));
        offset += record.Size;
    }
    return offsets;
}

void checkKeyIndex(const TPlaceDBKeyIndex& index, const char* name, const std::vector<std::uint32_t>& records)
{
    std::string_view previous;
    for (std::uint32_t entry = 0; entry < index.Count(); ++entry) {
        const std::string_view key = index.Key(entry);
        // The strict comparison also rejects two equal keys in a row.
        if (entry > 0 && !(previous < key))
            throw Fault(std::string(name) + " key " + std::to_string(entry) + " \"" + std::string(key) +
                        "\" not above the one before");
        const TPlaceDBPlaceList places = index.Places(entry);
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (i > 0 && places[i] <= places[i - 1])
                throw Fault(std::string(name) + " key \"" + std::string(key) + "\": places not ascending");
            if (!std::binary_search(records.begin(), records.end(), places[i]))
                throw Fault(std::string(name) + " key \"" + std::string(key) + "\": names no place record");
        }
        previous = key;
    }
}

void checkCoordinateIndex(const TPlaceDB& db, const std::vector<std::uint32_t>& records)
{
    if (db.PlaceCount() != records.size())
        throw Fault("place count " + std::to_string(db.PlaceCount()) + " but " + std::to_string(records.size()) +
                    " records");
    std::vector<std::uint32_t> entries;
    entries.reserve(records.size());
    // Starting at the lowest value lets the first entry pass whatever its longitude. Equal
    // longitudes are allowed.
    std::int32_t previousLongitude = INT32_MIN;
    for (std::uint32_t position = 0; position < db.PlaceCount(); ++position) {
        const std::uint32_t offset = db.CoordinateEntry(position);
        if (!std::binary_search(records.begin(), records.end(), offset))
            throw Fault("coordinate index entry " + std::to_string(position) + " names no place record");
        const std::int32_t longitude = db.ReadRecord(offset).Longitude;
        if (longitude < previousLongitude)
            throw Fault("coordinate index not sorted by longitude at entry " + std::to_string(position));
        previousLongitude = longitude;
        entries.push_back(offset);
    }
    // Matching count and membership alone would let a duplicate hide a missing record. Comparing
    // the sorted entries with the records catches both.
    std::sort(entries.begin(), entries.end());
    if (entries != records)
        throw Fault("coordinate index is not a permutation of the place records");
}

}  // namespace

std::optional<std::string> CheckPlaceDB(const TPlaceDB& db)
{
    try {
        const std::vector<std::uint32_t> records = walkRecords(db);
        for (const std::uint32_t offset : records)
            db.ReadPlace(offset);  // the whole parent chain inside the section
        checkKeyIndex(db.WordIndex(), "word", records);
        checkKeyIndex(db.PhoneticIndex(), "phonetic", records);
        checkCoordinateIndex(db, records);
    } catch (const Fault& fault) {
        return fault.message();
    } catch (const EPlaceDBError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace orvane::places
