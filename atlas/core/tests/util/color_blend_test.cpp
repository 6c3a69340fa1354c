#include "atlas/core/util/color_blend.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvane::atlas {
namespace {

using engine::MakeColor;

TEST(BlendColors, ChannelsRoundHalvesToEven)
{
    struct Case {
        TColor from;
        TColor to;
        double factor;
        TColor expected;
    };
    const Case cases[] = {
        {engine::clBlack, engine::clWhite, 0.5, MakeColor(128, 128, 128)},  // 127.5 rounds to 128
        {MakeColor(0, 0, 0), MakeColor(5, 3, 1), 0.5, MakeColor(2, 2, 0)},  // 2.5, 1.5, 0.5
        {MakeColor(10, 20, 30), MakeColor(200, 100, 0), 0, MakeColor(10, 20, 30)},
        {MakeColor(10, 20, 30), MakeColor(200, 100, 0), 1, MakeColor(200, 100, 0)},
        {MakeColor(255, 0, 0), MakeColor(0, 0, 255), 0.25, MakeColor(191, 0, 64)},  // 191.25, 63.75
        // Outside 0..1 only the low eight bits count: 0 + 255 * 2 = 510 is 254; -255 is 1.
        {engine::clBlack, MakeColor(255, 0, 0), 2, MakeColor(254, 0, 0)},
        {engine::clBlack, MakeColor(255, 0, 0), -1, MakeColor(1, 0, 0)},
        // The top byte of the inputs is not a channel.
        {0x1F000000, 0x1FFFFFFF, 1, engine::clWhite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlendColors(c.from, c.to, c.factor), c.expected) << std::hex << c.from << " " << c.to << " " << c.factor;
}

TEST(BlendColors, FactorsThatAreNoNumbers)
{
    EXPECT_EQ(BlendColors(engine::clWhite, engine::clWhite, std::numeric_limits<double>::quiet_NaN()), engine::clBlack);
    EXPECT_EQ(BlendColors(engine::clBlack, engine::clWhite, std::numeric_limits<double>::infinity()), engine::clBlack);
    // Far beyond any integer type: still a plain colour (and no undefined conversion).
    EXPECT_EQ(BlendColors(engine::clBlack, engine::clWhite, 1e300) >> 24, 0u);
}

}  // namespace
}  // namespace orvane::atlas
