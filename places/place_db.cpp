/*
 * Reads PlaceDB.dat, a gazetteer held either in a mapped file or in a byte vector, and checks
 * every read against the section it belongs to. ReadHeader takes the section starts from the
 * header, and each section ends at the next start. TPlaceDBKeyIndex serves the word and phonetic
 * indexes: sorted keys, each followed by a delta-coded list of place offsets. ReadPlace decodes
 * one record and walks up its parent chain. FindInBox binary-searches a coordinate index ordered
 * by longitude and filters the hits by latitude. Any inconsistency throws EPlaceDBError instead of
 * reading past the bytes.
 */
#include "places/place_db.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/base/byte_io.h"
#include "places/place_db_format.h"

namespace orvane::places {

using engine::readLittleEndian;

namespace {

// No real chain is deeper than country, two divisions and the place; a longer one is damage.
constexpr std::size_t kMaxParentDepth = 32;

// [[noreturn]] lets the bounds checks use it like a throw, and every damage message shares the
// same prefix.
[[noreturn]] void damaged(const std::string& what)
{
    throw EPlaceDBError("PlaceDB.dat is damaged: " + what);
}

// True when `size` bytes from `position` lie inside the section. Written as size <= End - position
// after checking position <= End, so no sum can overflow: position 100 with size 8 in [0, 104)
// fails, since 8 > 4.
bool fits(TPlaceDBSection section, std::size_t position, std::size_t size)
{
    return position >= section.Begin && position <= section.End && size <= section.End - position;
}

std::uint32_t readWord(std::span<const std::byte> bytes, std::size_t position)
{
    return readLittleEndian<std::uint32_t>(bytes.data() + position);
}

// Reads a packed integer at `position`, which must lie in `section`; moves past it.
std::uint32_t readPacked(std::span<const std::byte> file, TPlaceDBSection section, std::size_t& position,
                         const char* what)
{
    if (!fits(section, position, 0))
        damaged(std::string(what) + " outside its section");
    // The decoder gets only the bytes up to the section end, and an empty result is reported as
    // running past it.
    const auto packed = placedb::decodePackedInteger(file.subspan(position, section.End - position));
    if (!packed)
        damaged(std::string(what) + " runs past its section");
    position += packed->size;
    return packed->value;
}

std::string_view readShortString(std::span<const std::byte> file, TPlaceDBSection section,
                                 std::size_t& position, const char* what)
{
    if (!fits(section, position, 1))
        damaged(std::string(what) + " outside its section");
    // A single length byte limits keys and names to 255 bytes. The view points into the file bytes
    // and is valid only while they are.
    const auto length = std::to_integer<std::size_t>(file[position]);
    if (!fits(section, position + 1, length))
        damaged(std::string(what) + " runs past its section");
    const std::string_view text(reinterpret_cast<const char*>(file.data() + position + 1), length);
    position += 1 + length;
    return text;
}

std::chrono::year_month_day dateFromNumber(std::uint32_t number)
{
    // The number is read as decimal digits yyyymmdd: year is number / 10000, month the next two
    // digits, day the last two.
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(number / 10000)),
                                           std::chrono::month(number / 100 % 100),
                                           std::chrono::day(number % 100)};
    // A year outside 1..9999 is refused, and ok() refuses an impossible month or day, such as
    // month 13 or day 31 of a 30-day month.
    if (number / 10000 < 1 || number / 10000 > 9999 || !date.ok())
        throw EPlaceDBError("PlaceDB.dat has no valid build date: " + std::to_string(number));
    return date;
}

std::int32_t scaleCoordinate(double degrees)
{
    // Rounded, then clamped to the int32 range, so a huge or infinite edge still compares with the
    // stored coordinates instead of overflowing the cast.
    const double scaled = std::nearbyint(degrees * placedb::kCoordinateScale);
    return static_cast<std::int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

}  // namespace

// The index is a 32-bit count followed by that many 32-bit offsets, each relative to the start of
// the data section.
TPlaceDBKeyIndex::TPlaceDBKeyIndex(std::span<const std::byte> file, std::size_t indexPosition,
                                   TPlaceDBSection table, TPlaceDBSection data, const char* name)
    : file_(file), tablePosition_(indexPosition + 4), data_(data), name_(name)
{
    // The table must hold the count and all count_ offsets. The room left is divided by 4 rather
    // than the count multiplied, so a huge count cannot overflow.
    if (!fits(table, indexPosition, 4))
        damaged(std::string(name) + " index outside the file");
    count_ = readWord(file, indexPosition);
    if ((table.End - tablePosition_) / 4 < count_)
        damaged(std::string(name) + " index count larger than its section");
}

std::size_t TPlaceDBKeyIndex::EntryPosition(std::uint32_t entry) const
{
    if (entry >= count_)
        damaged(std::string(name_) + " entry number out of range");
    // Offset 0 is the first byte of the data section, and the entry must leave at least its length
    // byte inside it.
    const std::size_t position = data_.Begin + readWord(file_, tablePosition_ + 4 * std::size_t{entry});
    if (!fits(data_, position, 1))
        damaged(std::string(name_) + " entry outside its section");
    return position;
}

std::string_view TPlaceDBKeyIndex::Key(std::uint32_t entry) const
{
    std::size_t position = EntryPosition(entry);
    return readShortString(file_, data_, position, name_);
}

TPlaceDBPlaceList TPlaceDBKeyIndex::Places(std::uint32_t entry) const
{
    std::size_t position = EntryPosition(entry);
    // The key is skipped to reach the place list that follows it.
    readShortString(file_, data_, position, name_);
    const std::uint32_t count = readPacked(file_, data_, position, name_);
    // Every packed integer takes at least one byte, which bounds the list by the bytes left.
    if (count > data_.End - position)
        damaged(std::string(name_) + " place list longer than its section");
    TPlaceDBPlaceList places;
    places.reserve(count);
    // Offsets are stored as gaps from the previous one: stored 10, 5, 3 give offsets 10, 15, 18.
    // The sum runs in 64 bits, so an overflow past 32 bits is caught instead of wrapping.
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        offset += readPacked(file_, data_, position, name_);
        if (offset > UINT32_MAX)
            damaged(std::string(name_) + " place offset beyond 32 bits");
        places.push_back(static_cast<std::uint32_t>(offset));
    }
    return places;
}

// Binary search over the sorted keys with byte-wise comparison. Gives the first entry whose key is
// not less than `key`, or count_ when every key is less. Each probe re-reads and checks its key.
std::uint32_t TPlaceDBKeyIndex::LowerBound(std::string_view key) const
{
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (Key(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TPlaceDB::TPlaceDB(const std::filesystem::path& fileName) : storage_(MappedFile(fileName))
{
    // bytes_ views the data held in storage_, and every later read goes through it.
    bytes_ = std::get<MappedFile>(storage_).bytes();
    ReadHeader();
}

TPlaceDB::TPlaceDB(std::vector<std::byte> bytes) : storage_(std::move(bytes))
{
    // The span is made from the vector inside storage_ after the move, so it refers to the
    // member's bytes.
    bytes_ = std::get<std::vector<std::byte>>(storage_);
    ReadHeader();
}

void TPlaceDB::ReadHeader()
{
    // The fixed-position reads below rely on this length check.
    if (bytes_.size() < placedb::kHeaderSize)
        throw EPlaceDBError("PlaceDB.dat is too short for its header");
    const auto byteAt = [this](std::size_t at) { return std::to_integer<std::uint8_t>(bytes_[at]); };
    const auto wordAt = [this](std::size_t at) { return readWord(bytes_, at); };
    header_.FirstByte = byteAt(placedb::kFirstByteAt);
    header_.Version = byteAt(placedb::kVersionAt);
    header_.DateNumber = wordAt(placedb::kDateAt);
    header_.PlaceCount = wordAt(placedb::kPlaceCountAt);
    header_.WordIndexPosition = wordAt(placedb::kWordIndexAt);
    header_.WordDataPosition = wordAt(placedb::kWordDataAt);
    header_.PhoneticIndexPosition = wordAt(placedb::kPhoneticIndexAt);
    header_.PhoneticDataPosition = wordAt(placedb::kPhoneticDataAt);
    header_.Reserved = wordAt(placedb::kReservedAt);
    header_.CoordinateIndexPosition = wordAt(placedb::kCoordinateIndexAt);
    header_.PlaceDataPosition = wordAt(placedb::kPlaceDataAt);
    // Parsing the date here makes an invalid build date fail the constructor.
    header_.Date = dateFromNumber(header_.DateNumber);

    for (const std::uint32_t position :
         {header_.WordIndexPosition, header_.WordDataPosition, header_.PhoneticIndexPosition,
          header_.PhoneticDataPosition, header_.CoordinateIndexPosition, header_.PlaceDataPosition}) {
        // A start may equal the file size, which gives an empty section at the end. A start before
        // the end of the header or past the file is refused.
        if (position < placedb::kHeaderSize || position > bytes_.size())
            throw EPlaceDBError("PlaceDB.dat is damaged: a header position lies outside the file");
    }
    places_ = SectionAt(header_.PlaceDataPosition);
    coordinates_ = SectionAt(header_.CoordinateIndexPosition);
    // The coordinate index holds PlaceCount 32-bit place offsets. The room is divided by 4 rather
    // than the count multiplied, so nothing can overflow.
    if ((coordinates_.End - coordinates_.Begin) / 4 < header_.PlaceCount)
        throw EPlaceDBError("PlaceDB.dat is damaged: the coordinate index is larger than its section");
    // Each key index checks its count and offsets against the section that starts at its index
    // position, and its entries against its data section.
    words_ = TPlaceDBKeyIndex(bytes_, header_.WordIndexPosition, SectionAt(header_.WordIndexPosition),
                              SectionAt(header_.WordDataPosition), "word");
    phonetics_ = TPlaceDBKeyIndex(bytes_, header_.PhoneticIndexPosition,
                                  SectionAt(header_.PhoneticIndexPosition),
                                  SectionAt(header_.PhoneticDataPosition), "phonetic");
}

// The header gives only where each section starts: a section ends where the next one (by
// position) starts, or at the end of the file.
TPlaceDBSection TPlaceDB::SectionAt(std::uint32_t position) const
{
    // With starts 64, 400 and 900, SectionAt(400) ends at 900, the smallest start above 400. The
    // last section by position ends at the file size.
    std::size_t end = bytes_.size();
    for (const std::uint32_t other :
         {header_.WordIndexPosition, header_.WordDataPosition, header_.PhoneticIndexPosition,
          header_.PhoneticDataPosition, header_.CoordinateIndexPosition, header_.PlaceDataPosition}) {
        if (other > position && other < end)
            end = other;
    }
    return {position, end};
}

TPlaceDBRecord TPlaceDB::ReadRecord(std::uint32_t offset) const
{
    // offset is relative to the start of the place section, and std::size_t keeps the sum from
    // wrapping at 32 bits.
    std::size_t position = places_.Begin + std::size_t{offset};
    // The bytes before the name must fit in the section before latitude, longitude and kind are
    // read at bytes 0, 4 and 8.
    if (!fits(places_, position, placedb::kRecordNameAt))
        damaged("place record outside the place section");
    TPlaceDBRecord record;
    record.Latitude = readLittleEndian<std::int32_t>(bytes_.data() + position);
    record.Longitude = readLittleEndian<std::int32_t>(bytes_.data() + position + 4);
    record.Kind = std::to_integer<std::uint8_t>(bytes_[position + 8]);
    position += placedb::kRecordNameAt;
    record.StoredName = readShortString(bytes_, places_, position, "place name");
    record.ParentDelta = readPacked(bytes_, places_, position, "parent link");
    record.FirstLinkDelta = readPacked(bytes_, places_, position, "first link");
    record.SecondLinkDelta = readPacked(bytes_, places_, position, "second link");
    // Size counts every byte from the record start to the end of the last link, the
    // variable-length name and packed integers included.
    record.Size = position - (places_.Begin + std::size_t{offset});
    return record;
}

std::unique_ptr<TPlaceDBSearchResult> TPlaceDB::ReadPlace(std::uint32_t offset) const
{
    const TPlaceDBRecord record = ReadRecord(offset);
    auto result = std::make_unique<TPlaceDBSearchResult>();
    result->Offset = offset;
    result->Latitude = record.Latitude / placedb::kCoordinateScale;
    result->Longitude = record.Longitude / placedb::kCoordinateScale;
    result->Kind = record.Kind;
    result->Names.push_back(placedb::decodeStoredName(record.StoredName));
    // Links point forward from this record. A delta of 0 means no link and gives target 0.
    const auto linkTarget = [offset](std::uint32_t delta) {
        return delta == 0 ? 0u : static_cast<std::uint32_t>(offset + delta);
    };
    result->Link1 = linkTarget(record.FirstLinkDelta);
    result->Link2 = linkTarget(record.SecondLinkDelta);

    // Walks upward: each parent lies delta bytes before its child, and a delta of 0 ends the
    // chain. Names holds the place's own name, then each parent's going outwards, while Parents
    // holds only the parents' offsets. With offset 500 and deltas 120 then 300, the parents are at
    // 380 and 80.
    std::uint32_t child = offset;
    std::uint32_t delta = record.ParentDelta;
    while (delta != 0) {
        // Parents are stored before their children, so a delta past the start is damage.
        if (delta > child)
            damaged("parent link points before the place section");
        const std::uint32_t parent = child - delta;
        // Offset 0 is never read or added as a parent; reaching it ends the walk.
        if (parent == 0)
            break;
        // Allows at most kMaxParentDepth parents, checked before each further one is read.
        if (result->Parents.size() == kMaxParentDepth)
            damaged("parent chain deeper than 32 levels");
        const TPlaceDBRecord parentRecord = ReadRecord(parent);
        result->Parents.push_back(parent);
        result->Names.push_back(placedb::decodeStoredName(parentRecord.StoredName));
        child = parent;
        delta = parentRecord.ParentDelta;
    }
    return result;
}

std::uint32_t TPlaceDB::CoordinateEntry(std::uint32_t position) const
{
    // position counts entries, not bytes; each entry is a 4-byte place offset.
    if (position >= header_.PlaceCount)
        damaged("coordinate index position out of range");
    return readWord(bytes_, coordinates_.Begin + 4 * std::size_t{position});
}

std::int32_t TPlaceDB::ReadLatitude(std::uint32_t offset) const
{
    // Only the 8 coordinate bytes are checked, so the search reads positions without decoding the
    // whole record.
    const std::size_t position = places_.Begin + std::size_t{offset};
    if (!fits(places_, position, 8))
        damaged("place record outside the place section");
    return readLittleEndian<std::int32_t>(bytes_.data() + position);
}

std::int32_t TPlaceDB::ReadLongitude(std::uint32_t offset) const
{
    const std::size_t position = places_.Begin + std::size_t{offset};
    if (!fits(places_, position, 8))
        damaged("place record outside the place section");
    return readLittleEndian<std::int32_t>(bytes_.data() + position + 4);
}

// The first coordinate-index position in [low, high) whose longitude is not below `longitude`.
std::uint32_t TPlaceDB::FindLongitudeIndex(std::int32_t longitude, std::uint32_t low, std::uint32_t high) const
{
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        // Each probe reads a place's longitude through the index, so the search holds only if the
        // index is ordered by longitude.
        if (ReadLongitude(CoordinateEntry(middle)) < longitude)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The first position in [low, high) whose longitude is above `longitude`: every place lying
// exactly on the east edge belongs to the range, not only the first of them.
std::uint32_t TPlaceDB::FindLongitudeEnd(std::int32_t longitude, std::uint32_t low, std::uint32_t high) const
{
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        // The <= is what sets this apart from FindLongitudeIndex: with longitudes 10, 20, 20, 30
        // and edge 20, FindLongitudeIndex gives 1 and this gives 3.
        if (ReadLongitude(CoordinateEntry(middle)) <= longitude)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TPlaceDB::AppendPlacesInRange(TPlaceDBSearchResults& results, std::uint32_t first, std::uint32_t end,
                                   std::int32_t minLatitude, std::int32_t maxLatitude) const
{
    // Only latitude is tested here, because [first, end) already bounds the longitude. Each match
    // is decoded in full by ReadPlace.
    for (std::uint32_t position = first; position < end; ++position) {
        const std::uint32_t offset = CoordinateEntry(position);
        const std::int32_t latitude = ReadLatitude(offset);
        if (latitude >= minLatitude && latitude <= maxLatitude)
            results.Add(ReadPlace(offset));
    }
}

void TPlaceDB::FindInBox(TPlaceDBSearchResults& results, double minLatitude, double maxLatitude,
                         double west, double east) const
{
    results.Clear();
    // A NaN edge leaves the results empty. Infinities pass on and are clamped by scaleCoordinate.
    if (std::isnan(minLatitude) || std::isnan(maxLatitude) || std::isnan(west) || std::isnan(east))
        return;
    const std::int32_t minLat = scaleCoordinate(minLatitude);
    const std::int32_t maxLat = scaleCoordinate(maxLatitude);
    const std::int32_t westEdge = scaleCoordinate(west);
    const std::int32_t eastEdge = scaleCoordinate(east);
    const std::uint32_t count = header_.PlaceCount;
    // The west bound is searched once over the whole index and serves both cases.
    const std::uint32_t first = FindLongitudeIndex(westEdge, 0, count);
    // A west edge not above the east edge is one ordinary range. West 170 with east -170 crosses
    // the 180-degree meridian and takes the path below.
    if (westEdge <= eastEdge) {
        AppendPlacesInRange(results, first, FindLongitudeEnd(eastEdge, first, count), minLat, maxLat);
        return;
    }
    // Across the 180-degree meridian: from West to the end of the index, then from the start of
    // the index up to East (never past the positions already taken).
    AppendPlacesInRange(results, first, count, minLat, maxLat);
    // Searching only [0, first) keeps the second range apart from the first, so no place is added
    // twice.
    AppendPlacesInRange(results, 0, FindLongitudeEnd(eastEdge, 0, first), minLat, maxLat);
}

}  // namespace orvane::places
