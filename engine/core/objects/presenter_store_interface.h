#pragma once

// IGPresenterStore: the presenters that come with an object source or a data reader, found by id
// and saved as engine XML under "Presenters". Sources and readers hold their store through this
// interface; the presenters' floor makes the store (CreatePresenterStore) and owns its presenters.

#include <cstdint>
#include <memory>
#include <string>

namespace orvane::engine {

class TGGlobeContext;
class TGPresenter;
class TGXML_Element;

class IGPresenterStore {
public:
    virtual ~IGPresenterStore() = default;

    // Clears, then adds clones of the other store's presenters in order.
    virtual void Assign(const IGPresenterStore& source) = 0;
    // Adds a clone of the presenter, keeping the presenters there are.
    virtual void Assign(const TGPresenter& source) = 0;
    // Clears, then loads the "Presenter" children in order up to the first that fails.
    virtual void LoadEnvironment(const TGXML_Element* element) = 0;
    virtual void SaveEnvironment(TGXML_Element& element) const = 0;
    virtual void AdjustHitRadius(std::int32_t& radius) const = 0;

    // A presenter with id 0 gets the highest id in the store plus 1; one with an id already
    // there replaces (frees) the presenter of that id. Returns the id; 0 for no presenter.
    virtual std::int32_t Add(std::unique_ptr<TGPresenter> presenter) = 0;
    virtual TGPresenter* PresenterByID(std::int32_t id) const = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const = 0;
    virtual TGPresenter& GetPresenter(int index) const = 0;

    // Changes whenever a presenter is added, replaced or freed; no other store, and no other
    // state of this one, has the same value. Whoever keeps presenters found here between two
    // looks tells by it whether they may be gone.
    virtual std::uint64_t ChangeStamp() const = 0;

    virtual std::string SaveToXMLString() = 0;
    virtual void LoadFromXMLString(const std::string& text) = 0;
};

// A new, empty presenter store for the globe's components; defined beside the presenters.
std::unique_ptr<IGPresenterStore> CreatePresenterStore(TGGlobeContext* globe);

}  // namespace orvane::engine
