#pragma once

// What the atlas options dialog does without its window: the working copy of the options it
// edits, the options it is bound to, and the meaning of its radio items and style ticks.
//
// The dialog's radio items do not follow the stored values: the visibility groups list
// automatic, always, never (values 2, 1, 0); the latitude and longitude lines list below land,
// above land, not shown (values 1, 2, 0). Shapes and scale legends list their values in order.

#include "atlas/core/options/atlas_options.h"

namespace orvane::atlas {

// Radio items and the values they stand for; an item out of range gives the first item's value.
TLayerVisibility VisibilityOfItem(int item);
int ItemOfVisibility(TLayerVisibility value);
TGraticuleMode GraticuleOfItem(int item);
int ItemOfGraticule(TGraticuleMode value);
TMapShape ShapeOfItem(int item);
TScaleLegendSize ScaleLegendOfItem(int item);

// The style ticks of a font are told apart by their tags: 1 bold, 2 italic, 3 underline. Other
// tags change nothing.
inline constexpr int kBoldTag = 1;
inline constexpr int kItalicTag = 2;
inline constexpr int kUnderlineTag = 3;
void SetFontStyle(TAtlasFont& font, int tag, bool on);

// The options one run of the dialog works on. The working copy starts with the defaults; binding
// copies the bound options into it. Writing back reports whether the bound options changed, so
// that the atlas can be marked modified: a change of look is a change of the atlas.
class TAtlasOptionsEditing {
public:
    // Binds to `source` (not owned; null unbinds). Nothing happens when already bound to it, and
    // false is given; otherwise the working copy becomes a copy of `source` (the defaults for
    // null) and true is given: the controls must be filled again.
    bool SetOptions(TAtlasOptions* source);

    TAtlasOptions& WorkingOptions() { return working_; }
    const TAtlasOptions& WorkingOptions() const { return working_; }
    TAtlasOptions* SourceOptions() const { return source_; }

    // Copies the working options into the bound ones ("&Apply" and OK). True when the bound
    // options differed; nothing without a binding.
    bool CopyToSource();
    // Whether any write back of this run changed the bound options.
    bool SourceChanged() const { return sourceChanged_; }

    // The working options become a copy of `defaults` ("&Reset to Default").
    void ResetTo(const TAtlasOptions& defaults) { working_ = defaults; }
    // `defaults` become a copy of the working options ("&Set as Default"); the caller saves them.
    void MakeDefault(TAtlasOptions& defaults) const { defaults = working_; }

private:
    TAtlasOptions working_;
    TAtlasOptions* source_ = nullptr;
    bool sourceChanged_ = false;
};

}  // namespace orvane::atlas
