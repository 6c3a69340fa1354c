/*
 * Tests the shapes set up by RegisterPublisherShapes: the speech bubble's anchor and tail
 * geometry, the arc segment counts and unit points used for round corners, the round rectangle's
 * radius rules, the triangle and diamond outlines, and the shape registry. Outlines are read in
 * the shape's own coordinates, with the box's top-left corner at (0, 0). Bubbles are added through
 * a document wherever undo behaviour is checked.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_symbol_shapes.h"

namespace orvane::publisher {
namespace {

// Adding through the document puts later changes to the bubble on the document's undo history. The
// anchor is stored relative to the box's top-left corner.
TdtpSpeechBubble& AddBubble(TdtpDocument& document, TdtpRect box, TdtpPoint anchor)
{
    auto& bubble = static_cast<TdtpSpeechBubble&>(document.AddShape(std::make_unique<TdtpSpeechBubble>()));
    bubble.SetBounds(box);
    bubble.SetAnchorX(anchor.X);
    bubble.SetAnchorY(anchor.Y);
    return bubble;
}

// The three points the tail adds: the outline has 4 (n + 1) corner points plus these.
std::vector<TdtpPoint> TailPoints(const TdtpSpeechBubble& bubble)
{
    const auto& outline = bubble.Outline();
    // Each corner arc of n segments contributes n + 1 points.
    const std::size_t corner = static_cast<std::size_t>(bubble.CornerSegments()) + 1;
    const auto tail = bubble.TailCrossing();
    if (!tail)
        return {};
    // The outline runs arc, edge, arc, edge from the top-left corner, so a tail on edge e follows
    // e + 1 arcs. For the bottom edge (2) it starts at 3 (n + 1).
    const std::size_t start = corner * static_cast<std::size_t>(tail->Edge + 1);
    return {outline[start], outline[start + 1], outline[start + 2]};
}

TEST(SpeechBubbleTest, DraggedBubbleGetsItsAnchorBelowAndRight)
{
    TdtpSpeechBubble bubble;
    // The drag from (10, 20) to (50, 40) gives the box {10, 20, 40, 20}. The anchor (30, 30) is
    // relative to the box, 10 below its height of 20.
    bubble.InsertRectFinished({10, 20, 50, 40});
    EXPECT_DOUBLE_EQ(bubble.AnchorX(), 30);
    EXPECT_DOUBLE_EQ(bubble.AnchorY(), 30);
    EXPECT_EQ(bubble.Bounds(), (TdtpRect{10, 20, 40, 20}));
    const auto tail = bubble.TailCrossing();
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->Edge, 2);  // bottom
    // The tail follows the line from the box centre (20, 10) to the anchor (30, 30). That line
    // meets y = 20 at x = 25, and the bottom edge, walked from right to left, gives T = (40 - 25)
    // / 40 = 0.375.
    EXPECT_DOUBLE_EQ(tail->T, 0.375);
    const auto points = TailPoints(bubble);
    EXPECT_EQ(points[1], (TdtpPoint{30, 30}));
    EXPECT_DOUBLE_EQ(points[0].Y, 20);
    // The base spreads 0.07 of the edge length to each side of T, measured along the walk from the
    // right end.
    EXPECT_DOUBLE_EQ(points[0].X, 40 - 40 * (0.375 - 0.07));
    EXPECT_DOUBLE_EQ(points[2].X, 40 - 40 * (0.375 + 0.07));

    // Dragged upward the anchor goes 10 mm above the box.
    TdtpSpeechBubble upward;
    // This drag runs upward, from (10, 40) to (50, 20), and yields the same box as above.
    upward.InsertRectFinished({10, 40, 50, 20});
    EXPECT_DOUBLE_EQ(upward.AnchorY(), -10);
    EXPECT_EQ(upward.Bounds(), (TdtpRect{10, 20, 40, 20}));
}

TEST(SpeechBubbleTest, AnchorInsideTheBoxDrawsAPlainRoundedRectangle)
{
    TdtpDocument document;
    auto& bubble = AddBubble(document, {0, 0, 40, 20}, {15, 8});
    EXPECT_FALSE(bubble.TailCrossing().has_value());
    // With no tail, the outline is just the four corner arcs.
    EXPECT_EQ(bubble.Outline().size(), 4u * static_cast<std::size_t>(bubble.CornerSegments() + 1));
}

TEST(SpeechBubbleTest, AnchorAboveTheCentreLeavesTheTopEdgeInItsMiddle)
{
    TdtpDocument document;
    auto& bubble = AddBubble(document, {0, 0, 40, 20}, {20, -15});
    const auto tail = bubble.TailCrossing();
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->Edge, 0);
    // The line from the centre (20, 10) to the anchor (20, -15) crosses the top edge at x = 20,
    // the middle of 40.
    EXPECT_DOUBLE_EQ(tail->T, 0.5);
    const auto points = TailPoints(bubble);
    EXPECT_NEAR(points[0].X, 0.43 * 40, 1e-12);
    EXPECT_NEAR(points[2].X, 0.57 * 40, 1e-12);
    EXPECT_EQ(points[1], (TdtpPoint{20, -15}));
}

// The base is 0.14 of the edge and is not kept clear of the corner's arc.
TEST(SpeechBubbleTest, BaseNearACornerReachesIntoTheArc)
{
    TdtpDocument document;
    // The line from the centre (20, 10) to (-40, -3) reaches x = 0 a third of the way along, at y
    // of about 5.67, before it could reach y = 0, so it crosses the left edge.
    auto& bubble = AddBubble(document, {0, 0, 40, 20}, {-40, -3});
    const auto tail = bubble.TailCrossing();
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->Edge, 3);  // left, walked upward
    const auto points = TailPoints(bubble);
    EXPECT_LT(points[2].Y, bubble.CornerRadiusY());
    // points[2] is the end of the base nearer the top-left corner. It stays on the line x = 0 even
    // inside the arc's height.
    EXPECT_DOUBLE_EQ(points[2].X, 0);
}

TEST(SpeechBubbleTest, MissingAnchorsLoadAsTheTopLeftCorner)
{
    RegisterPublisherShapes();
    TdtpReadResult result;
    auto shapes = ReadShapes(
        R"(<OrvanePublisherShapes version="1" minversion="1"><shape class="TdtpSpeechBubble" Left="5" Top="5" Width="40" Height="20"/></OrvanePublisherShapes>)",
        result);
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(shapes.size(), 1u);
    // The registry built the shape from its class name, so the static cast to the bubble type
    // holds.
    auto& bubble = static_cast<TdtpSpeechBubble&>(*shapes[0]);
    EXPECT_EQ(bubble.AnchorX(), 0);
    EXPECT_EQ(bubble.AnchorY(), 0);
    const auto tail = bubble.TailCrossing();
    ASSERT_TRUE(tail.has_value());
    // With the anchor at the box's own corner, the line from the centre ends on the top-left
    // corner, which reads as the top edge at T = 0.
    EXPECT_EQ(tail->Edge, 0);
    EXPECT_EQ(tail->T, 0);
    const auto points = TailPoints(bubble);
    // The base is not limited to the edge, so its first point lies 0.07 x 40 = 2.8 left of the
    // box.
    EXPECT_NEAR(points[0].X, -0.07 * 40, 1e-12);
    EXPECT_EQ(points[1], (TdtpPoint{0, 0}));
    EXPECT_NEAR(points[2].X, 0.07 * 40, 1e-12);
}

TEST(SpeechBubbleTest, AnchorHandleIsKindElevenAndMovesInOneUndoStep)
{
    TdtpDocument document;
    auto& bubble = AddBubble(document, {10, 10, 40, 20}, {30, 30});
    document.ClearUndo();
    const auto handles = bubble.CreateHandles();
    // Eight sizing handles come first, with the anchor handle last at index 8.
    ASSERT_EQ(handles.size(), 9u);
    EXPECT_EQ(handles.back().Kind, hkAnchor);
    // The handle sits at the box corner (10, 10) plus the anchor (30, 30).
    EXPECT_EQ(handles.back().Position, (TdtpPoint{40, 40}));
    EXPECT_EQ(bubble.AnchorHandle(), 8);

    bubble.MoveHandle(bubble.AnchorHandle(), {5, 60});
    // The handle's page point (5, 60) minus the box corner (10, 10) gives the new anchor.
    EXPECT_EQ(bubble.AnchorX(), -5);
    EXPECT_EQ(bubble.AnchorY(), 50);
    EXPECT_EQ(document.UndoCount(), 1);

    ASSERT_TRUE(document.Undo());
    // The shape is read again from the page after undo, so the checks use the page's current
    // object.
    auto& restored = static_cast<TdtpSpeechBubble&>(document.CurrentPage().Shapes()[0]);
    EXPECT_EQ(restored.AnchorX(), 30);
    EXPECT_EQ(restored.AnchorY(), 30);
    EXPECT_EQ(document.UndoCount(), 0);
    EXPECT_EQ(document.RedoCount(), 1);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(restored.AnchorX(), -5);
    EXPECT_EQ(restored.AnchorY(), 50);
    EXPECT_EQ(document.RedoCount(), 0);

    // A sizing handle still sizes the box.
    bubble.MoveHandle(4, {60, 40});  // bottom-right
    // Handle 4 moves the bottom-right corner to (60, 40), giving width 50 and height 30 from the
    // fixed corner (10, 10).
    EXPECT_EQ(bubble.Bounds(), (TdtpRect{10, 10, 50, 30}));
}

TEST(SpeechBubbleTest, SettingAnEqualAnchorRecordsNothing)
{
    TdtpDocument document;
    auto& bubble = AddBubble(document, {0, 0, 40, 20}, {30, 30});
    document.ClearUndo();
    document.SetModified(false);
    bubble.SetAnchorX(30);
    bubble.SetAnchorY(30);
    // Setting a value equal to the stored one records no step and leaves the modified flag alone.
    EXPECT_EQ(document.UndoCount(), 0);
    EXPECT_FALSE(document.Modified());
    bubble.SetAnchorX(31);
    EXPECT_EQ(document.UndoCount(), 1);
    EXPECT_TRUE(document.Modified());
}

// a is an arc length and n is the segment count expected for it.
struct SegmentCase {
    const char* name;
    double a;
    int n;
};

class QuarterArcTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(QuarterArcTest, SegmentCountFollowsTheArcLength)
{
    EXPECT_EQ(QuarterArcSegments(GetParam().a), GetParam().n);
}

// The counts do not rise steadily: 99 gives 20 segments but 100 gives 10, so the rule changes
// between these lengths.
INSTANTIATE_TEST_SUITE_P(Lengths, QuarterArcTest,
                         ::testing::Values(SegmentCase{"a0_5", 0.5, 1}, SegmentCase{"a2_9", 2.9, 2},
                                           SegmentCase{"a6_9", 6.9, 3}, SegmentCase{"a99", 99, 20},
                                           SegmentCase{"a100", 100, 10}),
                         [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

TEST(QuarterArcTest, UnitPointsRunFromOneZeroToZeroOneAsFloats)
{
    // Three segments give four points at 0, 30, 60 and 90 degrees, compared exactly as float
    // values.
    const auto points = QuarterArcUnitPoints(3);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].Cos, 1.0f);
    EXPECT_EQ(points[0].Sin, 0.0f);
    EXPECT_EQ(points[1].Cos, static_cast<float>(std::cos(std::numbers::pi / 6)));
    EXPECT_EQ(points[3].Cos, 0.0f);
    EXPECT_EQ(points[3].Sin, 1.0f);
}

TEST(RoundRectTest, RadiiAreCappedAtHalfTheSidesAndMayBePercentages)
{
    TdtpRoundRectShape shape;
    shape.SetBounds({0, 0, 40, 20});
    shape.SetRadiusX(100);
    shape.SetRadiusY(3);
    // A radius of 100 is capped at half the width, 20. A radius of 3 is under half the height, 10,
    // and stays as it is.
    EXPECT_EQ(shape.CornerRadiusX(), 20);
    EXPECT_EQ(shape.CornerRadiusY(), 3);
    shape.SetRadiusInPercent(true);
    shape.SetRadiusX(25);
    EXPECT_EQ(shape.CornerRadiusX(), 10);  // 25 % of 40
    EXPECT_EQ(shape.CornerRadiusY(), 0.6);  // 3 % of 20
    // a = 10 x pi / 2 = 15.7, so Ceil(a / 5) = 4 segments; a curve resolution of 2 doubles a.
    EXPECT_EQ(shape.CornerSegments(), 4);
    shape.SetCurveResolution(2);
    // At curve resolution 2, a becomes 31.4, and Ceil(31.4 / 5) = 7.
    EXPECT_EQ(shape.CornerSegments(), 7);
    // The outline starts on the left edge and runs clockwise to the top edge.
    EXPECT_EQ(shape.Outline().front(), (TdtpPoint{0, 0.6}));
    // Index 7 is the last of the first arc's n + 1 = 8 points, where the top edge begins at the x
    // radius of 10.
    EXPECT_EQ(shape.Outline()[7], (TdtpPoint{10, 0}));
}

TEST(SymbolShapesTest, OutlinesAndCapabilitiesMatchTheRectangle)
{
    TdtpTriangleShape triangle;
    triangle.SetBounds({5, 5, 20, 10});
    // The outline is in box coordinates, so the bounds' offset of 5 does not show: the apex is at
    // the top middle, followed by the bottom corners.
    EXPECT_EQ(triangle.Outline(), (std::vector<TdtpPoint>{{10, 0}, {20, 10}, {0, 10}}));
    TdtpDiamondShape diamond;
    diamond.SetBounds({0, 0, 20, 10});
    EXPECT_EQ(diamond.Outline(), (std::vector<TdtpPoint>{{10, 0}, {20, 5}, {10, 10}, {0, 5}}));
    // Capability sets are compared as plain numbers; the triangle's set equals the rectangle's.
    EXPECT_EQ(triangle.Capabilities(), TdtpRectangleShape().Capabilities());
    EXPECT_EQ(diamond.Capabilities(), 65501u);
    EXPECT_EQ(TdtpEllipseShape().Capabilities(), 65500u);
}

TEST(ShapeRegistryTest, OwnShapesRegisterOnceByName)
{
    // A second call must not fail or register duplicates; each name below still creates one shape
    // of its own class.
    RegisterPublisherShapes();
    RegisterPublisherShapes();
    auto& registry = TdtpShapeRegistry::Instance();
    for (const char* name : {"TdtpSpeechBubble", "TdtpTriangleShape", "TdtpDiamondShape", "TdtpGroupShape"}) {
        auto shape = registry.Create(name);
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_EQ(shape->ClassName(), name);
    }
    // A name already taken is refused, and the first factory stays in place.
    EXPECT_FALSE(registry.Register("TdtpSpeechBubble", [] { return std::make_unique<TdtpTriangleShape>(); }));
    EXPECT_EQ(registry.Create("TdtpSpeechBubble")->ClassName(), "TdtpSpeechBubble");
    // An unknown name gives a null pointer.
    EXPECT_EQ(registry.Create("TdtpCloud"), nullptr);
}

}  // namespace
}  // namespace orvane::publisher
