/*
 * Keeps the personal place dictionary in memory as owned entries sorted byte for byte by search
 * text, and reads and writes it as XML through pugixml. Coordinates are held as integer degrees
 * times ten million; storedDegrees and formatDegrees convert to and from that form, and
 * parseDegrees reads the file's text. Load and LoadFromXml clear the list, fill it through
 * readPlaces and Add, then reset the modified flag. Edits set that flag, and Save or the
 * destructor writes the file. A file that failed to parse is flagged, so Save renames it aside
 * before writing.
 */
#include "places/personal_places.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "engine/core/base/file_replacement.h"

namespace orvane::places {

namespace fs = std::filesystem;

namespace {

// Seven decimals: 51.5073509 degrees is stored as 515073509, and 180 degrees as 1,800,000,000,
// which fits in int32.
constexpr double kScale = 10'000'000.0;

std::int32_t storedDegrees(double degrees, double limit)
{
    // Zero rather than a clamped value for NaN, infinity or anything beyond ±limit, so the cast
    // below cannot overflow.
    if (!std::isfinite(degrees) || std::abs(degrees) > limit)
        return 0;
    return static_cast<std::int32_t>(std::nearbyint(degrees * kScale));
}

// Decimal degrees with "." whatever the process's locale (printf would follow it and write
// "51,5073509" for a user with a decimal comma), without trailing zeros.
std::string formatDegrees(std::int32_t stored)
{
    char text[32];
    // Seven fixed decimals match the stored scale. A failed conversion leaves the string empty,
    // which becomes "0" below.
    const auto [end, error] = std::to_chars(text, text + sizeof text, stored / kScale, std::chars_format::fixed, 7);
    std::string out(text, error == std::errc{} ? end : text);
    if (out.empty())
        return "0";
    // Trailing zeros go first, then a bare point: 51.5000000 becomes "51.5" and 12.0000000 becomes
    // "12". The fixed format always has a point, so the trimming stops there.
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// Degrees with "." or "," as the decimal separator and blanks around them; nothing for a text
// that is no number or lies beyond `limit` degrees.
std::optional<double> parseDegrees(std::string text, double limit)
{
    // from_chars reads only a point, so "51,5" is turned into "51.5" first.
    std::replace(text.begin(), text.end(), ',', '.');
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // An empty text, or one of blanks only, is not a number.
    if (first == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars refuses a leading '+', so one is skipped: "+1.5" reads as 1.5.
    if (*begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must be used, so "51.5N" is refused because parsing stops before the
    // "N".
    if (error != std::errc{} || stop != end || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

// The coordinates that could not be read, for one warning that names the first.
class UnreadCoordinates {
public:
    // Reads the element's coordinate, noting it when it cannot be read.
    std::optional<double> read(const pugi::xml_node element, double limit)
    {
        const std::optional<double> degrees = parseDegrees(element.text().get(), limit);
        // Only the first failure is described; later ones only raise the count. The text shown is
        // cut to 40 bytes, with "..." added.
        if (!degrees && count_++ == 0) {
            constexpr std::size_t kShownLength = 40;
            const std::string_view text = element.text().get();
            first_ = "\"" + std::string(text.substr(0, kShownLength)) + (text.size() > kShownLength ? "...\"" : "\"") +
                     " in <" + element.name() + ">";
        }
        return degrees;
    }

    // Gives no text when every coordinate was read, singular wording for one failure, and
    // otherwise the count and the first failure.
    std::string warning() const
    {
        if (count_ == 0)
            return {};
        if (count_ == 1)
            return "PersonalPlaces.xml: a coordinate could not be read and its place was left without a position: " + first_;
        return "PersonalPlaces.xml: " + std::to_string(count_) +
               " coordinates could not be read and their places were left without a position, the first: " + first_;
    }

private:
    std::size_t count_ = 0;
    std::string first_;
};

// Each "place" child of the root adds (or replaces) one entry; other elements are skipped. A
// place either of whose coordinates cannot be read is not placed at all (both 0): half a position
// would put it on the equator or the prime meridian. Gives the warning for such coordinates.
std::string readPlaces(const pugi::xml_document& document, TPersonalPlaceList& list)
{
    UnreadCoordinates unread;
    for (const pugi::xml_node place : document.document_element().children("place")) {
        std::string search;
        std::string match;
        // A missing coordinate is 0.
        std::optional<double> latitude = 0.0;
        std::optional<double> longitude = 0.0;
        // A later child with the same name overwrites an earlier one, and children with other
        // names are ignored.
        for (const pugi::xml_node child : place.children()) {
            const std::string_view name = child.name();
            if (name == "search")
                search = child.text().get();
            else if (name == "match")
                match = child.text().get();
            else if (name == "latitude")
                latitude = unread.read(child, 90.0);
            else if (name == "longitude")
                longitude = unread.read(child, 180.0);
        }
        // An empty optional marks a coordinate that could not be read, and either failure voids
        // both: latitude 51.5 with longitude "abc" gives 0, 0.
        const bool placed = latitude && longitude;
        // Add replaces any entry with the same search text, so among duplicates in the file the
        // last one wins. The list stays sorted whatever the file's order.
        list.Add(search, match, placed ? *latitude : 0.0, placed ? *longitude : 0.0);
    }
    return unread.warning();
}

}  // namespace

// Divides the stored integer back into degrees: 515073509 gives 51.5073509.
double TPersonalPlace::GetLatitude() const { return Latitude / kScale; }
double TPersonalPlace::GetLongitude() const { return Longitude / kScale; }
void TPersonalPlace::SetLatitude(double degrees) { Latitude = storedDegrees(degrees, 90.0); }
void TPersonalPlace::SetLongitude(double degrees) { Longitude = storedDegrees(degrees, 180.0); }

fs::path GetPersonalPlacesFolder()
{
    fs::path base;
    // An unset or empty variable counts as missing. XDG_DATA_HOME is tried first, then HOME.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0')
        base = dataHome;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        base = fs::path(home) / ".local" / "share";
    else {
        std::error_code error;
        // Without a home, the folder is the one holding the running executable, read from /proc.
        // On failure read_symlink gives an empty path, whose parent is empty too. Nothing is
        // created on this branch.
        return fs::read_symlink("/proc/self/exe", error).parent_path();
    }
    const fs::path folder = base / "Velquist Shared" / "Personal Places";
    std::error_code ignored;
    // Creation errors are ignored, and the path is returned whether or not it exists.
    fs::create_directories(folder, ignored);
    return folder;
}

TPersonalPlaceList::~TPersonalPlaceList()
{
    // Nothing is written for a list that has no file, or that has not changed since the last load
    // or save.
    if (fileName_.empty() || !modified_)
        return;
    try {
        Save();
    } catch (...) {
        // Nothing can be reported from here; the changes of this session are lost.
    }
}

TPersonalPlaceList::Position TPersonalPlaceList::Find(std::string_view text) const
{
    // The binary search needs entries_ sorted by SearchText with plain byte comparison. Add keeps
    // that order by inserting at the lower bound.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), text,
                                     [](const auto& entry, std::string_view wanted) { return entry->SearchText < wanted; });
    // index is the first entry not less than `text`, which is the match when found and otherwise
    // the insertion point. For "Bath" in ["Avon", "York"] it gives 1 with found false.
    return {static_cast<std::size_t>(it - entries_.begin()), it != entries_.end() && (*it)->SearchText == text};
}

TPersonalPlace& TPersonalPlaceList::Add(std::string_view searchText, std::string_view matchText, double latitude,
                                        double longitude)
{
    const Position position = Find(searchText);
    if (!position.found) {
        auto entry = std::make_unique<TPersonalPlace>();
        entry->SearchText = std::string(searchText);
        // Inserting at the lower bound keeps the order Find relies on. Entries are held by
        // unique_ptr, so references to other entries survive the shift.
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position.index), std::move(entry));
    }
    // position.index now holds the entry, whether it was found or just inserted.
    TPersonalPlace& entry = *entries_[position.index];
    // An existing entry keeps its search text and gets new match text and coordinates. The
    // coordinates pass through the setters' range check and rounding.
    entry.MatchText = std::string(matchText);
    entry.SetLatitude(latitude);
    entry.SetLongitude(longitude);
    // Marked changed even when the new values equal the old ones.
    modified_ = true;
    return entry;
}

const TPersonalPlace* TPersonalPlaceList::Lookup(std::string_view searchText) const
{
    const Position position = Find(searchText);
    return position.found ? entries_[position.index].get() : nullptr;
}

void TPersonalPlaceList::Delete(std::size_t index)
{
    if (index >= entries_.size())
        throw std::out_of_range("TPersonalPlaceList.Delete: index out of range");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    modified_ = true;
}

std::unique_ptr<TPersonalPlace> TPersonalPlaceList::Remove(const TPersonalPlace& entry)
{
    // Matched by address, not by text, so only that very object is taken. An entry that is not in
    // this list gives nullptr and changes nothing.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&entry](const auto& e) { return e.get() == &entry; });
    if (it == entries_.end())
        return nullptr;
    // Ownership passes to the caller before the slot is erased.
    auto taken = std::move(*it);
    entries_.erase(it);
    modified_ = true;
    return taken;
}

void TPersonalPlaceList::LoadFromFile(const fs::path& fileName)
{
    // The name is kept even when loading throws, so a later Save writes to this file after moving
    // the unreadable one aside.
    fileName_ = fileName;
    Load();
}

void TPersonalPlaceList::Load()
{
    // Each load starts with an empty list and no warning. Clear leaves modified_ alone, and every
    // exit below sets it to false.
    Clear();
    loadWarning_.clear();
    unreadableFile_ = false;
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, gives an empty dictionary rather
    // than an error.
    if (fileName_.empty() || !fs::exists(fileName_, error)) {
        modified_ = false;
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(fileName_.c_str());
    if (!parsed) {
        modified_ = false;
        // Set before throwing, so the next Save keeps the unreadable file instead of writing over
        // it.
        unreadableFile_ = true;
        // parsed.offset is the byte at which pugixml stopped.
        throw EPersonalPlacesError("Cannot read " + fileName_.string() + ": " + parsed.description() +
                                   " at byte " + std::to_string(parsed.offset));
    }
    // readPlaces goes through Add, which sets modified_. The flag is reset afterwards so a freshly
    // loaded list is not saved back on destruction.
    loadWarning_ = readPlaces(document, *this);
    modified_ = false;
}

void TPersonalPlaceList::LoadFromXml(std::string_view xml)
{
    // Unlike Load, this leaves the file name and the unreadable-file flag as they were.
    Clear();
    loadWarning_.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw EPersonalPlacesError(std::string("Cannot read the personal places: ") + parsed.description());
    loadWarning_ = readPlaces(document, *this);
    modified_ = false;
}

// The file that failed to load holds the user's matches: it is moved aside, never overwritten.
void TPersonalPlaceList::KeepUnreadableFile()
{
    std::error_code error;
    if (!fs::exists(fileName_, error))
        return;
    // Tries name.unreadable, then name.unreadable2, up to name.unreadable999, and takes the first
    // name not already in use.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path kept = fileName_;
        kept += attempt == 1 ? ".unreadable" : ".unreadable" + std::to_string(attempt);
        if (fs::exists(kept, error))
            continue;
        // This rename throws std::filesystem::filesystem_error on failure, and that error leaves
        // Save unconverted.
        fs::rename(fileName_, kept);
        return;
    }
    throw EPersonalPlacesError("Cannot keep the unreadable " + fileName_.string() + " aside");
}

void TPersonalPlaceList::Save()
{
    if (fileName_.empty())
        return;
    // The unreadable file is renamed before the new one replaces it. The flag is cleared only
    // after the rename succeeds.
    if (unreadableFile_) {
        KeepUnreadableFile();
        unreadableFile_ = false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("places");
    // entries_ is already sorted, so the file is written in search-text order.
    for (const auto& entry : entries_) {
        pugi::xml_node place = root.append_child("place");
        place.append_child("search").text().set(entry->SearchText.c_str());
        place.append_child("match").text().set(entry->MatchText.c_str());
        // Coordinates are written from the stored integers with seven decimals, the precision
        // those integers hold.
        place.append_child("latitude").text().set(formatDegrees(entry->Latitude).c_str());
        place.append_child("longitude").text().set(formatDegrees(entry->Longitude).c_str());
    }
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    try {
        // A system_error becomes EPersonalPlacesError. When writing fails, modified_ stays set, so
        // the destructor tries again.
        engine::ReplaceFileWithBytes(fileName_, text.str());
    } catch (const std::system_error& error) {
        throw EPersonalPlacesError(error.what());
    }
    modified_ = false;
}

}  // namespace orvane::places
