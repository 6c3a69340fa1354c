/*
 * Maps the options dialog's radio items to option values and back through small fixed tables, and
 * sets a font's style ticks. TAtlasOptionsEditing keeps a working copy of the options and writes
 * it into the bound options, reporting whether they changed.
 */
#include "atlas/core/options/atlas_options_editing.h"

#include <array>

namespace orvane::atlas {
namespace {

// The tables are in the dialog's item order, not value order: item 0 is automatic (value 2) and
// item 2 is off (value 0).
constexpr std::array<TLayerVisibility, 3> kVisibilityItems{lvAutomatic, lvOn, lvOff};
constexpr std::array<TGraticuleMode, 3> kGraticuleItems{gmBehind, gmInFront, gmOff};

template <typename T, std::size_t N>
T ValueOfItem(const std::array<T, N>& items, int item)
{
    // An item outside the table, e.g. -1 or 3, gives items[0], so a stray radio index reads as
    // automatic, behind, spherical or large.
    return item >= 0 && item < static_cast<int>(N) ? items[static_cast<std::size_t>(item)] : items[0];
}

template <typename T, std::size_t N>
int ItemOfValue(const std::array<T, N>& items, T value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (items[i] == value)
            return static_cast<int>(i);
    // A value missing from the table selects the first item.
    return 0;
}

}  // namespace

TLayerVisibility VisibilityOfItem(int item) { return ValueOfItem(kVisibilityItems, item); }
int ItemOfVisibility(TLayerVisibility value) { return ItemOfValue(kVisibilityItems, value); }
TGraticuleMode GraticuleOfItem(int item) { return ValueOfItem(kGraticuleItems, item); }
int ItemOfGraticule(TGraticuleMode value) { return ItemOfValue(kGraticuleItems, value); }

TMapShape ShapeOfItem(int item)
{
    return ValueOfItem(std::array<TMapShape, 3>{msSpherical, msCartesian, msMercator}, item);
}

TScaleLegendSize ScaleLegendOfItem(int item)
{
    return ValueOfItem(std::array<TScaleLegendSize, 3>{slLarge, slNormal, slNone}, item);
}

void SetFontStyle(TAtlasFont& font, int tag, bool on)
{
    switch (tag) {
    case kBoldTag: font.Bold = on; break;
    case kItalicTag: font.Italic = on; break;
    case kUnderlineTag: font.Underline = on; break;
    default: break;
    }
}

bool TAtlasOptionsEditing::SetOptions(TAtlasOptions* source)
{
    // Binding again to the same options keeps the working copy, so edits in progress are not lost.
    if (source == source_)
        return false;
    source_ = source;
    if (source)
        working_.Assign(source);
    else
        working_.SetDefaults();
    return true;
}

bool TAtlasOptionsEditing::CopyToSource()
{
    // Equal options are not written, so an Apply without edits leaves sourceChanged_ false and the
    // atlas unmodified.
    if (!source_ || *source_ == working_)
        return false;
    source_->Assign(&working_);
    // Stays set for the rest of the run; a later write back that changes nothing does not clear
    // it.
    sourceChanged_ = true;
    return true;
}

}  // namespace orvane::atlas
