#pragma once

// TOVMarker: the marker set drawn with symbols: the base of the genealogy and place marker sets.
// Below its item layer it keeps two layers, one for connecting lines and, above it, one for
// symbols, each drawn by a presenter of the program's own that points back to the set. A
// rebuild clears both layers, makes fresh presenters, hands the label style to them, and leaves
// the map objects to the descendant.

#include <cstdint>

#include "atlas/core/markers/label_settings.h"
#include "atlas/core/markers/map_item.h"
#include "atlas/core/markers/marker_symbol_store.h"
#include "atlas/core/markers/symbol_artist.h"
#include "engine/core/base/interfaced.h"

namespace orvane::engine {
class TGLayer;
}

namespace orvane::atlas {

class TOVConnectorPresenter;
class TOVSymbolPresenter;

class TOVMarker : public TOVMapItem {
public:
    // The item, a new artist (taking the next default style) and label style, the connector
    // layer, then the symbol layer, and their presenters.
    explicit TOVMarker(TOVMapItemList& owner);
    // Forgets the map objects' links to the set, then frees the layers with the item's.
    ~TOVMarker() override;

    static const TOVMapItemClass& Class();
    const TOVMapItemClass& ItemClass() const override { return Class(); }

    engine::TGLayer& ConnectorLayer() const { return *connectorLayer_; }
    engine::TGLayer& SymbolLayer() const { return *symbolLayer_; }
    // Owned by the layers' presenter stores; replaced by every rebuild.
    TOVConnectorPresenter& ConnectorPresenter() const { return *connectorPresenter_; }
    TOVSymbolPresenter& SymbolPresenter() const { return *symbolPresenter_; }
    TOVSymbolArtist& SymbolArtist() { return symbolArtist_; }
    const TOVSymbolArtist& SymbolArtist() const { return symbolArtist_; }
    TOVLabelSettings& LabelSettings() { return labelSettings_; }
    const TOVLabelSettings& LabelSettings() const { return labelSettings_; }

    // Read by the Publisher's legend.
    bool ShowInLegend = true;

    // Whether the years (first, last) show in the list's time window, with the user's choice
    // about undated events: the one rule symbols, their labels and line segments are hidden by.
    bool YearsShown(std::int32_t first, std::int32_t last) const;

    // A new connector presenter in the connector layer and a new symbol presenter in the symbol
    // layer, both pointing back to this set.
    void CreatePresenters();

    // The store the set's symbols are made in; every rebuild starts a new one.
    TMarkerSymbolStore& SymbolStore();

    // "showinlegend", the "symbol" and the "labels" elements.
    void SaveToXML(TAppXMLWriter& out) const override;
    void LoadFromXML(const TAppXMLElement& element) override;
    // The title; from another symbol set also the artist, the label style and ShowInLegend.
    void Assign(const TOVMapItem& source) override;
    // Opens the span, clears both layers and makes fresh presenters carrying the label style.
    void Rebuild() override;

private:
    // The map objects may be held elsewhere (the map frame's hint): they forget the set before
    // the layers let them go.
    void DetachObjects();
    void ApplyLabelStyle();

    engine::TGLayer* connectorLayer_;
    engine::TGLayer* symbolLayer_;
    TOVConnectorPresenter* connectorPresenter_ = nullptr;
    TOVSymbolPresenter* symbolPresenter_ = nullptr;
    TOVSymbolArtist symbolArtist_;
    TOVLabelSettings labelSettings_;
    engine::TGRef<TMarkerSymbolStore> symbolStore_;
};

}  // namespace orvane::atlas
