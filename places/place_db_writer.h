#pragma once

// Writes a gazetteer file that the reader and the searches accept. Places are written in the
// order they are added, parents before children; where two places end up with the same full
// name and score, the search keeps the one written first, so callers add more important places
// first. Every key is made by the same normalising the search applies to its queries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::places {

class TPlaceDBWriter {
public:
    using PlaceId = std::size_t;

    // Adds a place; `parent` must be a place added before. The name is stored as given, with a
    // comma replaced by a blank (searches split their texts at commas) and cut to 255 bytes.
    PlaceId AddPlace(std::string_view name, double latitude, double longitude, std::uint8_t kind,
                     std::optional<PlaceId> parent = std::nullopt);
    // Another name the place is found by: an alternate or older name, an abbreviation, or the
    // ASCII spelling of its name.
    void AddName(PlaceId place, std::string_view name);
    // Leaves the place out of the word index (it stays reachable as a parent): for a division
    // named like the city inside it, which would otherwise outrank the city.
    void RemoveNames(PlaceId place);

    std::size_t PlaceCount() const { return places_.size(); }

    // The whole file; `dateNumber` is the release date as YYYYMMDD.
    std::vector<std::byte> Build(std::uint32_t dateNumber) const;

private:
    struct Place {
        std::string name;
        std::int32_t latitude = 0;
        std::int32_t longitude = 0;
        std::uint8_t kind = 0;
        std::optional<PlaceId> parent;
        std::vector<std::string> keyNames;
    };

    std::vector<Place> places_;
};

}  // namespace orvane::places
