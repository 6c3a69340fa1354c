// Projecting, clipping and drawing a busy map: 300 star polygons of 700 points each on a
// 1920 x 1080 picture, in each projection. The drawing is compared with plain QPainter calls on
// the same clipped polygons with the same pen and brush, the floor our renderer cannot beat:
// "ratio" is our time over the floor's.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/geometry/point_ll.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/qt/gui_application.h"
#include "engine/qt/qt_attributes.h"
#include "engine/qt/qt_color.h"
#include "engine/qt/renderer32.h"

namespace {

using namespace orvane::engine;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 300 stars of 700 points give 210,000 projected points per frame.
constexpr int kStars = 300;
constexpr int kPointsPerStar = 700;

// state.range(0), from 0 to 2, picks the class name handed to SetProjectionClass.
const char* const kProjections[] = {"TGSphericalPrj", "TGCartesianPrj", "TGMercatorPrj"};

std::vector<std::vector<TGPointLL>> MakeStars()
{
    // The fixed seed gives every projection and both benchmarks the same stars.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> longitude(-170, 170);
    std::uniform_real_distribution<double> latitude(-70, 70);
    std::vector<std::vector<TGPointLL>> stars(kStars);
    for (auto& star : stars) {
        const double centreLon = longitude(random);
        const double centreLat = latitude(random);
        for (int i = 0; i < kPointsPerStar; ++i) {
            const double angle = 2 * std::numbers::pi * i / kPointsPerStar;
            // Points alternate between radius 6 and radius 2, giving 350 spikes. Point 0 lies 6
            // degrees east of the centre, and point 1 lies 2 degrees out at angle 2π/700.
            const double radius = (i % 2 ? 2.0 : 6.0);
            // Centres stay within ±170 longitude and ±70 latitude. With a radius of at most 6,
            // every point stays within ±176 and ±76.
            star.push_back(DegreesToPointLL(centreLon + radius * std::cos(angle), centreLat + radius * std::sin(angle)));
        }
    }
    return stars;
}

// Projects a star into the renderer's point buffer; returns the number of points written.
std::size_t ProjectStar(const TGProjector& projector, TGRenderer& renderer, const std::vector<TGPointLL>& star)
{
    // The buffer is grown before PointsToXY writes into it. Callers must use the returned count,
    // not star.size().
    renderer.EnsurePointCapacity(star.size());
    return projector.Model().PointsToXY(star, renderer.PointBuffer());
}

struct Scene {
    // host is declared before projector, so it is built first and can be handed to the projector's
    // constructor.
    explicit Scene(const char* projection) : host(kWidth, kHeight), projector(host)
    {
        projector.SetProjectionClass(projection);
        projector.SetXRotation(20);
        projector.SetScaleFactor(0);
        renderer.Resize(kWidth, kHeight);
        renderer.SetViewScale(projector.ViewScale());
        pen.Define(clNavy, gpsSolid, 1, guPixel);
        brush.Define(MakeColor(200, 180, 120), clWhite, gbsSolid);
    }

    void Draw(const std::vector<std::vector<TGPointLL>>& stars)
    {
        // Resetting first lets every Draw start from the same attributes. The renderer keeps
        // pointers to the Scene's own pen and brush.
        renderer.ResetAttributes();
        renderer.SetPen(&pen);
        renderer.SetBrush(&brush);
        for (const auto& star : stars) {
            const std::size_t count = ProjectStar(projector, renderer, star);
            // Each star becomes its own poly-polygon holding one polygon of count points.
            renderer.BeginPolyPoly(true);
            renderer.AddPoly(count, 1);
            renderer.EndPolyPoly();
        }
    }

    // The same polygons as Draw hands to the painter, clipped once.
    std::vector<QPolygon> Clipped(const std::vector<std::vector<TGPointLL>>& stars)
    {
        std::vector<QPolygon> polygons;
        for (const auto& star : stars) {
            const std::size_t count = ProjectStar(projector, renderer, star);
            // The clipped points land in ClipBuffer. Results under 2 points are skipped because
            // they make no polygon.
            const std::size_t clipped = renderer.ClipPoly(count, true, 1);
            if (clipped < 2)
                continue;
            QPolygon polygon;
            for (std::size_t i = 0; i < clipped; ++i)
                polygon << QPoint(renderer.ClipBuffer()[i].X, renderer.ClipBuffer()[i].Y);
            polygons.push_back(std::move(polygon));
        }
        return polygons;
    }

    TGFixedSizeHost host;
    TGProjector projector;
    TGRenderer32 renderer;
    TGPen pen;
    TGBrush brush;
};

void ProjectAndClip(benchmark::State& state)
{
    EnsureGuiApplication("orvane_bench");
    const auto stars = MakeStars();
    Scene scene(kProjections[state.range(0)]);
    std::size_t points = 0;
    for (auto _ : state) {
        // This resets in each iteration, so the counter reports the clipped points of one frame.
        points = 0;
        for (const auto& star : stars) {
            const std::size_t count = ProjectStar(scene.projector, scene.renderer, star);
            points += scene.renderer.ClipPoly(count, true, 1);
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetLabel(kProjections[state.range(0)]);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(ProjectAndClip)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void DrawAgainstQPainter(benchmark::State& state)
{
    EnsureGuiApplication("orvane_bench");
    const auto stars = MakeStars();
    Scene scene(kProjections[state.range(0)]);
    // Projection and clipping happen once, outside the timed loop. The floor then times only
    // painting, while Draw's time also includes projecting and clipping.
    const std::vector<QPolygon> polygons = scene.Clipped(stars);
    QImage floor(kWidth, kHeight, QImage::Format_RGB32);
    // The Scene's pen and brush are converted to Qt's types, so both sides draw with the same
    // attributes.
    const QPen qpen = RealizePen(scene.pen, 1);
    const QBrush qbrush = RealizeBrush(scene.brush, false);
    using Clock = std::chrono::steady_clock;
    // The two halves of each iteration are summed separately, because the framework times only the
    // whole iteration.
    Clock::duration ours{}, plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Draw(stars);
        scene.renderer.Painter();  // keep the painter open as a render does
        const auto middle = Clock::now();
        {
            // The painter ends when this scope closes, so finishing it falls inside the floor's
            // time.
            QPainter painter(&floor);
            painter.setPen(qpen);
            painter.setBrush(qbrush);
            for (const QPolygon& polygon : polygons)
                painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
        const auto end = Clock::now();
        ours += middle - start;
        plain += end - middle;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / state.iterations();
    const double plainMs = std::chrono::duration<double, std::milli>(plain).count() / state.iterations();
    state.SetLabel(kProjections[state.range(0)]);
    state.counters["ours_ms"] = oursMs;
    state.counters["qpainter_ms"] = plainMs;
    // Worked example: 12 ms against 8 ms gives 1.5. A zero floor gives 0 instead of dividing by
    // zero.
    state.counters["ratio"] = plainMs > 0 ? oursMs / plainMs : 0;
}
BENCHMARK(DrawAgainstQPainter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
