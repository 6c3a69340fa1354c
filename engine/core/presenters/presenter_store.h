#pragma once

// TGPresenterStore: the presenters of a layer or object source, found by id and saved as engine
// XML under "Presenters". The store owns its presenters. Object sources and data readers see it
// through IGPresenterStore.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/presenter_store_interface.h"
#include "engine/core/presenters/presenter.h"
#include "engine/core/xml/component.h"

namespace orvane::engine {

class TGPresenterStore : public TGComponent, public IGPresenterStore {
public:
    explicit TGPresenterStore(TGGlobeContext* globe);
    ~TGPresenterStore() override;

    std::string_view ClassName() const override { return "TGPresenterStore"; }

    // Clears, then adds clones of the other store's presenters in order.
    void Assign(const IGPresenterStore& source) override;
    // Adds a clone of the presenter, keeping the presenters there are.
    void Assign(const TGPresenter& source) override;
    // Clears, then loads the "Presenter" children in order up to the first that fails.
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    void AdjustHitRadius(std::int32_t& radius) const override;

    // A presenter with id 0 gets the highest id in the store plus 1; one with an id already
    // there replaces (frees) the presenter of that id. Returns the id; 0 for no presenter.
    std::int32_t Add(std::unique_ptr<TGPresenter> presenter) override;
    TGPresenter* PresenterByID(std::int32_t id) const override;
    void Delete(const TGPresenter* presenter);
    void Clear() override;
    bool Contains(const TGPresenter* presenter) const;
    int GetCount() const override { return static_cast<int>(presenters_.size()); }
    TGPresenter& GetPresenter(int index) const override
    {
        return *presenters_.at(static_cast<std::size_t>(index));
    }
    bool Modified() const { return modified_; }
    std::uint64_t ChangeStamp() const override { return changeStamp_; }

    std::string SaveToXMLString() override;
    void LoadFromXMLString(const std::string& text) override;

    // The class name a stored name stands for: older files name presenters "TP..." for "TGP...".
    static std::string CurrentClassName(const std::string& storedName);

private:
    std::unique_ptr<TGPresenter> loadPresenter(const TGXML_Element& element) const;

    // A new stamp from the sequence all stores share.
    void changed();

    std::vector<std::unique_ptr<TGPresenter>> presenters_;
    bool modified_ = false;
    std::uint64_t changeStamp_ = 0;
};

}  // namespace orvane::engine
