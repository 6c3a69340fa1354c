#include <memory>

#include <gtest/gtest.h>

#include "engine/core/layers/layer.h"
#include "engine/core/tests/objects_test_support.h"

namespace orvane::engine {
namespace {

using testing_support::TestGlobe;

TEST(GlobeContextLifetime, AComponentReachesItsContextOnlyWhileTheContextLives)
{
    auto globe = std::make_unique<TestGlobe>();
    TGLayer layer(globe->Globe());
    EXPECT_EQ(layer.Globe(), globe.get());
    EXPECT_EQ(layer.Context(), globe.get());
    globe.reset();
    // A layer kept after its globe went must not reach the context that is gone: clearing it
    // would otherwise tell the dead globe's label renderer.
    EXPECT_EQ(layer.Globe(), nullptr);
    layer.Clear();
    EXPECT_EQ(layer.Context(), nullptr);
}

TEST(GlobeContextLifetime, AComponentMadeWithoutAGlobeHasNoContext)
{
    const TGLayer layer(nullptr);
    EXPECT_EQ(layer.Globe(), nullptr);
}

}  // namespace
}  // namespace orvane::engine
