// Pictures draped over the globe by a layer: one read from a file at the layer's alpha, and one
// stored in a spatial database and decoded from memory. The rendered images are saved beside the
// test program for a reviewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/base/stream.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/sdb/spatial_database.h"
#include "engine/core/sources/sdb_object_source.h"
#include "engine/core/tests/sdb_test_support.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/qt/globe_widget.h"
#include "engine/qt/qt_renderer.h"

namespace orvane::engine {
namespace {

constexpr QRgb kSea = 0xFF00FFFF;

// A world picture of one colour (two pixels a degree), as PNG bytes.
QByteArray Png(QRgb colour)
{
    QImage image(720, 360, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool Near(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) <= 3 && std::abs(qGreen(actual) - qGreen(expected)) <= 3 &&
           std::abs(qBlue(actual) - qBlue(expected)) <= 3;
}

class GlobeSurfaceImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
        // The window installs the picture decoders, for files and for stored pictures.
        widget_ = std::make_unique<TGGlobeWidget>();
        TGGlobe& globe = widget_->Globe();
        globe.SetClientSize(360, 180);
        globe.Projector().SetProjectionClass(TGCartesianPrj::kClassName);
        globe.Projector().SetXRotation(0);
        globe.Projector().SetYRotation(0);
        globe.FitWorld();
        globe.Graticule().SetDrawMode(gdNone);
    }
    TGGlobe& Globe() { return widget_->Globe(); }

    QImage Render(const char* name)
    {
        Globe().Redraw();
        Globe().Paint();
        QImage image = static_cast<TGQtRenderer&>(Globe().Renderer()).Image().copy();
        const std::filesystem::path file =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / name;
        image.save(QString::fromStdString(file.string()));
        std::cout << "picture: " << file.string() << "\n";
        return image;
    }

    sdbtest::TempFolder folder_;
    std::unique_ptr<TGGlobeWidget> widget_;
};

TEST_F(GlobeSurfaceImageTest, ALayerPictureDrawsAtItsAlpha)
{
    const std::string file = folder_.File("red.png");
    ASSERT_TRUE(QImage::fromData(Png(0xFFFF0000)).save(QString::fromStdString(file)));
    auto layer = std::make_unique<TGLayer>(&Globe());
    TGLayer& tinted = *layer;
    Globe().RootLayer()->Layers().Add(std::move(layer));
    EXPECT_EQ(Render("surface-none.png").pixel(180, 90), kSea);

    tinted.SetSurfaceImageName(file);
    ASSERT_NE(tinted.SurfaceBitmap(), nullptr);
    ASSERT_FALSE(tinted.SurfaceBitmap()->Empty());
    EXPECT_TRUE(Near(Render("surface-opaque.png").pixel(180, 90), 0xFFFF0000));
    tinted.SetSurfaceAlpha(128);
    // Half red over the cyan sea, everywhere on the map.
    const QImage half = Render("surface-half.png");
    for (const QPoint at : {QPoint(180, 90), QPoint(2, 2), QPoint(357, 177)})
        EXPECT_TRUE(Near(half.pixel(at), qRgb(127, 127, 127))) << std::hex << half.pixel(at) << " at " << at.x();
}

TEST_F(GlobeSurfaceImageTest, APictureStoredInADatabaseDraws)
{
    TGSpatialDatabase database;
    database.SetDataSourceName(folder_.File("pictures.sdb"));
    database.SetActive(true);
    TGGuid guid;
    database.CreateLayer("Tint", guid);
    {
        TGSDBObjectSource writer(nullptr, &database);
        writer.SetID(guid);
        const QByteArray png = Png(0xFF0000FF);
        TGMemoryStream stream(std::vector<std::byte>(reinterpret_cast<const std::byte*>(png.data()),
                                                     reinterpret_cast<const std::byte*>(png.data()) + png.size()));
        writer.StoreFile("blue.png", stream);
    }
    Globe().SetSpatialDatabase(&database);
    ASSERT_EQ(Globe().RootLayer()->Layers().GetCount(), 1);
    TGLayer& tint = Globe().RootLayer()->Layers().GetLayer(0);
    // Found among the layer's stored files by its name alone; nothing is read from disk.
    tint.SetSurfaceImageName("/nowhere/blue.png");
    ASSERT_NE(tint.SurfaceBitmap(), nullptr);
    EXPECT_EQ(tint.SurfaceBitmap()->Width(), 720);
    EXPECT_TRUE(Near(Render("surface-stored.png").pixel(180, 90), 0xFF0000FF));
    Globe().SetSpatialDatabase(nullptr);
}

TEST(DecodeImageBytes, RefusesWhatIsNoPicture)
{
    const std::vector<std::byte> none;
    const std::vector<std::byte> junk(100, std::byte{0x42});
    TGBitmap bitmap;
    EXPECT_FALSE(DecodeImageBytes(none, bitmap));
    EXPECT_FALSE(DecodeImageBytes(junk, bitmap));
    EXPECT_TRUE(bitmap.Empty());
}

}  // namespace
}  // namespace orvane::engine
