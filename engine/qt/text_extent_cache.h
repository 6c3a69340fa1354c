#pragma once

// TGTextExtentCache: the measured size of each text in each realised font, kept from render to
// render. A map draws the same titles frame after frame, and measuring a text means laying it
// out glyph by glyph; a font and a device resolution give one size per text, so it is measured
// once. The fonts used least recently, and the texts of a font that has met too many, are
// dropped to bound the memory.

#include <QFont>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGTextExtentCache {
public:
    static constexpr std::size_t kFonts = 8;
    static constexpr std::size_t kTextsPerFont = 1 << 16;

    // Later finds and adds are for this font on a device of this resolution.
    void Choose(const QFont& font, int dpiX, int dpiY);
    std::optional<TGTextExtent> Find(std::string_view text) const;
    void Add(std::string_view text, const TGTextExtent& extent);
    void Clear();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TextExtents = std::unordered_map<std::string, TGTextExtent, TextHash, std::equal_to<>>;
    struct FontExtents {
        QFont Font;
        int DpiX = 0;
        int DpiY = 0;
        std::uint64_t LastChosen = 0;
        TextExtents Texts;
    };

    std::vector<FontExtents> fonts_;
    std::size_t chosen_ = 0;
    std::uint64_t choices_ = 0;
};

}  // namespace orvane::engine
