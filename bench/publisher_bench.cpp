// A published Letter page: a 2341 x 2250 map picture and a legend of 20 entries (symbol and
// label), as publishing makes it. Times saving and reopening the map file, exporting a PNG at
// 20 px/mm and a PDF, and repainting the page at 100 % on a 96-dpi screen. Targets: save and
// reopen under 1 s, PNG under 5 s, PDF under 2 s, repaint under 50 ms.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <random>

#include "engine/qt/gui_application.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_symbol_shapes.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/publish_options.h"
#include "publisher/qt/document_file.h"
#include "publisher/qt/page_output.h"
#include "publisher/qt/page_painter.h"
#include "publisher/qt/picture_import.h"

namespace {

using namespace orvane::publisher;

// The picture has the size publishing makes. The generator is seeded with 3, so every run draws
// the same pixels. Worked example at x = 1000, y = 60: red is 90 + 70 % 60 = 100 plus noise, green
// is 140 plus noise, and blue is 200 - 2 = 198. Red never passes 90 + 59 + 12 = 161.
QImage MapPicture()
{
    QImage image(2341, 2250, QImage::Format_RGB32);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(0, 12);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 holds one 32-bit QRgb per pixel, so a scan line can be written as a QRgb
        // array.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(90 + (x * 7 / 100) % 60 + noise(random), 140 + noise(random), 200 - (y / 30) % 40);
    }
    return image;
}

// The page publishing makes with the default options: Letter landscape, map and legend bands.
TdtpDocument& PublishedPage()
{
    // These are statics built on the first call, so all four benchmarks share one page and the
    // building is never timed.
    static TdtpDocument document;
    static bool built = false;
    if (built)
        return document;
    built = true;
    orvane::engine::EnsureGuiApplication("orvane_bench");
    RegisterPublisherShapes();
    // The measurer is static because the document keeps its address for as long as the static
    // document lives.
    static PagePainter measurer;
    document.SetMeasurer(&measurer);
    TPublishOptions options;
    // Height is passed before width. This turns the paper of the options into the landscape page.
    document.CurrentPage().SetSize(options.PaperHeight, options.PaperWidth);
    auto map = BitmapShapeFromImage(MapPicture());
    // The rectangle's left and top are passed with its Width() and Height(), because SetBounds
    // takes a position and a size.
    map->SetBounds({options.MapRect.Left, options.MapRect.Top, options.MapRect.Width(), options.MapRect.Height()});
    document.AddShape(std::move(map));
    // AddShape returns the shape it stored as a base reference, so the cast goes back to the type
    // just added.
    auto& legend = static_cast<TdtpGroupShape&>(document.AddShape(std::make_unique<TdtpGroupShape>()));
    for (int i = 0; i < 20; ++i) {
        auto& entry = static_cast<TdtpGroupShape&>(document.AddShapeTo(&legend, std::make_unique<TdtpGroupShape>()));
        // Odd entries get a triangle and even ones a diamond, so the page holds both polygon
        // kinds.
        auto& symbol = static_cast<TdtpPolygonShape&>(document.AddShapeTo(
            &entry, i % 2 ? std::unique_ptr<TdtpShape>(std::make_unique<TdtpTriangleShape>())
                          : std::unique_ptr<TdtpShape>(std::make_unique<TdtpDiamondShape>())));
        symbol.SetBounds({0, 0, 3.5, 3.5});
        // The mask keeps the product to 24 bits. For i = 0 the colour is 0x203040. For i = 7 it is
        // 8 × 0x203040 = 0x1018200, which masks to 0x018200.
        symbol.SetFillColor(static_cast<TColor>(0x203040 * (i + 1)) & 0xFFFFFF);
        auto& label = static_cast<TdtpMemoShape&>(document.AddShapeTo(&entry, std::make_unique<TdtpMemoShape>()));
        label.SetBounds({5.3, 0, 45, 4});
        label.SetFontSize(10);
        label.SetCharSpacing(0.1);
        label.SetText("Marker set number " + std::to_string(i + 1) + " with a longer title");
        label.SetAutoSize(true);
        // The entry is fitted to its symbol and label first, then moved down 9 page units per
        // index. Entry 19 starts at 171.
        entry.FitToChildren();
        entry.SetTop(i * 9.0);
    }
    legend.FitToChildren();
    // The legend keeps the size it fitted to. Only its position comes from LegendRect.
    legend.SetBounds({options.LegendRect.Left, options.LegendRect.Top, legend.Width(), legend.Height()});
    // This clears the undo history that building the page left behind.
    document.ClearUndo();
    return document;
}

void BM_PublisherSaveAndReopen(benchmark::State& state)
{
    TdtpDocument& document = PublishedPage();
    // The folder and the file in it are removed when the benchmark returns.
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("page.orvm"));
    for (auto _ : state) {
        // An empty string means success. SkipWithError marks the run as failed.
        if (!SaveDocumentFile(document, file).isEmpty())
            state.SkipWithError("save failed");
        // A fresh document is made in each iteration, so every load starts from empty.
        TdtpDocument reopened;
        if (!LoadDocumentFile(reopened, file).Ok())
            state.SkipWithError("reopen failed");
    }
}

void BM_PublisherExportPng(benchmark::State& state)
{
    TdtpDocument& document = PublishedPage();
    QTemporaryDir directory;
    // Each iteration writes the same path, so each export replaces the previous file.
    for (auto _ : state)
        if (!ExportPageImage(document, document.CurrentPage(), directory.filePath(QStringLiteral("page.png"))).isEmpty())
            state.SkipWithError("export failed");
}

void BM_PublisherExportPdf(benchmark::State& state)
{
    TdtpDocument& document = PublishedPage();
    QTemporaryDir directory;
    for (auto _ : state)
        if (!ExportPagePdf(document, document.CurrentPage(), directory.filePath(QStringLiteral("page.pdf"))).isEmpty())
            state.SkipWithError("export failed");
}

// The editor at 100 %: 96 / 25.4 pixels per millimetre into a window-sized picture.
void BM_PublisherRepaint(benchmark::State& state)
{
    TdtpDocument& document = PublishedPage();
    const double scale = 96 / 25.4;
    // For a Letter landscape page this is about 1056 × 816 pixels. The extra pixel on each side
    // covers the fraction the cast truncates.
    QImage screen(static_cast<int>(document.CurrentPage().Width() * scale) + 1,
                  static_cast<int>(document.CurrentPage().Height() * scale) + 1, QImage::Format_RGB32);
    PagePainter painter;
    for (auto _ : state) {
        // The painter is opened and closed in each iteration, so ending it is part of the time.
        QPainter on(&screen);
        painter.PaintPage(on, document, document.CurrentPage(), scale);
    }
}

BENCHMARK(BM_PublisherSaveAndReopen)->Unit(benchmark::kMillisecond);
// PNG and PDF runs are fixed at two and three iterations.
BENCHMARK(BM_PublisherExportPng)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PublisherExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PublisherRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
