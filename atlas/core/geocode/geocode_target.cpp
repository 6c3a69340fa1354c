/*
 * Gives geocoding one view of a place of either kind. Each method dispatches on the variant:
 * std::visit covers what both kinds have alike, and the GenealogyPlace and PlaceMarker accessors
 * cover what only one kind has.
 */
#include "atlas/core/geocode/geocode_target.h"

#include "atlas/core/markers/place_marker.h"
#include "genealogy/gen_items.h"
#include "places/place_db_results.h"

namespace orvane::atlas {

std::string TGeocodeTarget::SearchText() const
{
    if (const auto* place = GenealogyPlace())
        return place->GetFullName();
    // Not a genealogy place, so the variant holds a marker, and that pointer is never null because
    // the constructors take references.
    return PlaceMarker()->Name;
}

bool TGeocodeTarget::IsGeocoded() const
{
    return std::visit([](const auto* place) { return place->IsGeocoded(); }, place_);
}

bool TGeocodeTarget::NeedsGeocoding() const
{
    if (IsGeocoded())
        return false;
    if (const auto* marker = PlaceMarker())
        return !marker->Name.empty();
    return !GenealogyPlace()->GetFullName().empty();
}

void TGeocodeTarget::Apply(const places::TPlaceDBSearchResult& result) const
{
    std::visit(
        [&result](auto* place) {
            place->SetLatitude(result.Latitude);
            place->SetLongitude(result.Longitude);
        },
        place_);
    // Only a genealogy place has Standardized; a marker keeps just the coordinates.
    if (auto* place = GenealogyPlace())
        place->Standardized = result.GetFullName();
}

void TGeocodeTarget::Ignore() const
{
    std::visit(
        [](auto* place) {
            // Writes the fields themselves, where Apply goes through the setters.
            place->Latitude = 0;
            place->Longitude = 0;
        },
        place_);
    if (auto* place = GenealogyPlace())
        place->Standardized.clear();
}

genealogy::TGenPlace* TGeocodeTarget::GenealogyPlace() const
{
    const auto* place = std::get_if<genealogy::TGenPlace*>(&place_);
    return place != nullptr ? *place : nullptr;
}

TPlaceMarker* TGeocodeTarget::PlaceMarker() const
{
    const auto* marker = std::get_if<TPlaceMarker*>(&place_);
    return marker != nullptr ? *marker : nullptr;
}

}  // namespace orvane::atlas
