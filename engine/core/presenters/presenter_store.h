#pragma once

// TGPresenterStore: the presenters of a layer or object source, found by id and saved as engine
// XML under "Presenters". The store owns its presenters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/presenters/presenter.h"

namespace orvane::engine {

class TGPresenterStore : public TGComponent {
public:
    explicit TGPresenterStore(TGGlobeContext* globe);
    ~TGPresenterStore() override;

    std::string_view ClassName() const override { return "TGPresenterStore"; }

    // Clears, then adds clones of the other store's presenters in order.
    void Assign(const TGPresenterStore& source);
    // Adds a clone of the presenter, keeping the presenters there are.
    void Assign(const TGPresenter& source);
    // Clears, then loads the "Presenter" children in order up to the first that fails.
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    void AdjustHitRadius(std::int32_t& radius) const;

    // A presenter with id 0 gets the highest id in the store plus 1; one with an id already
    // there replaces (frees) the presenter of that id. Returns the id; 0 for no presenter.
    std::int32_t Add(std::unique_ptr<TGPresenter> presenter);
    TGPresenter* PresenterByID(std::int32_t id) const;
    void Delete(const TGPresenter* presenter);
    void Clear();
    bool Contains(const TGPresenter* presenter) const;
    int GetCount() const { return static_cast<int>(presenters_.size()); }
    TGPresenter& GetPresenter(int index) const { return *presenters_.at(static_cast<std::size_t>(index)); }
    bool Modified() const { return modified_; }

    std::string SaveToXMLString();
    void LoadFromXMLString(const std::string& text);

    // The class name a stored name stands for: older files name presenters "TP..." for "TGP...".
    static std::string CurrentClassName(const std::string& storedName);

private:
    std::unique_ptr<TGPresenter> loadPresenter(const TGXML_Element& element) const;

    std::vector<std::unique_ptr<TGPresenter>> presenters_;
    bool modified_ = false;
};

}  // namespace orvane::engine
