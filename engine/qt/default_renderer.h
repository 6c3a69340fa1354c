#pragma once

// TGDefaultRenderer: the renderer a globe uses when no other is set. It draws as the desktop's
// own graphics calls do: aliased, opaque, without the renderer's opacity.

#include "engine/qt/qt_renderer.h"

namespace orvane::engine {

class TGDefaultRenderer : public TGQtRenderer {
public:
    static constexpr const char* kClassName = "TGDefaultRenderer";
    std::string_view ClassName() const override { return kClassName; }
    std::unique_ptr<TGRenderer> Clone() const override;

protected:
    void PolyPolygon(const TGChainList& chains, bool closed) override;
    void DrawTextBox(const TRect& rect) override;
    void WritePixel(int x, int y, TColor color, std::uint8_t alpha) override;
};

}  // namespace orvane::engine
