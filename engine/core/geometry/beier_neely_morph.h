#pragma once

// TGBeierNeelyMorph: the linear placement bent by control-line pairs, each tying a line of the
// image to a line on the globe (field morphing after Beier and Neely), so that old maps with
// distortions can be fitted. Only ImageToWorld bends: WorldToImage stays linear.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/linear_morph.h"

namespace orvane::engine {

struct TGMorphPair {
    TPoint ImageStart;
    TPoint ImageEnd;
    TGPointLL WorldStart;
    TGPointLL WorldEnd;

    friend bool operator==(const TGMorphPair&, const TGMorphPair&) = default;
};

class TGBeierNeelyMorph : public TGLinearMorph {
public:
    // The bytes one pair takes in the binary form.
    static constexpr std::int64_t kPairBytes = 32;

    std::string_view ClassName() const override { return "TGBeierNeelyMorph"; }

    // The linear part, then the pair count and each pair's image points and world points
    // (longitude and latitude as int32).
    void SaveToStream(TGStream& stream) const override;
    // A count beyond the bytes left is cut to the pairs those bytes hold; a negative one is 0.
    void LoadFromStream(TGStream& stream) override;
    // The linear part, then one "Ctrl" child per pair with "ImageStart", "ImageEnd",
    // "WorldStart" and "WorldEnd".
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;
    TGPointLL ImageToWorld(double x, double y) const override;
    // Moving the offsets moves every pair's world points with them.
    void SetOffsets(std::int32_t x, std::int32_t y) override;

    // Appends an empty pair; returns its index.
    int AddPair();
    void ClearPairs();
    int PairCount() const { return static_cast<int>(pairs_.size()); }
    const TGMorphPair& Pair(int index) const { return pairs_.at(static_cast<std::size_t>(index)); }
    void SetPair(int index, const TGMorphPair& pair);

    double WeightA() const { return weightA_; }
    double WeightB() const { return weightB_; }

private:
    std::vector<TGMorphPair> pairs_;
    double weightA_ = 0.2;
    double weightB_ = 1.5;
};

}  // namespace orvane::engine
