/*
 * Works out the scale legend's geometry and texts from the options and a few measurements of the
 * view, then draws the legend on the globe's renderer. ComputeScaleLegend is arithmetic on a
 * TScaleLegendView, which ScaleLegendViewOf fills from the renderer, the projector and the
 * preferences. DrawScaleLegend combines the two, then paints a translucent box, a bar of
 * alternating segments and the texts.
 */
#include "atlas/core/options/scale_legend.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "atlas/core/markers/print_scale.h"
#include "atlas/core/settings/preferences.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/globe/globe.h"

namespace orvane::atlas {
namespace {

using namespace engine;

std::int32_t RoundHalfEven(double value)
{
    // NaN, infinities and values too large for an int32 give 0. The unit fallback treats 0 as too
    // small.
    if (!std::isfinite(value) || std::fabs(value) > 2e9)
        return 0;
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::string UnitText(std::string_view format, std::int32_t value, TGUnitTypes unit)
{
    char text[64];
    // The format takes the number and then the unit name. snprintf cuts text longer than 63
    // characters.
    std::snprintf(text, sizeof text, std::string(format).c_str(), static_cast<int>(value), UnitsToStr(unit).c_str());
    return text;
}

}  // namespace

TGUnitTypes LegendUnit(places::DistanceUnits units)
{
    switch (units) {
    case places::DistanceUnits::Kilometres: return guKilometer;
    case places::DistanceUnits::NauticalMiles: return guNauticalMile;
    default: return guMile;
    }
}

// Metres go with kilometres, and feet with both miles and nautical miles.
TGUnitTypes SmallerLegendUnit(places::DistanceUnits units)
{
    return units == places::DistanceUnits::Kilometres ? guMeter : guFeet;
}

std::optional<TScaleLegendLayout> ComputeScaleLegend(const TAtlasOptions& options, const TScaleLegendView& view)
{
    if (options.ScaleLegend == slNone)
        return std::nullopt;
    const double s = view.Scale;
    TScaleLegendLayout layout;
    // d is one inch in pixels at the print scale. For example, 96 DPI at scale 1 gives d = 96, e =
    // 192 for the large legend, m = 9, l = 6, o = 3. A 10 pt font gives f = 12 (12.5 rounded to
    // even) and th = 30.
    layout.d = RoundHalfEven(view.DPI * s);
    const int k = options.ScaleLegend == slLarge ? 2 : 1;
    layout.e = k * layout.d;
    layout.m = layout.d / 10;
    layout.f = RoundHalfEven(options.ScaleFont.Size * 1.25 * s);
    layout.l = layout.d / 15;
    layout.o = layout.l / 2;
    layout.th = 2 * layout.f + layout.l;
    // x0 and y0 are the top left of the text and bar block. The box's right edge, x0+e+l, lands m
    // pixels inside the width, and its bottom edge, y0+th+o, lands m pixels above the height.
    layout.x0 = view.Width - layout.l - layout.m - layout.e;
    layout.y0 = view.Height - layout.o - layout.m - layout.th;

    // The bar is k inches on screen, so it spans k inches of globe units. If that rounds to 0 in
    // the main unit, the smaller unit is used.
    const double span = k * static_cast<double>(view.GUPerInch) * s;
    TGUnitTypes unit = LegendUnit(view.Units);
    std::int32_t n = RoundHalfEven(GUToUnits(unit, span));
    if (n == 0) {
        unit = SmallerLegendUnit(view.Units);
        n = RoundHalfEven(GUToUnits(unit, span));
    }
    layout.DistanceText = UnitText("%d %s", n, unit);

    unit = LegendUnit(view.Units);
    std::int32_t v = RoundHalfEven(GUToUnits(unit, view.ViewDistance));
    // A view distance that rounds to 0 gives no altitude text. Below 5 main units it is shown in
    // the smaller unit, e.g. 3 km becomes 3000 m.
    if (v > 0) {
        if (v < 5) {
            unit = SmallerLegendUnit(view.Units);
            v = RoundHalfEven(GUToUnits(unit, view.ViewDistance));
        }
        layout.AltitudeText = UnitText("Altitude %d %s", v, unit);
    }
    return layout;
}

TScaleLegendView ScaleLegendViewOf(TGGlobe& globe)
{
    const TGRenderer& renderer = globe.Renderer();
    TScaleLegendView view;
    view.Width = renderer.Width();
    view.Height = renderer.Height();
    view.DPI = renderer.DPI();
    view.Scale = PrintScaleOf(renderer);
    view.GUPerInch = globe.Projector().GUPerInch();
    view.ViewDistance = globe.Projector().ViewDistance();
    // Without preferences the view keeps its default units.
    if (HasPreferences())
        view.Units = Preferences().DistanceUnits;
    return view;
}

void TAtlasOptions::DrawScaleLegend(TGGlobe& globe) const
{
    TGRenderer& renderer = globe.Renderer();
    const std::optional<TScaleLegendLayout> legend = ComputeScaleLegend(*this, ScaleLegendViewOf(globe));
    if (!legend)
        return;
    const TScaleLegendLayout& g = *legend;

    TGFont font;
    TGFontStyles style = 0;
    if (ScaleFont.Bold)
        style |= FontStyleBit(gfsBold);
    if (ScaleFont.Italic)
        style |= FontStyleBit(gfsItalic);
    if (ScaleFont.Underline)
        style |= FontStyleBit(gfsUnderline);
    if (ScaleFont.StrikeOut)
        style |= FontStyleBit(gfsStrikeOut);
    if (ScaleOutline)
        style |= FontStyleBit(gfsHalo);
    font.Define(ScaleFont.Name, Colors.ScaleText(), Colors.ScaleBackground(), ScaleFont.Size, guPixel, 0, style, 255);
    renderer.SetFont(&font);
    renderer.SetAlpha(255);

    TGPen pen;
    pen.Define(Colors.ScaleForeground(), gpsSolid, 1, guPixel);
    TGBrush brush;
    brush.Define(Colors.ScaleBackground(), Colors.ScaleBackground(), gbsSolid);
    renderer.SetPen(&pen);
    renderer.SetBrush(&brush);
    renderer.SetAlpha(192);
    // The box reaches l beyond the bar on each side and o above and below the block. It is drawn
    // at alpha 192 so the map shows through.
    const std::vector<TPoint> box{{g.x0 - g.l, g.y0 - g.o},
                                  {g.x0 + g.e + g.l, g.y0 - g.o},
                                  {g.x0 + g.e + g.l, g.y0 + g.th + g.o},
                                  {g.x0 - g.l, g.y0 + g.th + g.o}};
    renderer.DrawPoly(box, true);
    renderer.SetAlpha(255);

    pen.Define(Colors.ScaleText(), gpsSolid, 1, guPixel);
    renderer.SetPen(&pen);
    // Each rectangle runs from i tenths of the bar to its right end and covers the one before. The
    // result is five alternating tenths starting with the background, then the foreground over the
    // right half, from i = 5.
    for (int i = 0; i <= 5; ++i) {
        brush.Define(i % 2 == 0 ? Colors.ScaleBackground() : Colors.ScaleForeground(), Colors.ScaleBackground(), gbsSolid);
        renderer.SetBrush(&brush);
        renderer.Rectangle({g.x0 + i * (g.e / 10), g.y0 + g.f, g.x0 + g.e, g.y0 + g.f + g.l});
    }

    renderer.SetFont(&font);
    // Texts sit above the bar, which starts at y0 + f. "0" ends at the bar's left end, the
    // distance starts at its right end, and the altitude is centred below the bar.
    renderer.TitleOut(g.x0, g.y0, "0", taBottomRight, 0);
    renderer.TitleOut(g.x0 + g.e, g.y0, g.DistanceText, taBottomLeft, 0);
    if (g.AltitudeText)
        renderer.TitleOut(g.x0 + g.e / 2, g.y0 + g.f + g.l, *g.AltitudeText, taBottom, 0);
}

}  // namespace orvane::atlas
