#pragma once

// Selections hold the ids of selected objects. A layer's selection keeps them in 67 buckets by
// id, so looking one up stays cheap with many selected; it walks them bucket by bucket, not in
// the order they were selected.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/root.h"
#include "engine/core/objects/map_object.h"

namespace orvane::engine {

class TGLayer;

class TGSelection : public TGRoot {
public:
    virtual TGMapObjectRef First() = 0;
    virtual TGMapObjectRef Next() = 0;
    virtual TGMapObjectRef Last() = 0;
    virtual TGMapObjectRef Prior() = 0;
    virtual int Count() const = 0;
    // Whether anything was selected.
    virtual bool Clear() = 0;
};

class TGLayerSelection : public TGSelection {
public:
    static constexpr std::size_t kBucketCount = 67;

    explicit TGLayerSelection(TGLayer& layer) : layer_(layer) {}
    std::string_view ClassName() const override { return "TGLayerSelection"; }

    void Add(TGObjectID id);
    void Remove(TGObjectID id);
    // Asked of every object drawn: with nothing selected it answers without a look-up.
    bool Contains(TGObjectID id) const { return count_ != 0 && listed(id); }
    // The index-th id in walking order (from 0); 0 past the end.
    TGObjectID ItemAt(int index) const;

    TGMapObjectRef First() override;
    TGMapObjectRef Next() override;
    TGMapObjectRef Last() override;
    TGMapObjectRef Prior() override;
    int Count() const override { return count_; }
    bool Clear() override;

private:
    using Bucket = std::vector<TGObjectID>;
    static std::size_t bucketOf(TGObjectID id) { return id % kBucketCount; }
    bool listed(TGObjectID id) const;
    TGMapObjectRef objectAt(int index) const;

    TGLayer& layer_;
    int cursor_ = 0;
    std::array<std::unique_ptr<Bucket>, kBucketCount> buckets_;
    int count_ = 0;
};

}  // namespace orvane::engine
