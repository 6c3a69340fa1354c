/*
 * Holds the child layers of an owning layer as unique pointers. It sets each layer's parent_ to
 * the owner on Add, clears it on Remove, and tells the globe context through layersChanged after
 * each change. Lookups by id and by presenter go down the layer tree through each child's own
 * store. LoadLayer reuses a layer found under the tree root by source id or name and moves it
 * here, or else creates one by its registered class. Render walks the items from first to last,
 * and ObjectAtLL walks them from last to first.
 */
#include "engine/core/layers/layer_store.h"

#include <algorithm>

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/exception.h"
#include "engine/core/labels/label_renderer.h"
#include "engine/core/context/globe_context.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_classes.h"
#include "engine/core/objects/object_source.h"
#include "engine/core/presenters/presenter_store.h"

namespace orvane::engine {

namespace {

// Begins an update of the globe for as long as it lives.
class UpdateBracket {
public:
    explicit UpdateBracket(TGGlobeContext* context) : context_(context)
    {
        if (context_)
            context_->BeginUpdate();
    }
    // Runs on every exit from LoadLayer, including a throw, so each BeginUpdate is matched by one
    // EndUpdate; a null context makes the bracket do nothing.
    ~UpdateBracket()
    {
        if (context_)
            context_->EndUpdate();
    }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    TGGlobeContext* context_;
};

}  // namespace

TGLayerStore::TGLayerStore(TGGlobeContext* globe, TGLayer& owner) : TGComponent(globe), owner_(owner) {}

TGLayerStore::~TGLayerStore() { Clear(); }

void TGLayerStore::layersChanged() const
{
    if (TGGlobeContext* context = Context())
        context->LayersChanged();
}

int TGLayerStore::Add(std::unique_ptr<TGLayer> layer)
{
    if (!layer)
        return -1;
    // A layer with a parent must go through Add(TGLayer&), which first takes it out of its old
    // store.
    if (layer->parent_)
        throw EGException("TGLayerStore.Add: The layer belongs to another store");
    layer->parent_ = &owner_;
    items_.push_back(std::move(layer));
    layersChanged();
    return GetCount() - 1;
}

int TGLayerStore::Add(TGLayer& layer)
{
    if (layer.parent_ == &owner_)
        return IndexOf(&layer);
    if (!layer.parent_)
        throw EGException("TGLayerStore.Add: The layer belongs to no store");
    // Remove in the old store clears parent_, so the call to the other Add passes its check.
    std::unique_ptr<TGLayer> moved = layer.parent_->Layers().Remove(&layer);
    return Add(std::move(moved));
}

std::unique_ptr<TGLayer> TGLayerStore::Remove(const TGLayer* layer)
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [layer](const std::unique_ptr<TGLayer>& item) { return item.get() == layer; });
    if (!layer || found == items_.end())
        return nullptr;
    std::unique_ptr<TGLayer> removed = std::move(*found);
    items_.erase(found);
    removed->parent_ = nullptr;
    layersChanged();
    return removed;
}

void TGLayerStore::Delete(const TGLayer* layer)
{
    // ClearAll runs on the layer after it has left the store; the layer is freed when removed goes
    // out of scope.
    if (std::unique_ptr<TGLayer> removed = Remove(layer))
        removed->ClearAll();
}

void TGLayerStore::Clear()
{
    // A render that waits for its next piece must not reach the layers about to be freed.
    if (TGGlobeContext* context = Context(); context && !items_.empty())
        context->DropRenderPass();
    while (!items_.empty()) {
        // Each layer leaves items_ before it is freed, so the store never lists a layer whose
        // destructor is running; layers go from last to first.
        std::unique_ptr<TGLayer> last = std::move(items_.back());
        items_.pop_back();
        last.reset();
    }
}

void TGLayerStore::Move(int from, int to)
{
    if (from == to)
        return;
    if (from >= 0 && from < GetCount() && to >= 0 && to < GetCount()) {
        std::unique_ptr<TGLayer> moved = std::move(items_[static_cast<std::size_t>(from)]);
        items_.erase(items_.begin() + from);
        // The insert index counts after the erase: moving 0 to 2 in [A,B,C] gives [B,C,A].
        items_.insert(items_.begin() + to, std::move(moved));
    }
    layersChanged();
}

TGLayer& TGLayerStore::GetLayer(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EGException("TGGlobe.GetLayer: Bad layer index " + std::to_string(index));
    return *items_[static_cast<std::size_t>(index)];
}

int TGLayerStore::IndexOf(const TGLayer* layer) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (items_[static_cast<std::size_t>(index)].get() == layer)
            return index;
    return -1;
}

int TGLayerStore::IndexOfName(const std::string& name) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (EqualsIgnoringAsciiCase(items_[static_cast<std::size_t>(index)]->GetName(), name))
            return index;
    return -1;
}

TGLayer* TGLayerStore::LayerByName(const std::string& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)].get();
}

TGLayer* TGLayerStore::LayerByID(const TGGuid& id) const
{
    // Every layer of this level is checked before any child store, so a match at this level wins
    // over one in a child store.
    for (const auto& layer : items_)
        if (layer->GetSourceID() == id)
            return layer.get();
    for (const auto& layer : items_)
        if (TGLayer* found = layer->Layers().LayerByID(id))
            return found;
    return nullptr;
}

TGLayer* TGLayerStore::LayerOfPresenter(const TGPresenter* presenter) const
{
    // Unlike LayerByID, this goes depth first: a layer's children are searched before its next
    // sibling.
    for (const auto& layer : items_) {
        if (layer->Presenters().Contains(presenter))
            return layer.get();
        if (TGLayer* found = layer->Layers().LayerOfPresenter(presenter))
            return found;
    }
    return nullptr;
}

void TGLayerStore::Assign(const TGLayerStore& source)
{
    // Assigning a store to itself would clear the layers it is about to copy.
    if (&source == this)
        return;
    Clear();
    for (const auto& layer : source.items_)
        Add(layer->Clone());
}

void TGLayerStore::Assign(const TGLayer& source) { Add(source.Clone()); }

void TGLayerStore::Render(const TGMER& visible)
{
    TGGlobeContext* context = Context();
    TGLabelRenderer* labels = context ? context->LabelRenderer() : nullptr;
    // By index: a layer's drawing may not change the store, but an index never dangles.
    for (int index = 0; index < GetCount(); ++index) {
        TGLayer& layer = *items_[static_cast<std::size_t>(index)];
        if (labels)
            labels->BeginLayer(layer);
        layer.Render(true, visible);
        // An interrupt or shutdown seen after a layer stops the pass, and the later layers are not
        // drawn.
        if (context && (context->RenderInterrupted() || context->Terminating()))
            return;
    }
}

TGMapObjectRef TGLayerStore::ObjectAtLL(const TGPointLL& point)
{
    // Starts from the last layer, so the layer drawn last is asked first.
    for (int index = GetCount() - 1; index >= 0; --index) {
        TGLayer& layer = *items_[static_cast<std::size_t>(index)];
        if (!layer.Enabled())
            continue;
        if (TGMapObjectRef found = layer.ObjectAtLL(point))
            return found;
    }
    return nullptr;
}

TGLayer& TGLayerStore::treeRoot() const
{
    TGGlobeContext* context = Context();
    // The context's root layer, when it has one, is the tree root; otherwise the root is found by
    // following Parent up from the owner.
    if (context && context->RootLayer())
        return *context->RootLayer();
    TGLayer* root = &owner_;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

TGLayer* TGLayerStore::LoadLayer(const TGXML_Element& element)
{
    RegisterLayerClasses();
    const UpdateBracket update(Context());
    TGLayer& root = treeRoot();
    TGLayer* layer = nullptr;
    const TGXML_Element* sourceElement = element.FindElement("ObjectSource");
    const std::optional<TGGuid> id =
        sourceElement ? StringToGuid(sourceElement->GetAttribute("ID")) : std::optional<TGGuid>();
    // An element whose id is the root's own source id is not matched to the root, so a new layer
    // is made for it instead.
    if (id)
        layer = root.GetSourceID() == *id ? nullptr : root.Layers().LayerByID(*id);
    else
        layer = root.Layers().LayerByName(element.GetAttribute("Name"));
    // A layer cannot move below itself: an element naming an ancestor of this store makes a new one.
    for (const TGLayer* above = &owner_; layer && above; above = above->Parent())
        if (above == layer)
            layer = nullptr;
    if (layer) {
        Add(*layer);
    } else {
        const std::string className = element.GetAttribute("Class");
        // A class name that is not registered leaves created null and raises the exception below.
        const TGEngineClass* engineClass = FindEngineClassOf<TGLayer>(className);
        std::unique_ptr<TGLayer> created = engineClass ? engineClass->Create<TGLayer>(Globe()) : nullptr;
        if (!created)
            throw EGException("TGLayerStore.LoadLayer: Class " + className + " not found");
        layer = created.get();
        Add(std::move(created));
    }
    // Found and new layers alike are loaded from the element only after they sit in this store.
    layer->LoadEnvironment(&element);
    if (!layer->IsValid()) {
        // Remove's result is dropped, which frees the layer, whether it was made here or moved
        // from another store.
        Remove(layer);
        return nullptr;
    }
    return layer;
}

void TGLayerStore::LoadEnvironment(const TGXML_Element* element)
{
    if (!element)
        return;
    // Children are taken by position until FindElement finds no more "Layer" elements.
    for (int index = 0;; ++index) {
        const TGXML_Element* child = element->FindElement("Layer", index);
        if (!child)
            break;
        LoadLayer(*child);
    }
}

void TGLayerStore::SaveEnvironment(TGXML_Element& element) const
{
    // The component's own attributes are written before the layer children.
    TGComponent::SaveEnvironment(element);
    for (const auto& layer : items_)
        if (!layer->GetName().empty())
            layer->SaveEnvironment(element.AddElement("Layer"));
}

}  // namespace orvane::engine
