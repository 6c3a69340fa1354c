#pragma once

// TGeocodeTarget: a place that geocoding may give coordinates to, either a place of the
// genealogy (TGenPlace) or a user's place marker (TPlaceMarker). It refers to the place, which
// its owner keeps; a target must not outlive it.
//
// A place counts as not geocoded while its latitude and longitude are both exactly 0; only such
// places with a non-empty text are geocoded. The text is the genealogy place's full name ("its
// parts joined by ", "") or the marker's Name.

#include <string>
#include <variant>

namespace orvane::genealogy {
class TGenPlace;
}
namespace orvane::places {
struct TPlaceDBSearchResult;
}

namespace orvane::atlas {

class TPlaceMarker;

class TGeocodeTarget {
public:
    explicit TGeocodeTarget(genealogy::TGenPlace& place) : place_(&place) {}
    explicit TGeocodeTarget(TPlaceMarker& marker) : place_(&marker) {}

    // The text geocoding searches for, as the place holds it (not trimmed).
    std::string SearchText() const;
    bool IsGeocoded() const;
    // A text and no coordinates.
    bool NeedsGeocoding() const;

    // The hit's coordinates; a genealogy place also takes the hit's full name as Standardized.
    void Apply(const places::TPlaceDBSearchResult& result) const;
    // Back to not geocoded: 0 and 0; a genealogy place's Standardized is emptied.
    void Ignore() const;

    // The place, or null when it is the other kind.
    genealogy::TGenPlace* GenealogyPlace() const;
    TPlaceMarker* PlaceMarker() const;

    bool operator==(const TGeocodeTarget&) const = default;

private:
    std::variant<genealogy::TGenPlace*, TPlaceMarker*> place_;
};

}  // namespace orvane::atlas
