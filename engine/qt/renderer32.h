#pragma once

// TGRenderer32: fills polygons and draws thin lines with a coverage rasteriser, optionally
// antialiased and always with the renderer's opacity. Wide, dashed and patterned drawing and
// text go the desktop's way, opaque and aliased. The program's own renderer derives from it.

#include "engine/qt/qt_renderer.h"

namespace orvane::engine {

class TGRenderer32 : public TGQtRenderer {
public:
    static constexpr const char* kClassName = "TGRenderer32";
    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<TGRenderer> Clone() const override;
    void Assign(const TGRenderer& source) override;

    // "AntiAlias", left out when false.
    void SaveEnvironment(TGXML_Element& element) const override;
    void LoadEnvironment(const TGXML_Element* element) override;

    bool Antialiased() const { return antialiased_; }
    void SetAntialiased(bool value) { antialiased_ = value; }

protected:
    void PolyPolygon(const TGChainList& chains, bool closed) override;
    void DrawTextBox(const TRect& rect) override;
    void WritePixel(int x, int y, TColor color, std::uint8_t alpha) override;

private:
    bool antialiased_ = false;
};

}  // namespace orvane::engine
