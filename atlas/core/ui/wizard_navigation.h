#pragma once

// The rules of the wizard control (atlas/qt/wizard) that need no widgets: which page Next and
// Back go to over the pages' enabled flags, which buttons a page shows and enables, and where the
// buttons stand in the bar.
//
// Invariants:
// - Disabled pages are never shown: every search for a page to show asks for enabled pages.
// - The first enabled page never offers Back, whatever its own button set says.
// - A button that is not visible takes no room in the bar; the gaps between the places of the
//   buttons stay, so Back and Next keep their pairing whichever buttons show.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace orvane::atlas {

enum class TvkWizardButtonKind : std::uint8_t {
    bkBack = 0,
    bkNext = 1,
    bkFinish = 2,
    bkCancel = 3,
    bkHelp = 4,
};

inline constexpr std::size_t kWizardButtonCount = 5;

// A set of button kinds: bit n for kind n.
class TvkWizardButtonSet {
public:
    constexpr TvkWizardButtonSet() = default;
    constexpr TvkWizardButtonSet(std::initializer_list<TvkWizardButtonKind> kinds)
    {
        for (const TvkWizardButtonKind kind : kinds)
            bits_ = static_cast<std::uint8_t>(bits_ | Bit(kind));
    }
    static constexpr TvkWizardButtonSet All()
    {
        return {TvkWizardButtonKind::bkBack, TvkWizardButtonKind::bkNext, TvkWizardButtonKind::bkFinish,
                TvkWizardButtonKind::bkCancel, TvkWizardButtonKind::bkHelp};
    }

    constexpr bool Has(TvkWizardButtonKind kind) const { return (bits_ & Bit(kind)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TvkWizardButtonSet With(TvkWizardButtonKind kind) const
    {
        return FromBits(static_cast<std::uint8_t>(bits_ | Bit(kind)));
    }
    constexpr TvkWizardButtonSet Without(TvkWizardButtonKind kind) const
    {
        return FromBits(static_cast<std::uint8_t>(bits_ & ~Bit(kind)));
    }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool operator==(const TvkWizardButtonSet&) const = default;

private:
    static constexpr std::uint8_t Bit(TvkWizardButtonKind kind)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
    }
    static constexpr TvkWizardButtonSet FromBits(std::uint8_t bits)
    {
        TvkWizardButtonSet set;
        set.bits_ = bits;
        return set;
    }

    std::uint8_t bits_ = 0;
};

// The buttons of a new page: all enabled; Back, Next, Cancel and Help visible.
inline constexpr TvkWizardButtonSet kDefaultEnabledButtons = TvkWizardButtonSet::All();
inline constexpr TvkWizardButtonSet kDefaultVisibleButtons = {
    TvkWizardButtonKind::bkBack, TvkWizardButtonKind::bkNext, TvkWizardButtonKind::bkCancel,
    TvkWizardButtonKind::bkHelp};

// The caption Next has when the page names none.
inline constexpr const char* kDefaultNextCaption = "&Next >";

// The page found by stepping from `index` by `step` (+1 or -1) until a page inside the list is
// enabled (any page when `enabledOnly` is false); nothing when the steps leave the list. `index`
// may lie outside the list (-1 searches from before the first page).
std::optional<std::size_t> FindWizardPage(const std::vector<bool>& enabled, std::ptrdiff_t index, int step,
                                          bool enabledOnly = true);

// The first enabled page, or nothing.
std::optional<std::size_t> FirstEnabledWizardPage(const std::vector<bool>& enabled);

// The page to show when `wanted` is asked for: itself when enabled, else the first enabled page
// from it in the direction of travel (forward when there is no page `from` or it lies before
// `wanted`), else the first enabled page the other way; nothing when no page is enabled. A page
// that disables itself while active asks for itself with no `from`, so the wizard moves on.
std::optional<std::size_t> EnabledWizardPageFrom(const std::vector<bool>& enabled, std::optional<std::size_t> from,
                                                 std::size_t wanted);

// What a page asks of the bar.
struct TWizardPageButtons {
    TvkWizardButtonSet Enabled = kDefaultEnabledButtons;
    TvkWizardButtonSet Visible = kDefaultVisibleButtons;
    std::string NextCaption;  // empty: kDefaultNextCaption
};

// The state of the bar's buttons for the active page.
struct TWizardButtonState {
    TvkWizardButtonSet Enabled;
    TvkWizardButtonSet Visible;  // what shows: Help only with a help context
    std::optional<TvkWizardButtonKind> Default;  // Next when usable, else Finish when usable
    std::string NextCaption;
};

// The bar's buttons: without a page only Cancel is enabled of Back, Next and Cancel; with one its
// sets, less Back on the first enabled page (the caller also takes Back out of that page's own
// set, where it stays out). Help shows only when `hasHelpContext`.
TWizardButtonState WizardButtonState(const TWizardPageButtons* activePage, bool activeIsFirstEnabled,
                                     bool hasHelpContext);

// The bar's height: 42 pixels while the active page shows a button or there is no page, else 0.
inline constexpr int kWizardBarHeight = 42;
int WizardBarHeight(const TWizardPageButtons* activePage);

struct TWizardButtonRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Shown = false;
    bool operator==(const TWizardButtonRect&) const = default;
};

inline constexpr int kWizardButtonWidth = 75;
inline constexpr int kWizardButtonHeight = 25;

// The buttons of a wizard `width` pixels wide whose bar of `barHeight` pixels ends at `bottom`,
// indexed by kind. A bar below 26 pixels collapses every button to nothing. Otherwise each
// visible button is 25 x 75, 10 pixels below the bar's top; Help 8 pixels from the left; from
// the right, 8 pixels in: Cancel, a gap (10, or 1 when Next and Finish both show), Finish, a gap
// (1, or 10 when both show), Next, a gap of 1, Back.
std::array<TWizardButtonRect, kWizardButtonCount> ArrangeWizardButtons(int width, int bottom, int barHeight,
                                                                       TvkWizardButtonSet visible);

}  // namespace orvane::atlas
