#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "publisher/core/base64.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_group_shape.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_polygon_shape.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher/core/metafile_convert.h"
#include "publisher/qt/image_filer.h"
#include "publisher/qt/page_output.h"
#include "publisher/qt/page_painter.h"
#include "publisher/qt/sample_pictures.h"
#include "metafile_fixtures.h"
#include "publisher/core/tests/publisher_test_support.h"
#include "publisher/qt/picture_import.h"

namespace orvane::publisher {
namespace {

// Handle colours of the editor: the anchor's yellow and the sizing handles' blue.
bool IsHandleColor(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFF00 || (pixel & 0xFFFFFF) == 0x0078D7;
}

QPoint AtMm(double x, double y)
{
    return {static_cast<int>(x * kExportPixelsPerMm), static_cast<int>(y * kExportPixelsPerMm)};
}

class PageOutputTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSampleWithPictures(document_); }
    QString Path(const char* name) const { return directory_.filePath(QString::fromLatin1(name)); }

    TdtpDocument document_;
    QTemporaryDir directory_;
};

TEST_F(PageOutputTest, PageImageIsTwentyPixelsPerMillimetreWithShapesInPlace)
{
    const QImage image = RenderPageImage(document_, document_.CurrentPage());
    ASSERT_EQ(image.size(), QSize(5940, 4200));
    // The red rectangle (20, 20, 60, 40) mm: inside red, just outside it the white page.
    EXPECT_EQ(image.pixel(AtMm(50, 40)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(AtMm(21, 21)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(AtMm(19, 40)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(AtMm(50, 61)) & 0xFFFFFF, 0xFFFFFFu);
    // The ellipse's shadow lies 1 mm right and down of its blue body.
    EXPECT_EQ(image.pixel(AtMm(125, 40)) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(AtMm(125, 60.5)) & 0xFFFFFF, 0x808080u);
    // The picture at its place: its top-left pixel's colour.
    const QRgb corner = image.pixel(AtMm(kSamplePicture.Left + 0.2, kSamplePicture.Top + 0.2));
    EXPECT_NEAR(qRed(corner), 40, 4);
    EXPECT_NEAR(qGreen(corner), 200, 4);
    // The text is drawn in black somewhere within its box.
    bool ink = false;
    for (int y = AtMm(0, kSampleText.Top).y(); y < AtMm(0, kSampleText.Bottom()).y() && !ink; y += 4)
        for (int x = AtMm(kSampleText.Left, 0).x(); x < AtMm(kSampleText.Right(), 0).x() && !ink; x += 2)
            ink = (image.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_TRUE(ink);
    // No handle is ever output.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_FALSE(IsHandleColor(image.pixel(x, y))) << x << "," << y;
}

// A drawing stored in a page that names a local picture, which would paint the page red, and a
// pipe, which would hold the export up for ever: the page draws from the drawing's own bytes only.
TEST(StoredDrawingTest, ExportsWithoutReadingTheFilesItNames)
{
    QTemporaryDir folder;
    const QString red = folder.filePath(QStringLiteral("red.png"));
    QImage redPicture(10, 10, QImage::Format_RGB32);
    redPicture.fill(Qt::red);
    ASSERT_TRUE(redPicture.save(red, "PNG"));
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
        "height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#00f\"/><image width=\"10\" height=\"10\" xlink:href=\"" +
        pipe.toStdString() + "\"/><image width=\"10\" height=\"10\" xlink:href=\"" + red.toStdString() + "\"/></svg>";
    TdtpDocument written;
    written.CurrentPage().SetSize(20, 20);
    auto& shape = static_cast<TdtpExposedMetafile&>(written.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(shape.SetSvg(svg));
    shape.SetBounds({0, 0, 20, 20});

    TdtpDocument page;
    const TdtpReadResult read = ReadDocument(page, WriteDocument(written));
    ASSERT_TRUE(read.Ok()) << read.Error;
    EXPECT_EQ(read.Warnings.size(), 1u);
    // Were the pipe opened, the export would wait here: the alarm ends the test instead.
    ::alarm(60);
    const QImage image = RenderPageImage(page, page.CurrentPage());
    ::alarm(0);
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_EQ(middle & 0xFFFFFF, 0x0000FFu) << "the drawing showed a file it named";
}

// Drawings inside drawings, as "data:" images of a drawing stored in a page: what the innermost
// names (a local picture that would paint the page red, a pipe that would hold the export up for
// good, a style sheet of /dev/zero that would fill the memory) is never read, however deep it lies,
// and a raster picture of its own bytes there is still drawn. The system measures the processor
// time each page takes, from reading its file to its exported picture.
struct NestedCase {
    std::string name;
    int levels;  // drawings inside one another, the page's own counted
    // The innermost drawing's content, given the folder's red picture and pipe.
    std::function<std::string(const std::string& red, const std::string& pipe)> inside;
    QRgb middle;  // the colour in the page's middle
};
void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

class NestedDrawingTest : public ::testing::TestWithParam<NestedCase> {};

std::string Svg(const std::string& inside)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
           "height=\"10\">" + inside + "</svg>";
}

std::string DataImage(const std::string& type, const std::string& bytes)
{
    return "<image width=\"10\" height=\"10\" xlink:href=\"data:" + type + ";base64," +
           EncodeBase64(std::vector<std::uint8_t>(bytes.begin(), bytes.end())) + "\"/>";
}

// The processor time this thread has taken, user and system.
double ThreadCpuSeconds()
{
    rusage used{};
    ::getrusage(RUSAGE_THREAD, &used);
    return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

std::string PngOf(QColor color)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_P(NestedDrawingTest, ExportsWithoutReadingWhatTheInnermostNames)
{
    constexpr double kMaxCpuSeconds = 1.0;
    QTemporaryDir folder;
    const std::string red = QFile::encodeName(folder.filePath(QStringLiteral("red.png"))).toStdString();
    const std::string pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe.png"))).toStdString();
    ASSERT_TRUE(QImage::fromData(QByteArray::fromStdString(PngOf(Qt::red))).save(QString::fromStdString(red), "PNG"));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string drawing = Svg(GetParam().inside(red, pipe));
    for (int level = 1; level < GetParam().levels; ++level)
        drawing = Svg(DataImage("image/svg+xml", drawing));
    drawing = Svg("<rect width=\"10\" height=\"10\" fill=\"#00f\"/>" + DataImage("image/svg+xml", drawing));
    TdtpDocument written;
    written.CurrentPage().SetSize(20, 20);
    auto& shape = static_cast<TdtpExposedMetafile&>(written.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(shape.SetSvg(drawing));
    shape.SetBounds({0, 0, 20, 20});
    const QString exported = folder.filePath(QStringLiteral("page.png"));

    const std::string file = WriteDocument(written);
    const double before = ThreadCpuSeconds();
    // Were the pipe opened, the export would wait here: the alarm ends the test instead.
    ::alarm(60);
    TdtpDocument page;
    const TdtpReadResult read = ReadDocument(page, file);
    ASSERT_TRUE(read.Ok()) << read.Error;
    EXPECT_EQ(ExportPageImage(page, page.CurrentPage(), exported), QString());
    ::alarm(0);
    const double cpuSeconds = ThreadCpuSeconds() - before;
    EXPECT_LT(cpuSeconds, kMaxCpuSeconds);
    RecordProperty("cpu_seconds", std::to_string(cpuSeconds));
    const QImage image(exported);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, GetParam().middle & 0xFFFFFF)
        << "the drawing showed what it should not, or lost its own picture";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NestedDrawingTest,
    ::testing::Values(
        NestedCase{"TwoDeepNamingALocalPicture", 2,
                   [](const std::string& red, const std::string&) {
                       return "<image width=\"10\" height=\"10\" xlink:href=\"" + red + "\"/>";
                   },
                   0x0000FF},
        NestedCase{"ThreeDeepNamingALocalPicture", 3,
                   [](const std::string& red, const std::string&) {
                       return "<image width=\"10\" height=\"10\" xlink:href=\"" + red + "\"/>";
                   },
                   0x0000FF},
        NestedCase{"ThreeDeepNamingAPipe", 3,
                   [](const std::string&, const std::string& pipe) {
                       return "<image width=\"10\" height=\"10\" xlink:href=\"" + pipe + "\"/>";
                   },
                   0x0000FF},
        NestedCase{"ThreeDeepWithAStyleSheetOfDevZero", 3,
                   [](const std::string&, const std::string&) {
                       return std::string("<?xml-stylesheet type=\"text/css\" href=\"/dev/zero\"?>") +
                              "<style>@import url(/dev/zero);</style><rect width=\"1\" height=\"1\"/>";
                   },
                   0x0000FF},
        NestedCase{"ThreeDeepDrawingDeclaredAPicture", 3,
                   [](const std::string& red, const std::string&) {
                       return DataImage("image/png", Svg("<image width=\"10\" height=\"10\" xlink:href=\"" + red + "\"/>"));
                   },
                   0x0000FF},
        NestedCase{"ThreeDeepPictureOfItsOwnBytes", 3,
                   [](const std::string&, const std::string&) { return DataImage("image/png", PngOf(Qt::green)); },
                   0x00FF00}),
    [](const ::testing::TestParamInfo<NestedCase>& info) { return info.param.name; });

struct FormatCase {
    const char* extension;
    const char* readerFormat;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.extension;
}

class ImageFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ImageFormatTest, ExportReadsBackAtTheFullSize)
{
    TdtpDocument document;
    BuildSampleWithPictures(document);
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("page.") + QString::fromLatin1(GetParam().extension));
    ASSERT_EQ(ExportPageImage(document, document.CurrentPage(), file), QString());
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray(GetParam().readerFormat));
    reader.setAllocationLimit(512);
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(5940, 4200)) << reader.errorString().toStdString();
    const QRgb red = image.pixel(AtMm(50, 40));
    EXPECT_GT(qRed(red), 230);
    EXPECT_LT(qGreen(red), 30);
    EXPECT_LT(qBlue(red), 30);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFormatTest,
                         ::testing::Values(FormatCase{"png", "png"}, FormatCase{"jpg", "jpeg"}, FormatCase{"jpeg", "jpeg"},
                                           FormatCase{"gif", "gif"}, FormatCase{"bmp", "bmp"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.extension); });

TEST_F(PageOutputTest, PageTooLargeForAPictureGivesAMessageAndKeepsTheFile)
{
    document_.CurrentPage().SetSize(2400, 2400);
    const QString file = Path("keep.png");
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old contents");
    }
    const QString error = ExportPageImage(document_, document_.CurrentPage(), file);
    EXPECT_TRUE(error.contains(QStringLiteral("48000 x 48000 pixels"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("2400 x 2400 mm"))) << error.toStdString();
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("old contents"));
    EXPECT_TRUE(RenderPageImage(document_, document_.CurrentPage()).isNull());
    // Just under the cap still renders its size (not drawn here: it is large).
    document_.CurrentPage().SetSize(819, 819);
    EXPECT_TRUE(PageImageSizeError(document_.CurrentPage()).isEmpty());
    document_.CurrentPage().SetSize(820, 820);
    EXPECT_FALSE(PageImageSizeError(document_.CurrentPage()).isEmpty());
}

TEST_F(PageOutputTest, UnknownExtensionAndUnwritableFolderGiveMessages)
{
    EXPECT_TRUE(ExportPageImage(document_, document_.CurrentPage(), Path("page.tiff")).contains(QStringLiteral("Unknown image format")));
    EXPECT_FALSE(ExportPageImage(document_, document_.CurrentPage(), Path("missing/folder/page.png")).isEmpty());
    EXPECT_FALSE(ExportPagePdf(document_, document_.CurrentPage(), Path("missing/folder/page.pdf")).isEmpty());
}

TEST_F(PageOutputTest, PdfPageHasTheExactSize)
{
    // Letter landscape: 279.4 x 215.9 mm is 792 x 612 points, not 279 x 216 mm.
    document_.CurrentPage().SetSize(279.4, 215.9);
    const QString file = Path("page.pdf");
    ASSERT_EQ(ExportPagePdf(document_, document_.CurrentPage(), file), QString());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0.0000 792.0000 612.0000]")) << bytes.left(2000).toStdString();
    // 297 x 210 mm is 841.8898 x 595.2756 points; Qt alone would round it to whole points.
    document_.CurrentPage().SetSize(297, 210);
    ASSERT_EQ(ExportPagePdf(document_, document_.CurrentPage(), file), QString());
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().contains("/MediaBox [0 0.7244 841.8898 596.0000]"));
}

// Text of every kind a page holds, with shadows: a bold line, a centred wrapping memo with
// letter spacing, a right-aligned underlined and struck-out line, accented letters, two lines of
// one shape, a legend entry's label inside a group, and a line without a shadow. `greyCopies`
// draws each shadow instead as a grey copy of the shape below it, as shadows were drawn before.
struct ShadowedText {
    TdtpRect Box;
    std::string Text;
    bool Memo = false;
    std::uint8_t Style = 0;
    int Alignment = taLeftJustify;
    double CharSpacing = 0;
    bool Shadow = true;
    bool InGroup = false;
};

const ShadowedText kShadowedTexts[] = {
    {{10, 10, 120, 14}, "Alpha Bravo", false, 1},
    {{10, 30, 45, 40}, "Charlie delta echo foxtrot golf hotel india juliet", true, 0, taCenter, 0.1},
    {{10, 75, 120, 12}, "Lima Mike", false, 4 | 8 | 2, taRightJustify},
    {{140, 10, 100, 12}, "Zo\xC3\xAB \xC5\x81\xC3\xB3\x64\xC5\xBA", false},
    {{140, 30, 100, 24}, "Papa\nQuebec", false},
    {{140, 60, 100, 12}, "November", false, 0, taLeftJustify, 0, true, true},
    {{140, 80, 100, 12}, "Oscar", false, 0, taLeftJustify, 0, false},
};

void AddShadowedTexts(TdtpDocument& document, bool greyCopies)
{
    document.CurrentPage().SetSize(250, 100);
    for (const ShadowedText& text : kShadowedTexts) {
        for (const bool copy : {true, false}) {
            if (copy && !(greyCopies && text.Shadow))
                continue;
            TdtpGroupShape* group = nullptr;
            if (text.InGroup)
                group = &static_cast<TdtpGroupShape&>(document.AddShapeTo(nullptr, std::make_unique<TdtpGroupShape>()));
            std::unique_ptr<TdtpTextShape> made =
                text.Memo ? std::make_unique<TdtpMemoShape>() : std::make_unique<TdtpTextShape>();
            auto& shape = static_cast<TdtpTextShape&>(document.AddShapeTo(group, std::move(made)));
            shape.SetAutoSize(false);
            shape.SetText(text.Text);
            shape.SetFontSize(text.Memo ? 12 : 24);
            shape.SetFontStyle(text.Style);
            shape.SetAlignment(text.Alignment);
            shape.SetCharSpacing(text.CharSpacing);
            TdtpRect box = text.Box;
            if (copy) {
                box.Left += 1;
                box.Top += 1;
                shape.SetFontColor(kShadowColor);
            }
            shape.SetBounds(box);
            shape.SetShadow(text.Shadow && !greyCopies);
            if (group != nullptr)
                group->FitToChildren();
        }
    }
}

// A shadow adds no text to a PDF: pdftotext (an independent reader) finds every word of the
// page once, and nothing else.
TEST(ShadowedTextOutput, APdfHoldsEachWordOnce)
{
    TdtpDocument document;
    AddShadowedTexts(document, false);
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("shadows.pdf"));
    ASSERT_EQ(ExportPagePdf(document, document.CurrentPage(), file), QString());
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) is needed: scripts/install-deps.sh";
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QStringList found = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList expected;
    for (const ShadowedText& text : kShadowedTexts)
        expected += QString::fromStdString(text.Text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : expected)
        EXPECT_EQ(found.count(word), 1) << word.toStdString() << " in: " << found.join(' ').toStdString();
    EXPECT_EQ(found.size(), expected.size()) << found.join(' ').toStdString();
}

// The page looks as it did when a shadow was a grey copy of the text: the same pixels, bar the
// edges a different rasteriser smooths a little differently.
TEST(ShadowedTextOutput, AShadowLooksAsAGreyCopyOfItsText)
{
    TdtpDocument shadowed;
    AddShadowedTexts(shadowed, false);
    TdtpDocument copied;
    AddShadowedTexts(copied, true);
    const QImage shadows = RenderPageImage(shadowed, shadowed.CurrentPage());
    const QImage copies = RenderPageImage(copied, copied.CurrentPage());
    ASSERT_EQ(shadows.size(), copies.size());
    const auto inked = [](QRgb pixel) { return qGray(pixel) < 224; };
    std::int64_t grey = 0;
    std::int64_t different = 0;
    for (int y = 0; y < shadows.height(); ++y) {
        for (int x = 0; x < shadows.width(); ++x) {
            const QRgb a = shadows.pixel(x, y);
            const QRgb b = copies.pixel(x, y);
            grey += inked(b) && qGray(b) > 64;
            different += std::abs(qGray(a) - qGray(b)) > 96;
        }
    }
    ASSERT_GT(grey, 10000) << "the shadows show";
    EXPECT_LT(different, grey / 50) << different << " of " << grey << " pixels differ";
}

struct MetafileCase {
    const char* name;
    TMetafileKind kind;
    std::vector<std::uint8_t> (*fixture)();
};

void PrintTo(const MetafileCase& c, std::ostream* out)
{
    *out << c.name;
}

class MetafileDrawingTest : public ::testing::TestWithParam<MetafileCase> {};

TEST_P(MetafileDrawingTest, ConvertsToSvgThatDrawsItsRectangle)
{
    const TMetafileConversion converted = ConvertMetafileToSvg(GetParam().fixture(), GetParam().kind);
    ASSERT_EQ(converted.Error, "");
    TdtpDocument document;
    document.CurrentPage().SetSize(20, 20);
    auto& shape = static_cast<TdtpExposedMetafile&>(document.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(shape.SetSvg(converted.Svg));
    shape.SetBounds({0, 0, 20, 20});
    const QImage image = RenderPageImage(document, document.CurrentPage());
    // The rectangle fills the middle of the drawing.
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_GT(qRed(middle), 200) << converted.Svg.substr(0, 600);
    EXPECT_LT(qGreen(middle), 60);
    EXPECT_LT(qBlue(middle), 60);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetafileDrawingTest,
                         ::testing::Values(MetafileCase{"Emf", TMetafileKind::Emf, testing::RedRectangleEmf},
                                           MetafileCase{"Wmf", TMetafileKind::Wmf, testing::RedRectangleWmf}),
                         [](const ::testing::TestParamInfo<MetafileCase>& info) { return std::string(info.param.name); });

TEST(MetafileConversionTest, DamagedFilesGiveMessages)
{
    auto truncated = testing::RedRectangleWmf();
    truncated.resize(30);
    for (const auto& [bytes, kind] : std::vector<std::pair<std::vector<std::uint8_t>, TMetafileKind>>{
             {{}, TMetafileKind::Emf},
             {{'n', 'o', 't', ' ', 'e', 'm', 'f'}, TMetafileKind::Emf},
             {truncated, TMetafileKind::Wmf},
             {std::vector<std::uint8_t>(64, 0xFF), TMetafileKind::Wmf},
             {testing::HungryWmf(), TMetafileKind::Wmf}}) {
        const TMetafileConversion converted = ConvertMetafileToSvg(bytes, kind);
        EXPECT_FALSE(converted.Error.empty()) << bytes.size();
        EXPECT_TRUE(converted.Svg.empty());
    }
}

TEST(PictureDecodeTest, DecoderRefusesHostileAndDamagedPictures)
{
    EXPECT_TRUE(DecodePng(testing::PngClaiming(1000000000, 1000000000)).isNull());
    EXPECT_TRUE(DecodePng(testing::PngClaiming(0, 5)).isNull());
    const QImage tiny = DecodePng(testing::TinyPng());
    ASSERT_EQ(tiny.size(), QSize(1, 1));
    EXPECT_EQ(tiny.format(), QImage::Format_RGB32);  // opaque pictures carry no alpha channel

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    auto png = EncodePng(picture);
    png.resize(png.size() / 2);
    (void)DecodePng(png);  // damaged data: whatever comes back, nothing crashes
}

}  // namespace
}  // namespace orvane::publisher
