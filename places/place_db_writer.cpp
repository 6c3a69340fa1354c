/*
 * Collects places and their search names in memory, then serialises them in one pass into the byte
 * layout that Build returns. AddPlace stores a record with coordinates already scaled to integers
 * and its own name as the first key name; AddName and RemoveNames only edit that key list. Build
 * writes each record and builds the sorted word and phonetic key maps in the same loop, then a
 * longitude-ordered coordinate index. It fills the header last, because the section positions are
 * known only after every section has been appended.
 */
#include "places/place_db_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/base/byte_io.h"
#include "places/metaphone.h"
#include "places/place_db_format.h"
#include "places/place_text.h"

namespace orvane::places {

namespace {

// The phonetic index is searched with keys of this length.
constexpr int kPhoneticKeyLength = 6;

// Searches split their texts at commas, so a comma inside a name could never be matched: it
// becomes a blank ("Washington, D.C." is stored as "Washington D.C.").
std::string withoutCommas(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A comma becomes a blank only between two non-blank characters: "Washington,D.C." gives
        // "Washington D.C.", while in "Washington, D.C." the comma just drops because a blank
        // already follows. A leading or trailing comma drops without a blank.
        if (name[i] != ',')
            out += name[i];
        else if (i + 1 < name.size() && name[i + 1] != ' ' && !out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// Rejects NaN, infinities and anything beyond ±limit, so ±90 and ±180 themselves pass; the product
// is rounded to the nearest integer under the current rounding mode.
std::int32_t storedCoordinate(double degrees, double limit, const char* what)
{
    if (!std::isfinite(degrees) || degrees < -limit || degrees > limit)
        throw std::invalid_argument(std::string("TPlaceDBWriter: ") + what + " out of range");
    return static_cast<std::int32_t>(std::nearbyint(degrees * placedb::kCoordinateScale));
}

using KeyedPlaces = std::map<std::string, std::vector<std::uint32_t>>;

// Places are added in ascending offset order, so a list stays ascending; a place named twice by
// one key is listed once.
void addToKey(KeyedPlaces& keys, const std::string& key, std::uint32_t offset)
{
    // Only the last element is compared, so duplicates are caught only because Build visits places
    // in ascending offset order; several key names of one place that normalise alike add that
    // place once.
    auto& list = keys[key];
    if (list.empty() || list.back() != offset)
        list.push_back(offset);
}

// Writes the entries of one key index into `data` and returns the entry offsets, relative to
// the start of `data`.
std::vector<std::uint32_t> writeEntries(const KeyedPlaces& keys, std::vector<std::byte>& data)
{
    std::vector<std::uint32_t> entryOffsets;
    entryOffsets.reserve(keys.size());
    // std::map walks keys in ascending byte order, so entries and their offsets come out sorted by
    // key.
    for (const auto& [key, offsets] : keys) {
        entryOffsets.push_back(static_cast<std::uint32_t>(data.size()));
        placedb::appendShortString(data, key);
        placedb::appendPackedInteger(data, static_cast<std::uint32_t>(offsets.size()));
        // Offsets are stored as gaps from the previous one, starting from 0, which needs an
        // ascending list: offsets 1, 20, 35 are written as 1, 19, 15.
        std::uint32_t previous = 0;
        for (const std::uint32_t offset : offsets) {
            placedb::appendPackedInteger(data, offset - previous);
            previous = offset;
        }
    }
    return entryOffsets;
}

void appendWord(std::vector<std::byte>& out, std::uint32_t value)
{
    // Four bytes, little-endian, whatever the host order.
    const auto at = out.size();
    out.resize(at + 4);
    engine::writeLittleEndian(out.data() + at, value);
}

void appendTable(std::vector<std::byte>& out, const std::vector<std::uint32_t>& entries)
{
    // A table is its entry count followed by the entries, each as one 4-byte word.
    appendWord(out, static_cast<std::uint32_t>(entries.size()));
    for (const std::uint32_t entry : entries)
        appendWord(out, entry);
}

std::uint32_t checkedPosition(std::size_t position)
{
    // Every section position must fit the header's 32-bit fields.
    if (position > UINT32_MAX)
        throw std::length_error("TPlaceDBWriter: file above 4 GiB");
    return static_cast<std::uint32_t>(position);
}

}  // namespace

TPlaceDBWriter::PlaceId TPlaceDBWriter::AddPlace(std::string_view name, double latitude, double longitude,
                                                 std::uint8_t kind, std::optional<PlaceId> parent)
{
    // Requiring the parent to exist already guarantees that its record is written earlier, so
    // Build's backward parent gap is always positive.
    if (parent && *parent >= places_.size())
        throw std::invalid_argument("TPlaceDBWriter: a parent must be added before its children");
    Place place;
    // The name is made comma-free before it is clipped, so the stored name and its first key name
    // are both at most a short string long.
    place.name = std::string(placedb::clipToShortString(withoutCommas(name)));
    place.latitude = storedCoordinate(latitude, 90.0, "latitude");
    place.longitude = storedCoordinate(longitude, 180.0, "longitude");
    place.kind = kind;
    place.parent = parent;
    // The place is indexed by its own stored name unless RemoveNames later clears this list.
    place.keyNames.push_back(place.name);
    places_.push_back(std::move(place));
    return places_.size() - 1;
}

void TPlaceDBWriter::AddName(PlaceId place, std::string_view name)
{
    // Alternate names are not clipped here; Build skips any whose normalised key is too long. at()
    // throws for an unknown id.
    places_.at(place).keyNames.push_back(withoutCommas(name));
}

void TPlaceDBWriter::RemoveNames(PlaceId place)
{
    // Clears the place's own name as well; its record is still written and keeps its parent link.
    places_.at(place).keyNames.clear();
}

std::vector<std::byte> TPlaceDBWriter::Build(std::uint32_t dateNumber) const
{
    // Place records, after one pad byte: offset 0 means "no place" in parent links.
    std::vector<std::byte> placeData{std::byte{0}};
    std::vector<std::uint32_t> offsets;
    offsets.reserve(places_.size());
    KeyedPlaces words;
    for (const Place& place : places_) {
        // Record offsets count from the start of the place section; the pad byte makes the first
        // one 1, so 0 stays free for "no parent".
        const auto offset = static_cast<std::uint32_t>(placeData.size());
        offsets.push_back(offset);
        const auto at = placeData.size();
        // Fixed part of a record: latitude at +0, longitude at +4, kind at +8.
        placeData.resize(at + 9);
        engine::writeLittleEndian(placeData.data() + at, place.latitude);
        engine::writeLittleEndian(placeData.data() + at + 4, place.longitude);
        placeData[at + 8] = static_cast<std::byte>(place.kind);
        placedb::appendShortString(placeData, place.name);
        // The parent link is the backward distance to the parent's record: a parent at offset 1
        // and a child at 30 store 29.
        placedb::appendPackedInteger(placeData, place.parent ? offset - offsets[*place.parent] : 0);
        placedb::appendPackedInteger(placeData, 0);
        placedb::appendPackedInteger(placeData, 0);
        // Checked after each record so that every offset stored as a packed integer, such as a
        // parent gap or a word-list gap, stays within the packed range.
        if (placeData.size() > placedb::kLargestPackedInteger)
            throw std::length_error("TPlaceDBWriter: the place section must stay below 2^30 bytes");
        for (const std::string& keyName : place.keyNames) {
            // Names that normalise to nothing (only digits or noise words, say) or past a short
            // string are left out of the word index.
            const std::string key = NormalizePlaceText(keyName);
            if (!key.empty() && key.size() <= placedb::kLongestShortString)
                addToKey(words, key, offset);
        }
    }

    // One phonetic entry per key, holding every place of every word key that sounds the same.
    KeyedPlaces phonetics;
    for (const auto& [key, list] : words) {
        // Built from the normalised word key, not the raw name, so all spellings that normalise
        // alike share one phonetic key.
        const std::string phonetic = MetaphoneKey(key, kPhoneticKeyLength);
        if (phonetic.empty() || phonetic.size() > placedb::kLongestShortString)
            continue;
        auto& merged = phonetics[phonetic];
        // Lists from different word keys interleave and may overlap, so the loop below restores
        // the ascending, duplicate-free order writeEntries needs.
        merged.insert(merged.end(), list.begin(), list.end());
    }
    for (auto& [key, list] : phonetics) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    std::vector<std::uint32_t> byLongitude(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i)
        byLongitude[i] = static_cast<std::uint32_t>(i);
    // Ties on stored longitude fall back to record offset, that is, to the order of addition, so
    // the index is the same on every build.
    std::sort(byLongitude.begin(), byLongitude.end(), [this, &offsets](std::uint32_t a, std::uint32_t b) {
        if (places_[a].longitude != places_[b].longitude)
            return places_[a].longitude < places_[b].longitude;
        return offsets[a] < offsets[b];
    });

    // Layout: header, places, word data, word index, phonetic data, phonetic index, coordinates.
    std::vector<std::byte> wordData;
    // Entry offsets are relative to the start of their data section, which the header locates.
    const auto wordEntries = writeEntries(words, wordData);
    std::vector<std::byte> phoneticData;
    const auto phoneticEntries = writeEntries(phonetics, phoneticData);

    std::vector<std::byte> file;
    // The 4 * (...) term counts the two table count words, one word per table entry and one word
    // per place in the coordinate index.
    file.reserve(placedb::kHeaderSize + placeData.size() + wordData.size() + phoneticData.size() +
                 4 * (2 + wordEntries.size() + phoneticEntries.size() + places_.size()));
    // resize zero-fills the header; its fields are written once every position is known.
    file.resize(placedb::kHeaderSize);
    const auto placeDataPosition = checkedPosition(file.size());
    file.insert(file.end(), placeData.begin(), placeData.end());

    const auto wordDataPosition = checkedPosition(file.size());
    file.insert(file.end(), wordData.begin(), wordData.end());
    const auto wordIndexPosition = checkedPosition(file.size());
    appendTable(file, wordEntries);

    const auto phoneticDataPosition = checkedPosition(file.size());
    file.insert(file.end(), phoneticData.begin(), phoneticData.end());
    const auto phoneticIndexPosition = checkedPosition(file.size());
    appendTable(file, phoneticEntries);

    const auto coordinateIndexPosition = checkedPosition(file.size());
    // The coordinate index has no count word; its length follows from the place count in the
    // header.
    for (const std::uint32_t place : byLongitude)
        appendWord(file, offsets[place]);
    // Checks the total size, since the last section ends past the last recorded position.
    checkedPosition(file.size());

    file[placedb::kFirstByteAt] = std::byte{0};
    file[placedb::kVersionAt] = std::byte{placedb::kNewestVersion};
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {placedb::kDateAt, dateNumber},
        {placedb::kPlaceCountAt, static_cast<std::uint32_t>(places_.size())},
        {placedb::kWordIndexAt, wordIndexPosition},
        {placedb::kWordDataAt, wordDataPosition},
        {placedb::kPhoneticIndexAt, phoneticIndexPosition},
        {placedb::kPhoneticDataAt, phoneticDataPosition},
        {placedb::kReservedAt, 0},
        {placedb::kCoordinateIndexAt, coordinateIndexPosition},
        {placedb::kPlaceDataAt, placeDataPosition},
    };
    for (const auto& [at, value] : fields)
        engine::writeLittleEndian(file.data() + at, value);
    return file;
}

}  // namespace orvane::places
