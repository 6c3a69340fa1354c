#pragma once

// TGFontTextCache: what was worked out for each text in each realised font (its measured size,
// its laid-out glyphs), kept from render to render. A map draws the same titles frame after
// frame, and measuring or laying out a text means shaping it glyph by glyph; a font and a device
// resolution give one result per text, so each is worked out once. The fonts used least
// recently are dropped, and all texts once too many are kept, to bound the memory.

#include <QFont>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::engine {

template <typename Value>
class TGFontTextCache {
public:
    static constexpr std::size_t kFonts = 8;

    explicit TGFontTextCache(std::size_t maxTexts) : maxTexts_(maxTexts) {}

    // Later finds and adds are for this font on a device of this resolution.
    void Choose(const QFont& font, int dpiX, int dpiY)
    {
        ++choices_;
        const auto same = std::find_if(fonts_.begin(), fonts_.end(), [&](const std::unique_ptr<FontTexts>& known) {
            return known->DpiX == dpiX && known->DpiY == dpiY && known->Font == font;
        });
        if (same != fonts_.end()) {
            chosen_ = static_cast<std::size_t>(same - fonts_.begin());
        } else if (fonts_.size() < kFonts) {
            chosen_ = fonts_.size();
            fonts_.push_back(std::make_unique<FontTexts>());
        } else {
            const auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
                return a->LastChosen < b->LastChosen;
            });
            chosen_ = static_cast<std::size_t>(oldest - fonts_.begin());
            texts_ -= (*oldest)->Texts.size();
            (*oldest)->Texts.clear();
        }
        FontTexts& entry = *fonts_[chosen_];
        entry.Font = font;
        entry.DpiX = dpiX;
        entry.DpiY = dpiY;
        entry.LastChosen = choices_;
    }

    // The value kept for the text in the chosen font, or null.
    Value* Find(std::string_view text)
    {
        if (chosen_ >= fonts_.size())
            return nullptr;
        TextMap& texts = fonts_[chosen_]->Texts;
        const auto found = texts.find(text);
        return found == texts.end() ? nullptr : &found->second;
    }

    // Keeps the value for the text in the chosen font (a font must have been chosen).
    Value& Add(std::string_view text, Value value)
    {
        if (texts_ >= maxTexts_) {
            for (const std::unique_ptr<FontTexts>& font : fonts_)
                font->Texts.clear();
            texts_ = 0;
        }
        const auto [at, added] = fonts_.at(chosen_)->Texts.insert_or_assign(std::string(text), std::move(value));
        texts_ += added ? 1 : 0;
        return at->second;
    }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
    struct FontTexts {
        QFont Font;
        int DpiX = 0;
        int DpiY = 0;
        std::uint64_t LastChosen = 0;
        TextMap Texts;
    };

    std::size_t maxTexts_;
    std::size_t texts_ = 0;
    std::vector<std::unique_ptr<FontTexts>> fonts_;
    std::size_t chosen_ = 0;
    std::uint64_t choices_ = 0;
};

}  // namespace orvane::engine
