#pragma once

// TGLayerStore: the child layers of a layer, in drawing order. The store owns its layers: it
// frees them when cleared or destroyed; Remove hands a layer back without freeing it, and Add
// moves a layer here from whatever store held it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/objects/guid.h"
#include "engine/core/objects/map_object.h"

namespace orvane::engine {

class TGLayer;
class TGPresenter;

class TGLayerStore : public TGComponent {
public:
    TGLayerStore(TGGlobeContext* globe, TGLayer& owner);
    ~TGLayerStore() override;

    std::string_view ClassName() const override { return "TGLayerStore"; }

    TGLayer& OwnerLayer() const { return owner_; }

    // Takes the layer (from its previous store, when it had one) and returns its index here.
    int Add(std::unique_ptr<TGLayer> layer);
    // Moves a layer held by another store here; returns its index. A layer already here stays.
    int Add(TGLayer& layer);
    // Takes the layer out and hands it back; nullptr when it is not here.
    std::unique_ptr<TGLayer> Remove(const TGLayer* layer);
    // Removes the layer, clears all its data and frees it.
    void Delete(const TGLayer* layer);
    void Clear();
    void Move(int from, int to);
    // Throws EGException "TGGlobe.GetLayer: Bad layer index N" for an index out of range.
    TGLayer& GetLayer(int index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    int IndexOf(const TGLayer* layer) const;
    // Compared with each layer's GetName, ignoring ASCII case; -1 when absent.
    int IndexOfName(const std::string& name) const;
    TGLayer* LayerByName(const std::string& name) const;
    // The first layer whose source has the id: this level first, then each layer's children.
    TGLayer* LayerByID(const TGGuid& id) const;
    // The layer, searched through the tree, whose own presenter store holds the presenter.
    TGLayer* LayerOfPresenter(const TGPresenter* presenter) const;
    // Clears, then adds clones of the other store's layers.
    void Assign(const TGLayerStore& source);
    // Adds a clone of the layer.
    void Assign(const TGLayer& source);

    void Render(const TGMER& visible);
    // Asks the enabled layers from the last to the first.
    TGMapObjectRef ObjectAtLL(const TGPointLL& point);
    // Finds or makes the layer the element describes and loads it; nullptr when it is not
    // valid. Errors of an unregistered "Class" propagate.
    TGLayer* LoadLayer(const TGXML_Element& element);
    void LoadEnvironment(const TGXML_Element* element) override;
    // One "Layer" child per named layer; unnamed layers are not saved.
    void SaveEnvironment(TGXML_Element& element) const override;

private:
    void layersChanged() const;
    TGLayer& treeRoot() const;

    TGLayer& owner_;
    std::vector<std::unique_ptr<TGLayer>> items_;
};

}  // namespace orvane::engine
