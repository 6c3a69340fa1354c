/*
 * Works out wizard navigation and the button bar from plain data. The page searches walk a vector
 * of enabled flags, WizardButtonState derives the bar's sets, default button and Next caption from
 * the active page, and ArrangeWizardButtons turns the visible set into rectangles. The functions
 * share no state; the caller passes the flags and page sets on each call.
 */
#include "atlas/core/ui/wizard_navigation.h"

namespace orvane::atlas {

std::optional<std::size_t> FindWizardPage(const std::vector<bool>& enabled, std::ptrdiff_t index, int step,
                                          bool enabledOnly)
{
    // A step of 0 would never leave the start, so it finds nothing.
    if (step == 0)
        return std::nullopt;
    const auto count = static_cast<std::ptrdiff_t>(enabled.size());
    // The search begins one step away, so `index` itself is never returned: flags {false, true,
    // true} searched from -1 by +1 give 1.
    for (std::ptrdiff_t at = index + step; at >= 0 && at < count; at += step) {
        if (!enabledOnly || enabled[static_cast<std::size_t>(at)])
            return static_cast<std::size_t>(at);
    }
    return std::nullopt;
}

std::optional<std::size_t> FirstEnabledWizardPage(const std::vector<bool>& enabled)
{
    return FindWizardPage(enabled, -1, +1);
}

std::optional<std::size_t> EnabledWizardPageFrom(const std::vector<bool>& enabled, std::optional<std::size_t> from,
                                                 std::size_t wanted)
{
    if (wanted < enabled.size() && enabled[wanted])
        return wanted;
    // A `from` equal to `wanted` counts as backward. With flags {true, false, false, true}, wanted
    // 2 from 0 searches forward and gives 3; from 3 it searches back and gives 0.
    const bool forward = !from.has_value() || *from < wanted;
    const auto start = static_cast<std::ptrdiff_t>(wanted);
    const int step = forward ? +1 : -1;
    if (auto page = FindWizardPage(enabled, start, step))
        return page;
    return FindWizardPage(enabled, start, -step);
}

TWizardButtonState WizardButtonState(const TWizardPageButtons* activePage, bool activeIsFirstEnabled,
                                     bool hasHelpContext)
{
    using enum TvkWizardButtonKind;
    TWizardButtonState state;
    if (activePage == nullptr) {
        state.Enabled = {bkCancel};
        state.Visible = {bkBack, bkNext, bkCancel};
    } else {
        // Only the enabled set loses Back; its visibility comes from the page unchanged.
        state.Enabled = activeIsFirstEnabled ? activePage->Enabled.Without(bkBack) : activePage->Enabled;
        state.Visible = activePage->Visible;
    }
    if (!hasHelpContext)
        state.Visible = state.Visible.Without(bkHelp);
    const auto usable = [&state](TvkWizardButtonKind kind) { return state.Visible.Has(kind) && state.Enabled.Has(kind); };
    // The default goes only to a button that is both visible and enabled, and stays empty when
    // neither Next nor Finish is.
    if (usable(bkNext))
        state.Default = bkNext;
    else if (usable(bkFinish))
        state.Default = bkFinish;
    state.NextCaption = activePage == nullptr || activePage->NextCaption.empty() ? kDefaultNextCaption
                                                                                  : activePage->NextCaption;
    return state;
}

int WizardBarHeight(const TWizardPageButtons* activePage)
{
    // The bar vanishes only for an active page that shows no button at all.
    return activePage == nullptr || !activePage->Visible.Empty() ? kWizardBarHeight : 0;
}

std::array<TWizardButtonRect, kWizardButtonCount> ArrangeWizardButtons(int width, int bottom, int barHeight,
                                                                       TvkWizardButtonSet visible)
{
    using enum TvkWizardButtonKind;
    std::array<TWizardButtonRect, kWizardButtonCount> rects{};
    // Every rectangle stays zero, with Shown false.
    if (barHeight < 26)
        return rects;
    // A bottom of 400 with a 42-pixel bar puts the buttons' tops at 368.
    const int top = bottom - barHeight + 10;
    const auto place = [&](TvkWizardButtonKind kind, int left) {
        if (!visible.Has(kind))
            return false;
        rects[static_cast<std::size_t>(kind)] = {left, top, kWizardButtonWidth, kWizardButtonHeight, true};
        return true;
    };
    place(bkHelp, 8);

    const bool nextAndFinish = visible.Has(bkNext) && visible.Has(bkFinish);
    // `right` is the left edge of the last button placed; a gap belongs to its place, a width to
    // a visible button only.
    int right = width - 8;
    const auto placeLeftOf = [&](TvkWizardButtonKind kind, int gap) {
        right -= gap;
        if (place(kind, right - kWizardButtonWidth))
            right -= kWizardButtonWidth;
    };
    // At width 500 with Back, Next and Cancel: Cancel at 417, then Finish's gap of 10 and Next's
    // gap of 1 put Next at 331 and Back at 255. With Finish shown too: Finish at 341, Next at 256,
    // Back at 180.
    placeLeftOf(bkCancel, 0);
    placeLeftOf(bkFinish, nextAndFinish ? 1 : 10);
    placeLeftOf(bkNext, nextAndFinish ? 10 : 1);
    placeLeftOf(bkBack, 1);
    return rects;
}

}  // namespace orvane::atlas
