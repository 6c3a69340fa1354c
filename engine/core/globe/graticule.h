#pragma once

// TGGraticule: the grid of meridians and parallels the globe draws behind or in front of its
// layers. The application sets its steps and pen from the atlas options.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/xml/component.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/geometry/point_ll.h"

namespace orvane::engine {

class TGGlobeDrawing;
class TGRenderer;

enum TGGraticuleDraw : std::uint8_t { gdNone, gdBehind, gdInFront };

// One line of the grid: straight in longitude and latitude, drawn in `Segments` pieces.
struct TGGraticuleLine {
    TGPointLL From;
    TGPointLL To;
    std::int32_t Segments = 1;
    friend bool operator==(const TGGraticuleLine&, const TGGraticuleLine&) = default;
};

class TGGraticule : public TGComponent {
public:
    static constexpr const char* kClassName = "TGGraticule";

    explicit TGGraticule(TGGlobeContext* globe);

    std::string_view ClassName() const override { return kClassName; }
    // Steps and draw mode; a missing step reads as 0, which switches its lines off.
    void LoadEnvironment(const TGXML_Element* element) override;
    void SaveEnvironment(TGXML_Element& element) const override;

    TGGraticuleDraw DrawMode() const { return drawMode_; }
    void SetDrawMode(TGGraticuleDraw mode);
    std::int32_t LongitudeStep() const { return longitudeStep_; }
    void SetLongitudeStep(std::int32_t degrees);
    std::int32_t LatitudeStep() const { return latitudeStep_; }
    void SetLatitudeStep(std::int32_t degrees);
    const TGPen& GraticulePen() const { return pen_; }
    // Every change of the pen is a change of the graticule.
    TGPen& GraticulePen() { return pen_; }
    void SetGraticulePen(const TGPen& pen);

    // Told of every change; the globe redraws.
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

    // The lines of the grid: meridians from 89 S to 89 N, then the parallels below 85 degrees as
    // four half-lines each (the equator twice).
    std::vector<TGGraticuleLine> Lines() const;
    // Draws the lines with the graticule's pen.
    void Render(TGRenderer& renderer, TGGlobeDrawing& drawing) const;

private:
    void Changed() const;
    void HookPen();

    std::int32_t longitudeStep_ = 10;
    std::int32_t latitudeStep_ = 10;
    std::function<void()> onChange_;
    TGGraticuleDraw drawMode_ = gdBehind;
    TGPen pen_;
};

}  // namespace orvane::engine
