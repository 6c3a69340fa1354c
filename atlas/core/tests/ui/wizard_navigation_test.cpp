#include "atlas/core/ui/wizard_navigation.h"
#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using enum TvkWizardButtonKind;

TEST(WizardNavigation, NextAndBackSkipDisabledPagesAndStopAtTheEnds)
{
    // A, B (disabled), C.
    const std::vector<bool> pages = {true, false, true};
    EXPECT_EQ(FindWizardPage(pages, 0, +1), 2u);
    EXPECT_EQ(FindWizardPage(pages, 2, -1), 0u);
    EXPECT_EQ(FindWizardPage(pages, 2, +1), std::nullopt);
    EXPECT_EQ(FindWizardPage(pages, 0, -1), std::nullopt);
    EXPECT_EQ(FindWizardPage(pages, 0, +1, false), 1u);
    EXPECT_EQ(FirstEnabledWizardPage(pages), 0u);

    const std::vector<bool> firstDisabled = {false, false, true};
    EXPECT_EQ(FirstEnabledWizardPage(firstDisabled), 2u);
    const std::vector<bool> none = {false, false};
    EXPECT_EQ(FirstEnabledWizardPage(none), std::nullopt);
}

TEST(WizardNavigation, ADisabledPageHandsOnInTheDirectionOfTravel)
{
    // 0 .. 4 with 2 disabled.
    const std::vector<bool> pages = {true, true, false, true, true};
    EXPECT_EQ(EnabledWizardPageFrom(pages, 1, 2), 3u);             // coming from before: forward
    EXPECT_EQ(EnabledWizardPageFrom(pages, 4, 2), 1u);             // coming from after: backward
    EXPECT_EQ(EnabledWizardPageFrom(pages, std::nullopt, 2), 3u);  // itself, disabled while active
    EXPECT_EQ(EnabledWizardPageFrom(pages, 0, 3), 3u);             // an enabled page is itself
    // The last page disables itself: the other way.
    const std::vector<bool> lastGone = {true, true, false};
    EXPECT_EQ(EnabledWizardPageFrom(lastGone, std::nullopt, 2), 1u);
    const std::vector<bool> none = {false, false};
    EXPECT_EQ(EnabledWizardPageFrom(none, std::nullopt, 0), std::nullopt);
}

TEST(WizardNavigation, ButtonStateOfTheActivePage)
{
    // No page: Cancel alone enabled of Back, Next, Cancel.
    const TWizardButtonState empty = WizardButtonState(nullptr, false, false);
    EXPECT_EQ(empty.Enabled, (TvkWizardButtonSet{bkCancel}));
    EXPECT_EQ(empty.Visible, (TvkWizardButtonSet{bkBack, bkNext, bkCancel}));
    EXPECT_EQ(empty.Default, std::nullopt);
    EXPECT_EQ(empty.NextCaption, "&Next >");

    TWizardPageButtons page;
    // The first enabled page never offers Back, though its own set has it.
    const TWizardButtonState first = WizardButtonState(&page, true, false);
    EXPECT_FALSE(first.Enabled.Has(bkBack));
    EXPECT_TRUE(first.Visible.Has(bkBack));
    EXPECT_FALSE(first.Visible.Has(bkHelp));  // no help context
    EXPECT_EQ(first.Default, bkNext);
    const TWizardButtonState later = WizardButtonState(&page, false, true);
    EXPECT_TRUE(later.Enabled.Has(bkBack));
    EXPECT_TRUE(later.Visible.Has(bkHelp));

    // Next hidden or disabled: Finish is the default when it can be pressed.
    page.Visible = {bkBack, bkFinish, bkCancel};
    page.NextCaption = "&Import";
    const TWizardButtonState last = WizardButtonState(&page, false, false);
    EXPECT_EQ(last.Default, bkFinish);
    EXPECT_EQ(last.NextCaption, "&Import");
    page.Enabled = page.Enabled.Without(bkFinish);
    EXPECT_EQ(WizardButtonState(&page, false, false).Default, std::nullopt);
}

TEST(WizardNavigation, TheBarGoesWhenThePageShowsNoButton)
{
    TWizardPageButtons page;
    EXPECT_EQ(WizardBarHeight(nullptr), 42);
    EXPECT_EQ(WizardBarHeight(&page), 42);
    page.Visible = {};
    EXPECT_EQ(WizardBarHeight(&page), 0);
    // A bar too low for the buttons collapses them.
    for (const TWizardButtonRect& rect : ArrangeWizardButtons(492, 356, 0, TvkWizardButtonSet::All()))
        EXPECT_FALSE(rect.Shown);
    for (const TWizardButtonRect& rect : ArrangeWizardButtons(492, 356, 25, TvkWizardButtonSet::All()))
        EXPECT_FALSE(rect.Shown);
}

// Left edges of Back, Next, Finish, Cancel, Help in a bar of 492 x 42 at the bottom of 356
// pixels; -1 for a button that does not show.
struct ButtonLayoutCase {
    const char* name;
    TvkWizardButtonSet visible;
    std::array<int, kWizardButtonCount> lefts;
};

void PrintTo(const ButtonLayoutCase& c, std::ostream* out) { *out << c.name; }

class WizardButtonLayout : public ::testing::TestWithParam<ButtonLayoutCase> {};

TEST_P(WizardButtonLayout, ButtonsStandWhereTheBarPutsThem)
{
    const ButtonLayoutCase& c = GetParam();
    const auto rects = ArrangeWizardButtons(492, 356, 42, c.visible);
    for (std::size_t kind = 0; kind < kWizardButtonCount; ++kind) {
        SCOPED_TRACE(kind);
        if (c.lefts[kind] < 0) {
            EXPECT_FALSE(rects[kind].Shown);
            continue;
        }
        EXPECT_EQ(rects[kind], (TWizardButtonRect{c.lefts[kind], 324, 75, 25, true}));
    }
}

// Cancel's right edge is 484: 8 pixels in from 492.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardButtonLayout,
    ::testing::Values(
        // Back, Next, gap of 10, Cancel (Finish takes no room; its gap of 10 and Next's 1 stay).
        ButtonLayoutCase{"BackNextCancel", {bkBack, bkNext, bkCancel}, {{247, 323, -1, 409, -1}}},
        // Back, Next, a gap, Finish, Cancel.
        ButtonLayoutCase{"NextAndFinish", {bkBack, bkNext, bkFinish, bkCancel}, {{172, 248, 333, 409, -1}}},
        // Back, Finish, a gap, Cancel.
        ButtonLayoutCase{"FinishAlone", {bkBack, bkFinish, bkCancel}, {{247, -1, 324, 409, -1}}},
        ButtonLayoutCase{"HelpAtTheLeft", {bkHelp, bkCancel}, {{-1, -1, -1, 409, 8}}},
        ButtonLayoutCase{"NoCancel", {bkBack, bkNext}, {{322, 398, -1, -1, -1}}}),
    case_names::ByName());

}  // namespace
}  // namespace orvane::atlas
