/*
 * Tests for placing an image on the globe. A linear morph uses offsets and scales, and a
 * Beier-Neely morph bends that placement near control pairs, each tying a line in the image to a
 * line on the globe. The tests map points both ways and guard against zero, non-finite and far-out
 * scales. They also cover the change callback, and saving and loading through a binary stream and
 * an XML element, damaged input included. Assign copies between the two kinds, and pairs go across
 * only where both sides have them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/base/stream.h"
#include "engine/core/geometry/beier_neely_morph.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

// Gives the four ends in the order the pair's initializer takes them: image start and end, then
// world start and end.
TGMorphPair pairOf(TPoint imageStart, TPoint imageEnd, TGPointLL worldStart, TGPointLL worldEnd)
{
    return {imageStart, imageEnd, worldStart, worldEnd};
}

TEST(Morph, LinearPlacementBothWays)
{
    TGBeierNeelyMorph morph;
    morph.SetOffsets(100, 200);
    morph.SetScales(2, 3);
    // World is offset plus image times scale: 100 + 10 × 2 = 120 and 200 + 20 × 3 = 260.
    // WorldToImage undoes this exactly.
    EXPECT_EQ(morph.ImageToWorld(10, 20), MakePointLL(120, 260));
    EXPECT_EQ(morph.WorldToImage(MakePointLL(120, 260)), (TPoint{10, 20}));
    // -5 × 2 + 100 = 90; the latitude is just the Y offset, 200.
    EXPECT_EQ(morph.ImagePointToWorld(TPoint{-5, 0}), MakePointLL(90, 200));

    // A scale of 0 maps everything to 0 instead of dividing by it; far points saturate.
    TGLinearMorph flat;
    flat.SetScales(0, 1e12);
    EXPECT_EQ(flat.WorldToImage(MakePointLL(500, 500)), (TPoint{0, 0}));
    // 1e9 × 1e12 is far past int32, so the latitude stops at the int32 maximum, and the negative
    // image value stops at the minimum.
    EXPECT_EQ(flat.ImageToWorld(3, 1e9).Latitude, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(flat.ImageToWorld(3, -1e9).Latitude, std::numeric_limits<std::int32_t>::min());
    // NaN and infinite scales are not kept; both scales read back as 1.
    flat.SetScales(std::nan(""), std::numeric_limits<double>::infinity());
    EXPECT_EQ(flat.ScaleX(), 1);
    EXPECT_EQ(flat.ScaleY(), 1);
}

TEST(Morph, PairsBendThePlacementNearTheirLines)
{
    TGBeierNeelyMorph morph;
    // At 1000 world units per image unit, image x 100 maps to 100,000, exactly where the pair's
    // world end lies.
    morph.SetScales(1000, 1000);
    // A pair that agrees with the linear placement changes nothing.
    morph.SetPair(morph.AddPair(), pairOf({0, 0}, {100, 0}, MakePointLL(0, 0), MakePointLL(100'000, 0)));
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {50.0, 50.0}, {-30.0, 250.0}, {400.0, -7.0}}) {
        const TGPointLL bent = morph.ImageToWorld(x, y);
        // The qualified call reaches the base class's placement, which skips the bending, as the
        // reference.
        const TGPointLL linear = morph.TGLinearMorph::ImageToWorld(x, y);
        EXPECT_NEAR(bent.Longitude, linear.Longitude, 1) << x << "," << y;
        EXPECT_NEAR(bent.Latitude, linear.Latitude, 1) << x << "," << y;
    }

    // One pair moved north by 5,000 units moves every point with it.
    morph.SetPair(0, pairOf({0, 0}, {100, 0}, MakePointLL(0, 5'000), MakePointLL(100'000, 5'000)));
    // (Truncation may take a unit off a result that floating point puts a hair below it.)
    for (const auto& [x, y] : {std::pair{50.0, 0.0}, {25.0, 30.0}, {-40.0, -10.0}}) {
        const TGPointLL bent = morph.ImageToWorld(x, y);
        EXPECT_NEAR(bent.Longitude, x * 1000, 1) << x << "," << y;
        EXPECT_NEAR(bent.Latitude, y * 1000 + 5'000, 1) << x << "," << y;
    }

    // A pair of zero length in the image or on the globe is skipped.
    TGBeierNeelyMorph degenerate;
    // Image start equals image end, so the pair has zero length in the image.
    degenerate.SetPair(degenerate.AddPair(), pairOf({3, 3}, {3, 3}, MakePointLL(0, 0), MakePointLL(9, 9)));
    // World start equals world end, so the pair has zero length on the globe. With both pairs
    // skipped and the default offset 0 and scale 1, (7, 8) maps straight to (7, 8).
    degenerate.SetPair(degenerate.AddPair(), pairOf({0, 0}, {3, 3}, MakePointLL(4, 4), MakePointLL(4, 4)));
    EXPECT_EQ(degenerate.ImageToWorld(7, 8), MakePointLL(7, 8));
}

TEST(Morph, MovingTheOffsetsMovesThePairsAndTellsTheOwner)
{
    TGBeierNeelyMorph morph;
    int changes = 0;
    // Counts every notification the morph sends, to check the totals below.
    morph.SetOnChange([&changes] { ++changes; });
    morph.SetPair(morph.AddPair(), pairOf({0, 0}, {1, 1}, MakePointLL(10, 20), MakePointLL(30, 40)));
    // Moving the offsets by (5, -7) moves each pair's world ends by the same amount, so (10, 20)
    // becomes (15, 13).
    morph.SetOffsets(5, -7);
    EXPECT_EQ(morph.Pair(0).WorldStart, MakePointLL(15, 13));
    EXPECT_EQ(morph.Pair(0).WorldEnd, MakePointLL(35, 33));
    // Setting OffsetY to the value it already holds leaves the pairs in place: pairs move by the
    // change in offset, not by the offset itself.
    morph.SetOffsetY(-7);
    EXPECT_EQ(morph.Pair(0).WorldStart, MakePointLL(15, 13));
    morph.SetScaleX(2);
    EXPECT_EQ(changes, 4);
    morph.ClearPairs();
    EXPECT_EQ(morph.PairCount(), 0);
    EXPECT_EQ(changes, 5);
}

TEST(Morph, StreamRoundTripAndDamagedStreams)
{
    TGBeierNeelyMorph morph;
    morph.SetOffsets(-400, 900);
    morph.SetScales(0.25, 12.5);
    morph.SetPair(morph.AddPair(), pairOf({1, 2}, {3, 4}, MakePointLL(5, 6), MakePointLL(7, 8)));
    morph.SetPair(morph.AddPair(), pairOf({-1, -2}, {30, 40}, MakePointLL(-5, -6), MakePointLL(70, 80)));
    TGMemoryStream stream;
    morph.SaveToStream(stream);
    // 24 header bytes hold two 32-bit offsets and two 8-byte scales, then come a 4-byte pair count
    // and each pair.
    EXPECT_EQ(stream.Size(), 24 + 4 + 2 * TGBeierNeelyMorph::kPairBytes);

    stream.SetPosition(0);
    TGBeierNeelyMorph loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.OffsetX(), -400);
    EXPECT_EQ(loaded.OffsetY(), 900);
    EXPECT_EQ(loaded.ScaleX(), 0.25);
    EXPECT_EQ(loaded.ScaleY(), 12.5);
    ASSERT_EQ(loaded.PairCount(), 2);
    EXPECT_EQ(loaded.Pair(1), morph.Pair(1));

    // A count past the bytes, a negative count and scales that are not numbers.
    const auto withCount = [](std::int32_t count, double scale, int pairs) {
        TGMemoryStream damaged;
        TGStreamWriter writer(damaged);
        writer.WriteInteger(1);
        writer.WriteInteger(2);
        writer.WriteDouble(scale);
        writer.WriteDouble(3);
        writer.WriteInteger(count);
        for (int i = 0; i < pairs * 8; ++i)
            writer.WriteInteger(i);
        damaged.SetPosition(0);
        TGBeierNeelyMorph read;
        read.LoadFromStream(damaged);
        return read;
    };
    // A count of one billion with bytes for one pair gives one pair, since the reader stops at
    // what the data holds.
    EXPECT_EQ(withCount(1'000'000'000, 2, 1).PairCount(), 1);
    // A negative count reads as no pairs.
    EXPECT_EQ(withCount(-3, 2, 1).PairCount(), 0);
    const TGBeierNeelyMorph notANumber = withCount(0, std::numeric_limits<double>::quiet_NaN(), 0);
    // A NaN scale reads as 1, while the other fields keep their stored values.
    EXPECT_EQ(notANumber.ScaleX(), 1);
    EXPECT_EQ(notANumber.ScaleY(), 3);
    EXPECT_EQ(notANumber.OffsetX(), 1);
}

TEST(Morph, XmlRoundTripDefaultsAndAssign)
{
    TGBeierNeelyMorph morph;
    morph.SetOffsets(10, -20);
    morph.SetScales(1.5, 1);
    morph.SetPair(morph.AddPair(), pairOf({1, 2}, {3, 4}, MakePointLL(5, 6), MakePointLL(7, 8)));
    TGXML_Document document("Morph");
    morph.SaveEnvironment(document.Root());
    // ScaleY is 1 here, and no ScaleY attribute is written for it.
    EXPECT_EQ(document.Root().GetAttribute("ScaleY", "absent"), "absent");
    ASSERT_TRUE(document.Root().FindElement("Ctrl"));
    // Each pair is written as a Ctrl child element, with points as "longitude,latitude" text.
    EXPECT_EQ(document.Root().FindElement("Ctrl")->GetAttribute("WorldEnd"), "7,8");

    TGBeierNeelyMorph loaded;
    // These two placeholder pairs must be replaced, not added to: after loading, only the one
    // saved pair is left.
    loaded.SetPair(loaded.AddPair(), {});
    loaded.SetPair(loaded.AddPair(), {});
    loaded.LoadEnvironment(&document.Root());
    EXPECT_EQ(loaded.OffsetX(), 10);
    EXPECT_EQ(loaded.ScaleX(), 1.5);
    ASSERT_EQ(loaded.PairCount(), 1);
    EXPECT_EQ(loaded.Pair(0), morph.Pair(0));

    TGXML_Document bare("Morph");
    bare.Root().SetAttribute("OffsetX", "3");
    // Only OffsetX and an infinite ScaleY are given. Both scales become 1, so a missing attribute
    // resets its field instead of keeping the earlier 9.
    bare.Root().SetAttribute("ScaleY", "inf");
    TGLinearMorph linear;
    linear.SetScales(9, 9);
    linear.LoadEnvironment(&bare.Root());
    EXPECT_EQ(linear.ScaleX(), 1);
    EXPECT_EQ(linear.ScaleY(), 1);
    EXPECT_EQ(linear.OffsetX(), 3);

    TGBeierNeelyMorph copy;
    // Assign between two pair morphs copies the pairs too, so both map (40, 50) to the same point.
    copy.Assign(morph);
    EXPECT_EQ(copy.PairCount(), 1);
    EXPECT_EQ(copy.ImageToWorld(40, 50), morph.ImageToWorld(40, 50));
    // A linear morph takes only the offsets and scales from a pair morph.
    linear.Assign(morph);
    EXPECT_EQ(linear.OffsetY(), -20);
    EXPECT_EQ(linear.ScaleX(), 1.5);
    // Assigning from it empties the copy's pairs instead of keeping them.
    copy.Assign(linear);  // a linear warp has no pairs
    EXPECT_EQ(copy.PairCount(), 0);
}

}  // namespace
}  // namespace orvane::engine
