/*
 * Keeps a store's presenters as owned pointers in a vector, in the order they were added, and
 * finds them by id or by address with a linear scan. Add assigns or replaces ids. Every change
 * takes a fresh stamp from a counter shared by all stores, and modified_ records edits made since
 * the last load, save or Clear. Loading looks up each "Presenter" child's class in the engine
 * registry, maps older "TP" names, and stops at the first child that fails; saving writes one
 * child per presenter.
 */
#include "engine/core/presenters/presenter_store.h"

#include <algorithm>
#include <atomic>

#include "engine/core/base/log.h"
#include "engine/core/objects/object_classes.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {

namespace {

// Stamps of all stores come from one sequence: a store made where another was freed never
// repeats the other's stamp.
std::atomic<std::uint64_t> lastChangeStamp{0};

}  // namespace

// Even an empty store takes a stamp here, so its stamp differs from that of every other store ever
// made.
TGPresenterStore::TGPresenterStore(TGGlobeContext* globe) : TGComponent(globe) { changed(); }

// The pre-increment returns the new value, so the first stamp is 1 and no store keeps the initial
// 0.
void TGPresenterStore::changed() { changeStamp_ = ++lastChangeStamp; }

TGPresenterStore::~TGPresenterStore() = default;

std::unique_ptr<IGPresenterStore> CreatePresenterStore(TGGlobeContext* globe)
{
    return std::make_unique<TGPresenterStore>(globe);
}

void TGPresenterStore::Assign(const IGPresenterStore& source)
{
    // Without this check, Clear would empty the source before the loop could copy it.
    if (&source == static_cast<const IGPresenterStore*>(this))
        return;
    Clear();
    // Each clone goes through Add, so the id rules of Add apply to it.
    for (int index = 0; index < source.GetCount(); ++index)
        Add(source.GetPresenter(index).Clone());
}

void TGPresenterStore::Assign(const TGPresenter& source) { Add(source.Clone()); }

std::int32_t TGPresenterStore::Add(std::unique_ptr<TGPresenter> presenter)
{
    if (!presenter)
        return 0;
    // Id 0 means no id yet. With ids 3 and 7 stored, the newcomer gets 8; in an empty store it
    // gets 1. Gaps left by deleted presenters are not filled.
    if (presenter->PresenterID() == 0) {
        std::int32_t highest = 0;
        for (const auto& stored : presenters_)
            highest = std::max(highest, stored->PresenterID());
        presenter->SetPresenterID(highest + 1);
    } else {
        // The presenter already holding this id is freed, and pointers obtained to it earlier no
        // longer point to a live object. The replacement goes to the end, so the order changes.
        std::erase_if(presenters_, [id = presenter->PresenterID()](const std::unique_ptr<TGPresenter>& stored) {
            return stored->PresenterID() == id;
        });
    }
    // The id is read before the move, because the pointer is empty afterwards.
    const std::int32_t id = presenter->PresenterID();
    presenters_.push_back(std::move(presenter));
    modified_ = true;
    changed();
    return id;
}

TGPresenter* TGPresenterStore::PresenterByID(std::int32_t id) const
{
    // Add keeps ids distinct when presenters are inserted, so the first match is the only one.
    const auto found = std::find_if(presenters_.begin(), presenters_.end(),
                                    [id](const std::unique_ptr<TGPresenter>& stored) { return stored->PresenterID() == id; });
    return found == presenters_.end() ? nullptr : found->get();
}

void TGPresenterStore::Delete(const TGPresenter* presenter)
{
    // The comparison is by address. A pointer that is not in the store changes nothing, and no new
    // stamp is taken.
    const auto erased = std::erase_if(
        presenters_, [presenter](const std::unique_ptr<TGPresenter>& stored) { return stored.get() == presenter; });
    if (erased > 0) {
        modified_ = true;
        changed();
    }
}

void TGPresenterStore::Clear()
{
    presenters_.clear();
    // Clear takes a new stamp but counts as unmodified.
    modified_ = false;
    changed();
}

bool TGPresenterStore::Contains(const TGPresenter* presenter) const
{
    return std::any_of(presenters_.begin(), presenters_.end(),
                       [presenter](const std::unique_ptr<TGPresenter>& stored) { return stored.get() == presenter; });
}

void TGPresenterStore::AdjustHitRadius(std::int32_t& radius) const
{
    // Each presenter may enlarge the radius in turn, so the result is the largest one that any of
    // them asks for.
    for (const auto& presenter : presenters_)
        presenter->AdjustHitRadius(radius);
}

void TGPresenterStore::SaveEnvironment(TGXML_Element& element) const
{
    // Children are written in store order. This const method leaves modified_ alone;
    // SaveToXMLString resets it.
    for (const auto& presenter : presenters_)
        presenter->SaveEnvironment(element.AddElement("Presenter"));
}

std::string TGPresenterStore::CurrentClassName(const std::string& storedName)
{
    // "TPLine" becomes "TGPLine". A name already starting with "TG" does not match "TP" and stays
    // unchanged.
    if (storedName.size() >= 2 && storedName.compare(0, 2, "TP") == 0)
        return "TGP" + storedName.substr(2);
    return storedName;
}

std::unique_ptr<TGPresenter> TGPresenterStore::loadPresenter(const TGXML_Element& element) const
{
    // Any exception from the lookup, the creation or the reading is caught here, so one bad child
    // cannot escape LoadEnvironment.
    try {
        const TGEngineClass* engineClass =
            FindEngineClassOf<TGPresenter>(CurrentClassName(element.GetAttribute("Class")));
        if (!engineClass)
            return nullptr;
        std::unique_ptr<TGPresenter> presenter = engineClass->Create<TGPresenter>(Globe());
        if (presenter)
            presenter->LoadEnvironment(&element);
        return presenter;
    } catch (...) {
        // A presenter that cannot be read ends the loading, like one of an unknown class.
        LogCaughtError("A presenter is not read");
        return nullptr;
    }
}

void TGPresenterStore::LoadEnvironment(const TGXML_Element* element)
{
    // The registry must be filled before loadPresenter looks classes up in it.
    RegisterObjectClasses();
    Clear();
    if (!element)
        return;
    // The index counts only "Presenter" children. The loop ends at the first missing or unreadable
    // one, and the children after it are dropped.
    for (int index = 0;; ++index) {
        const TGXML_Element* child = element->FindElement("Presenter", index);
        if (!child)
            break;
        std::unique_ptr<TGPresenter> presenter = loadPresenter(*child);
        if (!presenter)
            break;
        // Loaded presenters pass through Add: a stored id that repeats replaces the earlier
        // presenter, and id 0 gets the next free id.
        Add(std::move(presenter));
    }
    // Each Add set modified_; the store now matches what was read, so the flag is reset.
    modified_ = false;
}

std::string TGPresenterStore::SaveToXMLString()
{
    TGXML_Document document("Presenters");
    SaveEnvironment(document.Root());
    modified_ = false;
    return document.SaveToString();
}

void TGPresenterStore::LoadFromXMLString(const std::string& text)
{
    TGXML_Document document("Presenters");
    document.LoadFromString(text);
    LoadEnvironment(&document.Root());
    modified_ = false;
}

}  // namespace orvane::engine
