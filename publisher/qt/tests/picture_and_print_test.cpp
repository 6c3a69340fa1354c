/*
 * Tests turning picture files into page shapes and printing a page to Qt's PDF printer. The files
 * live in a temporary directory that goes away with the test. ImportPictureFile reports a shape,
 * whether the file was recognised, and any error text. PrintPage returns an empty string when it
 * succeeds.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "metafile_fixtures.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/qt/page_output.h"
#include "publisher/qt/picture_import.h"
#include "publisher/qt/sample_pictures.h"

namespace orvane::publisher {
namespace {

// Returns the path even when the open fails; the failed open is still recorded against the test.
QString WriteFile(const QTemporaryDir& directory, const char* name, const QByteArray& bytes)
{
    const QString path = directory.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(PictureImportTest, ImagesBecomePngAndMetafilesSvg)
{
    QTemporaryDir directory;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // The upper-case extensions here must still import.
    const QString jpeg = directory.filePath(QStringLiteral("photo.JPG"));
    ASSERT_TRUE(picture.save(jpeg, "jpeg"));
    TPictureImport imported = ImportPictureFile(jpeg);
    ASSERT_NE(imported.Shape, nullptr) << imported.Error.toStdString();
    const auto& bitmap = static_cast<const TdtpBitmapShape&>(*imported.Shape);
    EXPECT_EQ(bitmap.PixelWidth(), 30);
    EXPECT_EQ(bitmap.Png()[1], 'P');  // stored as PNG
    // Sized at 96 pixels per inch: 30 px is 30 × 25.4 / 96 = 7.9375 mm.
    EXPECT_NEAR(bitmap.Width(), 30 * 25.4 / 96, 1e-9);

    const auto wmf = testing::RedRectangleWmf();
    imported = ImportPictureFile(WriteFile(directory, "drawing.WMF", QByteArray(reinterpret_cast<const char*>(wmf.data()),
                                                                                 static_cast<qsizetype>(wmf.size()))));
    ASSERT_NE(imported.Shape, nullptr) << imported.Error.toStdString();
    EXPECT_EQ(imported.Shape->ClassName(), "TdtpExposedMetafile");

    // A file that is no picture: nothing inserted, nothing said.
    imported = ImportPictureFile(WriteFile(directory, "notes.txt", "just text"));
    EXPECT_EQ(imported.Shape, nullptr);
    EXPECT_FALSE(imported.Recognised);
    EXPECT_TRUE(imported.Error.isEmpty());
    // A damaged metafile is recognised and reported.
    imported = ImportPictureFile(WriteFile(directory, "broken.emf", "EMF? no"));
    EXPECT_EQ(imported.Shape, nullptr);
    EXPECT_FALSE(imported.Error.isEmpty());
}

// Printing goes to Qt's PDF printer here: the paper is preset to the page and drawn 1:1.
TEST(PrintPageTest, PrinterIsPresetToThePageAndPrints)
{
    TdtpDocument document;
    BuildSampleWithPictures(document);
    QTemporaryDir directory;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(directory.filePath(QStringLiteral("printed.pdf")));
    // PresetPrinter must set full-page mode and paper matching the 297 by 210 mm sample page; each
    // side may be off by up to 0.5 mm.
    PresetPrinter(document.CurrentPage(), printer);
    EXPECT_TRUE(printer.fullPage());
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(paper.width(), 297, 0.5);
    EXPECT_NEAR(paper.height(), 210, 0.5);
    // An empty string means printing succeeded, and the file must then begin with the PDF header.
    EXPECT_EQ(PrintPage(document, document.CurrentPage(), printer), QString());
    QFile printed(printer.outputFileName());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

}  // namespace
}  // namespace orvane::publisher
