#pragma once

// TOVPlaceMarkers: the marker set of places the user enters or imports by hand. It owns its
// place markers and draws a symbol at each visible, geocoded one with a single label line, and,
// when the set draws connecting lines, lines joining consecutive drawn markers (a marker whose
// DrawLine is off ends its line there).

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "atlas/core/markers/marker.h"
#include "atlas/core/markers/place_marker.h"

namespace orvane::atlas {

class TOVPlaceMarkers : public TOVMarker {
public:
    // Template "[Label]", no markers.
    explicit TOVPlaceMarkers(TOVMapItemList& owner);
    ~TOVPlaceMarkers() override;

    static const TOVMapItemClass& Class();
    const TOVMapItemClass& ItemClass() const override { return Class(); }

    int PlaceCount() const { return static_cast<int>(places_.size()); }
    // Throws std::out_of_range for an index outside 0 .. PlaceCount() - 1.
    TPlaceMarker& Places(int index) const;
    // Appends the marker; the set owns it from then on.
    TPlaceMarker& Add(std::unique_ptr<TPlaceMarker> marker);
    // An index outside the list appends.
    TPlaceMarker& Insert(int index, std::unique_ptr<TPlaceMarker> marker);
    // Takes the marker out of the list and hands it back; null when it is not here.
    std::unique_ptr<TPlaceMarker> Remove(const TPlaceMarker* marker);
    // -1 when the marker is not here.
    int IndexOf(const TPlaceMarker* marker) const;
    // Frees every marker.
    void Clear();
    // Takes the markers at `indices` out of the list in one pass and hands them back in that
    // order; sets of a hundred thousand markers lose many at once. Throws std::invalid_argument
    // unless the indices ascend strictly and lie in the list.
    std::vector<std::unique_ptr<TPlaceMarker>> TakeAt(std::span<const int> indices);
    // Takes every marker out, in order.
    std::vector<std::unique_ptr<TPlaceMarker>> TakeAll();
    // Inserts the markers in their order before `index` in one pass; an index outside the list
    // appends. The set owns them from then on.
    void InsertAll(int index, std::vector<std::unique_ptr<TPlaceMarker>> markers);
    // Orders the markers by the caller's comparison (true when the first goes before the second).
    void Sort(const std::function<bool(const TPlaceMarker&, const TPlaceMarker&)>& before);

    // "places" after the inherited elements: one "place" per marker in order.
    void SaveToXML(TAppXMLWriter& out) const override;
    // Replaces the markers with those of the file.
    void LoadFromXML(const TAppXMLElement& element) override;
    // From another place set also copies of its markers.
    void Assign(const TOVMapItem& source) override;
    void Rebuild() override;

private:
    std::vector<std::unique_ptr<TPlaceMarker>> places_;
};

}  // namespace orvane::atlas
