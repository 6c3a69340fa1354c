/*
 * Checks the graticule's grid lines, its saved environment and its change reports. The
 * parameterised cases set both steps, call Lines() and split the result into meridians and
 * parallel halves. A line counts as a meridian when both of its ends share a longitude. The other
 * tests read a graticule built with no settings, round-trip settings through an XML element, and
 * count OnChange calls.
 */
#include <gtest/gtest.h>

#include "testing/case_names.h"

#include "engine/core/globe/graticule.h"
#include "engine/core/xml/xml_document.h"

namespace orvane::engine {
namespace {

// One case: the two steps in degrees and the counts Lines() must give for them. The {0, 10} and
// {-5, 0} cases show that a step of zero or below switches that family of lines off.
struct StepCase {
    std::int32_t longitudeStep;
    std::int32_t latitudeStep;
    std::size_t meridians;
    std::size_t parallelHalves;
};

// Lets googletest print a failing case as its two steps rather than as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << "every " << c.longitudeStep << " by " << c.latitudeStep << " degrees";
}

class GraticuleLines : public ::testing::TestWithParam<StepCase> {};

TEST_P(GraticuleLines, CountsOfMeridiansAndParallels)
{
    TGGraticule graticule(nullptr);
    graticule.SetLongitudeStep(GetParam().longitudeStep);
    graticule.SetLatitudeStep(GetParam().latitudeStep);
    const auto lines = graticule.Lines();
    std::size_t meridians = 0;
    for (const auto& line : lines)
        meridians += line.From.Longitude == line.To.Longitude;
    // For 10 by 10: 360 / 10 = 36 meridians. The parallels at 0, 10, ... 80 stay below 85 degrees,
    // giving nine latitudes of four halves each, 36 in all.
    EXPECT_EQ(meridians, GetParam().meridians);
    EXPECT_EQ(lines.size() - meridians, GetParam().parallelHalves);
}

// Each parallel is four half-lines (two at +L and two at -L), so the equator counts twice.
INSTANTIATE_TEST_SUITE_P(Steps, GraticuleLines,
                         ::testing::Values(StepCase{10, 10, 36, 9 * 4}, StepCase{0, 10, 0, 36},
                                           StepCase{-5, 0, 0, 0}, StepCase{15, 90, 24, 4},
                                           StepCase{360, 85, 1, 4}, StepCase{30, 30, 12, 3 * 4}),
                         [](const auto& info) {
                             // Builds each case's test name from its two steps, so a failing
                             // instance names the steps that broke it.
                             return case_names::Identifier("Every " + case_names::Number(info.param.longitudeStep) + " by " +
                                                           case_names::Number(info.param.latitudeStep));
                         });

// A graticule with no settings keeps its default steps, and its first meridian is split into 180
// segments.
TEST(Graticule, MeridiansStartJustEastOf180AndSpan89Degrees)
{
    TGGraticule graticule(nullptr);
    const auto lines = graticule.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().From, (TGPointLL{-971'999'999, -480'600'000, 0}));
    EXPECT_EQ(lines.front().To, (TGPointLL{-971'999'999, 480'600'000, 0}));
    EXPECT_EQ(lines.front().Segments, 180);
    // No parallel at or beyond 85 degrees.
    for (const auto& line : lines) {
        // Parallels are the lines with equal latitudes at both ends; 459'000'000 is the integer
        // bound the comment above ties to 85 degrees.
        if (line.From.Latitude == line.To.Latitude) {
            EXPECT_LT(std::abs(line.From.Latitude), 459'000'000);
        }
    }
}

// Saving writes Class, a LongStep of 15 and the Pen element, but leaves out LatStep 0 and the
// default draw mode. Loading an element with no step attributes reads both steps as 0, so the
// loaded graticule yields no lines.
TEST(Graticule, EnvironmentLeavesDefaultsOutAndMissingStepsSwitchLinesOff)
{
    TGGraticule graticule(nullptr);
    graticule.SetLongitudeStep(15);
    graticule.SetLatitudeStep(0);
    TGXML_Document document("Graticule");
    graticule.SaveEnvironment(document.Root());
    EXPECT_EQ(document.Root().GetAttribute("Class"), "TGGraticule");
    EXPECT_EQ(document.Root().GetAttribute("LongStep"), "15");
    EXPECT_EQ(document.Root().GetAttribute("LatStep", "absent"), "absent");
    EXPECT_EQ(document.Root().GetAttribute("DrawMode", "absent"), "absent");
    ASSERT_NE(document.Root().FindElement("Pen"), nullptr);

    TGGraticule loaded(nullptr);
    int changes = 0;
    loaded.SetOnChange([&] { ++changes; });
    TGXML_Document bare("Graticule");
    bare.Root().SetAttribute("DrawMode", "2");
    bare.Root().AddElement("Pen").SetAttribute("Color", "clRed");
    // Loading fires OnChange at least once; only a lower bound is checked.
    loaded.LoadEnvironment(&bare.Root());
    EXPECT_EQ(loaded.LongitudeStep(), 0);
    EXPECT_EQ(loaded.LatitudeStep(), 0);
    EXPECT_EQ(loaded.DrawMode(), gdInFront);
    EXPECT_EQ(loaded.GraticulePen().Color(), clRed);
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(loaded.Lines().empty());
}

// Setting a step to its current value (10, the default) reports nothing. The other three changes
// each report once, including the one made through the pen.
TEST(Graticule, ChangesAreReported)
{
    TGGraticule graticule(nullptr);
    int changes = 0;
    graticule.SetOnChange([&] { ++changes; });
    graticule.SetLongitudeStep(10);  // unchanged
    graticule.SetLatitudeStep(20);
    graticule.SetDrawMode(gdNone);
    graticule.GraticulePen().SetColor(clRed);
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace orvane::engine
