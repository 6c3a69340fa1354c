// orvtool render-sheet: a sheet of everything the engine's renderers draw.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "png_file.h"
#include "qt_commands.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/base/number_text.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/qt/default_renderer.h"
#include "engine/qt/renderer32.h"

namespace {

using namespace orvane::engine;

// --- render-sheet -------------------------------------------------------------------------

constexpr int kColumnWidth = 560;
// One column per renderer; the sheet sets three columns side by side, so it is 1680 by 1240
// pixels.
constexpr int kColumnHeight = 1240;

// The widths are in pixels (guPixel).
TGPen MakePen(TColor color, TGPenStyle style, int width)
{
    TGPen pen;
    pen.Define(color, style, width, guPixel);
    return pen;
}

TGBrush MakeBrush(TColor color, TColor background, int style)
{
    TGBrush brush;
    brush.Define(color, background, static_cast<TGBrushStyle>(style));
    return brush;
}

TGFont MakeFont(int size, TColor color, TColor background, int angle, TGFontStyles style)
{
    TGFont font;
    font.Define("Arial", color, background, size, guPixel, angle, style, 255);
    return font;
}

// Sets the renderer's font as a side effect, so code drawing text after a label must set its own
// font again.
void Label(TGRenderer& renderer, int x, int y, const std::string& text)
{
    const TGFont font = MakeFont(11, clBlack, clWhite, 0, 0);
    renderer.SetFont(&font);
    renderer.TitleOut(x, y, text, taNone, 0);
}

void Polygon(TGRenderer& renderer, const std::vector<TPoint>& points, bool closed)
{
    renderer.DrawPoly(points, closed);
}

// A polygon far larger than the picture: clipping must turn it into the picture's corners and
// fill everything, which gives the sheet its background.
void SurroundingPolygon(TGRenderer& renderer)
{
    // The fill and background share one colour, and the pen is clear, so no outline is drawn.
    const TGBrush brush = MakeBrush(MakeColor(250, 248, 235), MakeColor(250, 248, 235), gbsSolid);
    const TGPen pen = MakePen(clBlack, gpsClear, 1);
    renderer.SetBrush(&brush);
    renderer.SetPen(&pen);
    Polygon(renderer, {{-90000, -70000}, {95000, -60000}, {80000, 99000}, {-70000, 85000}}, true);
}

// Each style takes one 14-pixel row, with its width-1 line at x=10 and its width-3 line at x=280.
// top advances only after the width-3 line. Returns the next free top.
int PenStyles(TGRenderer& renderer, int top)
{
    Label(renderer, 10, top, "pen styles 0-6 at widths 1 and 3");
    top += 18;
    for (int style = gpsSolid; style <= gpsInsideFrame; ++style)
        for (int width : {1, 3}) {
            const TGPen pen = MakePen(clNavy, static_cast<TGPenStyle>(style), width);
            renderer.SetPen(&pen);
            const int x = width == 1 ? 10 : 280;
            Polygon(renderer, {{x, top + 6}, {x + 250, top + 6}}, false);
            if (width == 3)
                top += 14;
        }
    return top + 8;
}

// The 60 styles form a 20 by 3 grid of 24-pixel squares at a 27-pixel pitch; for example, style 45
// lands at x=10+5*27=145 and y=top+54. Each of the two passes advances top by 3*27+6=87.
int BrushStyles(TGRenderer& renderer, int top)
{
    Label(renderer, 10, top, "brush styles 0-59: equal colours, then different background");
    top += 18;
    const TGPen pen = MakePen(clBlack, gpsSolid, 1);
    renderer.SetPen(&pen);
    for (const bool different : {false, true}) {
        for (int style = 0; style <= 59; ++style) {
            const TGBrush brush = MakeBrush(clMaroon, different ? clYellow : clMaroon, style);
            renderer.SetBrush(&brush);
            const int x = 10 + (style % 20) * 27;
            const int y = top + (style / 20) * 27;
            renderer.Rectangle({x, y, x + 24, y + 24});
        }
        top += 3 * 27 + 6;
    }
    return top + 4;
}

int Titles(TGRenderer& renderer, int top)
{
    Label(renderer, 10, top, "title alignments: plain, opaque, halo, turned 30 degrees");
    top += 18;
    // The styles and angles pair up by row: plain, opaque, halo, then plain style at angle 300.
    const TGFontStyles styles[] = {0, FontStyleBit(gfsOpaque), FontStyleBit(gfsHalo), 0};
    const int angles[] = {0, 0, 0, 300};
    const TGPen cross = MakePen(clRed, gpsSolid, 1);
    for (int row = 0; row < 4; ++row) {
        for (int alignment = taNone; alignment <= taBottomRight; ++alignment) {
            const int x = 40 + (alignment % 5) * 105;
            const int y = top + 30 + (alignment / 5) * 60;
            renderer.SetPen(&cross);
            Polygon(renderer, {{x - 4, y}, {x + 5, y}}, false);
            Polygon(renderer, {{x, y - 4}, {x, y + 5}}, false);
            const TGFont font = MakeFont(12, clBlack, clAqua, angles[row], styles[row]);
            renderer.SetFont(&font);
            renderer.TitleOut(x, y, "ta" + std::to_string(alignment), static_cast<TGTitleAlignment>(alignment), 4);
        }
        top += 120;
    }
    return top;
}

int AlphaFills(TGRenderer& renderer, int top)
{
    Label(renderer, 10, top, "alpha 128 fills and one-pixel lines");
    top += 18;
    const TColor colours[] = {clRed, clLime, clBlue};
    const TGPen pen = MakePen(clBlack, gpsSolid, 1);
    renderer.SetPen(&pen);
    // The alpha applies to the fills and to the crossing lines until it is reset to 255, which
    // keeps the later sections opaque.
    renderer.SetAlpha(128);
    for (int i = 0; i < 3; ++i) {
        const TGBrush brush = MakeBrush(colours[i], colours[i], gbsSolid);
        renderer.SetBrush(&brush);
        const int x = 20 + i * 50;
        Polygon(renderer, {{x, top}, {x + 90, top + 10}, {x + 70, top + 80}, {x - 10, top + 60}}, true);
    }
    Polygon(renderer, {{260, top}, {540, top + 80}, {260, top + 80}, {540, top}}, false);
    renderer.SetAlpha(255);
    return top + 92;
}

int TexturedTriangle(TGRenderer& renderer, int top)
{
    Label(renderer, 10, top, "textured triangle; magenta is the transparent colour");
    top += 18;
    TGBitmap texture;
    texture.SetSize(16, 16);
    // A checkerboard of 4-pixel cells in which the odd cells are fuchsia; for example, x=5, y=0
    // gives 1+0, which is odd. Those cells become transparent.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.BlendPixel(x, y, ((x / 4 + y / 4) % 2) ? clFuchsia : MakeColor(0, 128, 64), 255);
    texture.SetTransparentColor(clFuchsia);
    // Maps the texture corners (0,0), (15,0) and (0,15) onto three screen points.
    renderer.TextureTriangle({0, 0, 15, 0, 0, 15}, {20, top, 260, top + 20, 60, top + 110}, texture);
    return top + 120;
}

// Resizing, clearing and resetting the attributes first gives each renderer the same starting
// state. The sections chain top from one to the next. copy() takes a deep copy of the renderer's
// image.
QImage DrawColumn(TGQtRenderer& renderer)
{
    renderer.Resize(kColumnWidth, kColumnHeight);
    renderer.SetBackgroundColor(clWhite);
    renderer.Clear();
    renderer.ResetAttributes();
    SurroundingPolygon(renderer);
    Label(renderer, 10, 4, std::string(renderer.ClassName()));
    int top = 26;
    top = PenStyles(renderer, top);
    top = BrushStyles(renderer, top);
    top = Titles(renderer, top);
    top = AlphaFills(renderer, top);
    TexturedTriangle(renderer, top);
    return renderer.Image().copy();
}

int RenderSheet(const orvtool::Invocation& call)
{
    // Accepts exactly "--out FILE".
    if (call.args.size() != 2 || call.args[0] != "--out") {
        call.err << "usage: orvtool render-sheet --out FILE.png\n";
        return 2;
    }
    // The sheet is drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // An application is made only when none exists. argc and argv are static because Qt keeps
    // references to them for the application's lifetime.
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "orvtool";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }

    // The columns from left to right are the default renderer, the 32-bit renderer without
    // antialiasing and the 32-bit renderer with it.
    TGDefaultRenderer plain;
    TGRenderer32 aliased;
    TGRenderer32 antialiased;
    antialiased.SetAntialiased(true);
    const QImage columns[] = {DrawColumn(plain), DrawColumn(aliased), DrawColumn(antialiased)};
    QImage sheet(kColumnWidth * 3, kColumnHeight, QImage::Format_RGB32);
    {
        QPainter painter(&sheet);
        for (int i = 0; i < 3; ++i)
            painter.drawImage(i * kColumnWidth, 0, columns[i]);
    }
    try {
        orvtool::WritePngFile(sheet, call.args[1]);
    } catch (const std::exception& error) {
        call.err << "orvtool render-sheet: " << error.what() << "\n";
        return 1;
    }
    // For example, "sheet.png 1680x1240".
    call.out << call.args[1] << " " << sheet.width() << "x" << sheet.height() << "\n";
    return 0;
}

const orvtool::CommandRegistration renderSheet{orvtool::QtCommand("render-sheet", RenderSheet)};

}  // namespace
