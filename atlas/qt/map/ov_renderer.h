#pragma once

// TOVRenderer: the renderer the map frame installs in its globe. It is the engine's antialiased
// renderer with two additions: a print scale, by which text, marker symbols and label gaps grow
// while the map is drawn for the Publisher, and outlined ("halo") text drawn as eight copies in
// the font's background colour beneath the text.
//
// A map draws thousands of marker symbols of a few styles and measures and draws the same labels
// frame after frame, so while it draws into its own image it keeps the picture of each small
// plain ellipse it drew (the same pixels, blended in one copy), the size of each text it
// measured, and (through the engine's renderer) the picture of each outlined label, its copies
// and text together.

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "atlas/core/markers/print_scale.h"
#include "engine/qt/renderer32.h"

namespace orvane::atlas {

class TOVRenderer : public engine::TGRenderer32, public IOVPrintScale {
public:
    static constexpr const char* kClassName = "TOVRenderer";

    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<engine::TGRenderer> Clone() const override;
    // Takes the scale of another TOVRenderer, then the engine's settings.
    void Assign(const engine::TGRenderer& source) override;

    // 1.0 after creation; the map frame sets it for a render into another canvas.
    float Scale() const { return scale_; }
    void SetScale(float scale) { scale_ = scale; }
    float PrintScale() const override { return scale_; }

    // The text at round(size x Scale); a halo font draws eight copies round(Scale) pixels around
    // the text in its background colour first (none when that rounds to 0), as one
    // TextOutWithCopies. The font's size and style are as before afterwards.
    void TextOut(const engine::TRect& rect, std::string_view text) override;
    // Measured at round(size x Scale), so placed labels have the size they are drawn at.
    engine::TRect TitleRect(int x, int y, std::string_view text, engine::TGTitleAlignment alignment,
                            int offset) override;
    void Ellipse(const engine::TRect& rect) override;
    engine::TGTextExtent MeasureText(std::string_view text) override;

    // Entries kept at most by each cache; a full cache starts again.
    static constexpr std::size_t kMaxSprites = 256;
    static constexpr std::size_t kMaxMeasures = 65536;
    // Fonts whose measures are kept at once; one more starts again.
    static constexpr std::size_t kMaxMeasureFonts = 16;

private:
    // What an ellipse's picture depends on: its size, the pen and the brush as realised.
    using SpriteKey = std::array<std::int64_t, 9>;
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& key) const;
    };
    // A remembered ellipse. Aliased drawing in solid colours covers a pixel wholly or not at
    // all; such a picture is kept as the runs of covered pixels of each row, which are copied
    // into the image instead of blended (the same pixels, without the painter's round trip).
    struct Sprite {
        QImage Picture;
        bool Solid = false;
        // The rows' runs of covered pixels, row by row from the top.
        struct Run {
            int Row;
            int First;
            int Past;  // the column past the last
        };
        std::vector<Run> Runs;
    };
    // What a text's width depends on besides the text: the face, the height the font is
    // realised at, the styles that change the letters, and the resolution.
    struct MeasureFont {
        std::string Name;
        std::array<std::int64_t, 6> Values{};
        bool operator==(const MeasureFont&) const = default;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TextExtents = std::unordered_map<std::string, engine::TGTextExtent, TextHash, std::equal_to<>>;

    // The picture of an ellipse of the current pen and brush, or null when they cannot be kept
    // as one (patterns, dashes, large shapes, drawing onto another painter).
    const Sprite* EllipseSprite(int width, int height);
    // Copies a solid sprite's covered pixels with its top-left corner at (x, y); false when the
    // painter is not plainly drawing into an image of its own, so that the painter must draw it.
    bool CopySprite(const Sprite& sprite, int x, int y);
    // The measures kept for the current font.
    TextExtents& MeasuresOfFont();

    float scale_ = 1.0f;
    std::unordered_map<SpriteKey, Sprite, SpriteKeyHash> sprites_;
    std::vector<std::pair<MeasureFont, TextExtents>> measures_;
    std::size_t measureCount_ = 0;
};

}  // namespace orvane::atlas
