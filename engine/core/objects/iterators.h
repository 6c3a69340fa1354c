#pragma once

// Walks over the objects of an object source. A TGIterator follows the source's id order; a
// TGListIterator walks a fixed list of ids (the result of a rectangle search), both ways.
// Neither holds the objects it hands out: an id that no longer resolves ends the walk.

#include <cstdint>
#include <vector>

#include "engine/core/base/root.h"
#include "engine/core/objects/map_object.h"

namespace orvane::engine {

class TGObjectSource;

class TGIterator : public TGRoot {
public:
    explicit TGIterator(TGObjectSource& source) : source_(source) {}
    std::string_view ClassName() const override { return "TGIterator"; }

    virtual TGMapObjectRef First();
    virtual TGMapObjectRef Next();
    // The base walks forwards only: both give nothing.
    virtual TGMapObjectRef Last() { return nullptr; }
    virtual TGMapObjectRef Prior() { return nullptr; }
    // Walks the whole source.
    virtual int Count();

    TGObjectID CurrentID() const { return currentID_; }

protected:
    TGObjectSource& Source() const { return source_; }

private:
    TGObjectSource& source_;
    TGObjectID currentID_ = 0;
};

class TGListIterator : public TGIterator {
public:
    explicit TGListIterator(TGObjectSource& source) : TGIterator(source) {}
    std::string_view ClassName() const override { return "TGListIterator"; }

    TGMapObjectRef First() override;
    TGMapObjectRef Next() override;
    TGMapObjectRef Last() override;
    TGMapObjectRef Prior() override;
    // The number of ids, whether they still resolve or not.
    int Count() override { return static_cast<int>(ids_.size()); }

    bool Contains(TGObjectID id) const;
    void AddID(TGObjectID id) { ids_.push_back(id); }
    const std::vector<TGObjectID>& IDs() const { return ids_; }

private:
    std::vector<TGObjectID> ids_;
    std::int64_t cursor_ = 0;
};

}  // namespace orvane::engine
