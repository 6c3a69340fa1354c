/*
 * Keeps the measured extent of each text for up to kFonts fonts, each paired with a device
 * resolution. Choose selects, adds or recycles the entry that later Find and Add calls use. Before
 * the first Choose and after Clear, Find returns nothing and Add drops its text.
 */
#include "engine/qt/text_extent_cache.h"

#include <algorithm>

namespace orvane::engine {

void TGTextExtentCache::Choose(const QFont& font, int dpiX, int dpiY)
{
    ++choices_;
    const auto same = std::find_if(fonts_.begin(), fonts_.end(), [&](const FontExtents& known) {
        return known.DpiX == dpiX && known.DpiY == dpiY && known.Font == font;
    });
    if (same != fonts_.end()) {
        chosen_ = static_cast<std::size_t>(same - fonts_.begin());
    } else if (fonts_.size() < kFonts) {
        chosen_ = fonts_.size();
        fonts_.emplace_back();
    } else {
        // All slots are taken, so the entry chosen least recently is reused and its texts are
        // dropped: a ninth distinct font replaces the one unused longest.
        const auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const FontExtents& a, const FontExtents& b) {
            return a.LastChosen < b.LastChosen;
        });
        chosen_ = static_cast<std::size_t>(oldest - fonts_.begin());
        oldest->Texts.clear();
    }
    FontExtents& entry = fonts_[chosen_];
    entry.Font = font;
    entry.DpiX = dpiX;
    entry.DpiY = dpiY;
    entry.LastChosen = choices_;
}

std::optional<TGTextExtent> TGTextExtentCache::Find(std::string_view text) const
{
    if (chosen_ >= fonts_.size())
        return std::nullopt;
    const TextExtents& texts = fonts_[chosen_].Texts;
    const auto found = texts.find(text);
    if (found == texts.end())
        return std::nullopt;
    return found->second;
}

void TGTextExtentCache::Add(std::string_view text, const TGTextExtent& extent)
{
    if (chosen_ >= fonts_.size())
        return;
    TextExtents& texts = fonts_[chosen_].Texts;
    // At the limit every text of this font is dropped, not just one. A text already present keeps
    // its first extent, because emplace does not replace it.
    if (texts.size() >= kTextsPerFont)
        texts.clear();
    texts.emplace(text, extent);
}

void TGTextExtentCache::Clear()
{
    fonts_.clear();
    chosen_ = 0;
}

}  // namespace orvane::engine
