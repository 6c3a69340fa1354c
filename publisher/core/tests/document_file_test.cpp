/*
 * Checks the document file's writer and reader together. The sample page is written, read back and
 * written again, and must give the same bytes; texts must keep every character. Unknown classes,
 * out-of-range numbers and damaged files must give warnings, defaults or errors instead of a
 * crash. The damaged files run as one parameterised test over CorruptCase values, built by small
 * helpers that wrap shapes in a minimal map file, and a last test pins the group nesting limit.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "publisher/core/base64.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_text_shape.h"
#include "publisher_test_support.h"

namespace orvane::publisher {
namespace {

using testing::BuildSample;

TEST(DocumentFileTest, EveryShapeKindRoundTripsToTheSameBytes)
{
    TdtpDocument document;
    BuildSample(document);
    // Non-default margins and font embedding make sure these document settings are written and
    // read too, not only the shapes.
    document.DefaultMargins = {1.5, 2, 3, 4};
    document.FontEmbedding = true;
    const std::string saved = WriteDocument(document);

    TdtpDocument loaded;
    const TdtpReadResult result = ReadDocument(loaded, saved);
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Warnings.empty());
    // Equal bytes after a second write show the reader lost nothing the writer puts out; the
    // loaded document must also start unmodified.
    EXPECT_EQ(WriteDocument(loaded), saved);
    EXPECT_FALSE(loaded.Modified());
    EXPECT_EQ(loaded.DefaultMargins, (TdtpMargins{1.5, 2, 3, 4}));
    EXPECT_TRUE(loaded.FontEmbedding);

    // Every class is there, with its values.
    std::set<std::string_view> classes;
    for (const auto& shape : loaded.CurrentPage().Shapes())
        classes.insert(shape->ClassName());
    for (const char* name : {"TdtpRectangleShape", "TdtpEllipseShape", "TdtpRoundRectShape", "TdtpSpeechBubble",
                             "TdtpTriangleShape", "TdtpDiamondShape", "TdtpLineShape", "TdtpTextShape",
                             "TdtpMemoShape", "TdtpBitmapShape", "TdtpExposedMetafile", "TdtpGroupShape"})
        EXPECT_TRUE(classes.count(name)) << name;
    // The test reads shape 3 as the speech bubble, shape 1 as the ellipse with a shadow and shape
    // 9 as the picture.
    const auto& bubble = static_cast<const TdtpSpeechBubble&>(loaded.CurrentPage().Shapes()[3]);
    EXPECT_EQ(bubble.AnchorX(), 37.5);
    EXPECT_EQ(bubble.AnchorY(), 35);
    EXPECT_NE(loaded.CurrentPage().Shapes()[1].Shadow(), nullptr);
    const auto& picture = static_cast<const TdtpBitmapShape&>(loaded.CurrentPage().Shapes()[9]);
    // The PNG bytes come back unchanged, and the picture keeps its pixel width of 1.
    EXPECT_EQ(picture.Png(), testing::TinyPng());
    EXPECT_EQ(picture.PixelWidth(), 1);
}

TEST(DocumentFileTest, TextsKeepLineBreaksQuotesAndUnicode)
{
    TdtpDocument document;
    auto& memo = static_cast<TdtpMemoShape&>(document.AddShape(std::make_unique<TdtpMemoShape>()));
    // Line feed, CR LF, tab, quotes, XML's special characters and non-ASCII UTF-8 must all come
    // back exactly.
    const std::string text = "Line one\nLine \"two\" & <three>\r\n\tZürich – 東京";
    memo.SetText(text);
    const std::string saved = WriteDocument(document);
    TdtpDocument loaded;
    ASSERT_TRUE(ReadDocument(loaded, saved).Ok());
    EXPECT_EQ(static_cast<const TdtpMemoShape&>(loaded.CurrentPage().Shapes()[0]).Text(), text);
}

TEST(DocumentFileTest, UnknownClassIsReportedAndTheRestLoads)
{
    // The shape classes are registered before a file that names them is read.
    RegisterPublisherShapes();
    TdtpDocument document;
    const TdtpReadResult result = ReadDocument(document, R"(<?xml version="1.0"?>
<OrvanePublisherMap version="1" minversion="1">
  <page Width="100" Height="50">
    <shape class="TdtpRectangleShape" Left="1" Top="2" Width="3" Height="4"/>
    <shape class="TdtpCloud" Left="1"/>
    <shape class="TdtpTriangleShape" Left="5" Top="6" Width="7" Height="8" FillColor="255"/>
  </page>
</OrvanePublisherMap>)");
    ASSERT_TRUE(result.Ok()) << result.Error;
    // An unknown class gives one warning and only its shape is skipped, so the triangle after it
    // loads as the second shape with its bounds.
    EXPECT_EQ(result.Warnings, std::vector<std::string>{"Unknown shape class: TdtpCloud"});
    ASSERT_EQ(document.CurrentPage().Shapes().Count(), 2);
    EXPECT_EQ(document.CurrentPage().Width(), 100);
    EXPECT_EQ(document.CurrentPage().Shapes()[1].ClassName(), "TdtpTriangleShape");
    EXPECT_EQ(document.CurrentPage().Shapes()[1].Bounds(), (TdtpRect{5, 6, 7, 8}));
}

TEST(DocumentFileTest, OutOfRangeAndNonFiniteValuesReadAsDefaults)
{
    TdtpDocument document;
    const TdtpReadResult result = ReadDocument(document, R"(<OrvanePublisherMap version="1" minversion="1" GridSize="nan" Resolution="-3">
  <page Width="inf" Height="-20">
    <shape class="TdtpRoundRectShape" Left="1,5" Top="1e300" Width="NaN" Height="-4" CurveResolution="1e9" OutlineWidth="x" FillColor="99999999999"/>
  </page>
</OrvanePublisherMap>)");
    ASSERT_TRUE(result.Ok()) << result.Error;
    // A NaN grid size and a negative resolution fall back to 5 and 150; an infinite width and a
    // negative height give the default 210 x 297 page.
    EXPECT_EQ(document.GridSize, 5);
    EXPECT_EQ(document.Resolution, 150);
    EXPECT_EQ(document.CurrentPage().Width(), 210);
    EXPECT_EQ(document.CurrentPage().Height(), 297);
    const auto& shape = static_cast<const TdtpRoundRectShape&>(document.CurrentPage().Shapes()[0]);
    // The value 1,5 reads as 1.5, while the huge top, the NaN width and the negative height all
    // read as 0. The curve resolution, outline width and fill colour fall back to 0, 0.25 and
    // white.
    EXPECT_EQ(shape.Bounds(), (TdtpRect{1.5, 0, 0, 0}));
    EXPECT_EQ(shape.CurveResolution(), 0);
    EXPECT_EQ(shape.OutlineWidth(), 0.25);
    EXPECT_EQ(shape.FillColor(), engine::clWhite);
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    std::string message;  // a part of the error, or of the only warning when the file loads
};

// Test output names a case by its name alone, without its file bytes.
void PrintTo(const CorruptCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string Map(const std::string& shapes)
{
    return R"(<OrvanePublisherMap version="1" minversion="1"><page Width="297" Height="210">)" + shapes +
           "</page></OrvanePublisherMap>";
}

std::string Picture(const std::vector<std::uint8_t>& png)
{
    return Map(R"(<shape class="TdtpBitmapShape" Width="10" Height="10"><picture format="png">)" + EncodeBase64(png) +
               "</picture></shape>");
}

// Writes depth opening group tags followed by as many closing ones, so the groups sit inside one
// another depth deep.
std::string NestedGroups(int depth)
{
    std::string shapes;
    for (int i = 0; i < depth; ++i)
        shapes += R"(<shape class="TdtpGroupShape">)";
    for (int i = 0; i < depth; ++i)
        shapes += "</shape>";
    return Map(shapes);
}

std::string Truncated()
{
    TdtpDocument document;
    testing::BuildSample(document);
    const std::string saved = WriteDocument(document);
    // Cutting the sample's file at two thirds leaves its XML unclosed.
    return saved.substr(0, saved.size() * 2 / 3);
}

class CorruptFileTest : public ::testing::TestWithParam<CorruptCase> {};

// Damaged input gives a message and leaves the document as it was (or, for a damaged picture,
// loads the rest without that shape).
TEST_P(CorruptFileTest, GivesAMessageAndNoCrash)
{
    TdtpDocument document;
    // The sample fills the document first, so comparing written bytes can show that a failed read
    // left it untouched.
    testing::BuildSample(document);
    const std::string before = WriteDocument(document);
    const TdtpReadResult result = ReadDocument(document, GetParam().bytes);
    // A load that succeeds must come with exactly one matching warning and an empty page, since
    // the file's only shape was the damaged picture.
    if (result.Ok()) {
        ASSERT_EQ(result.Warnings.size(), 1u);
        EXPECT_NE(result.Warnings[0].find(GetParam().message), std::string::npos) << result.Warnings[0];
        EXPECT_TRUE(document.CurrentPage().Shapes().Empty());
    } else {
        EXPECT_NE(result.Error.find(GetParam().message), std::string::npos) << result.Error;
        EXPECT_EQ(WriteDocument(document), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CorruptFileTest,
    ::testing::Values(
        CorruptCase{"NotXml", "PK\x03\x04 this is a zip", "not valid XML"},
        CorruptCase{"Empty", "", "not valid XML"},
        CorruptCase{"WrongRoot", "<Globe version=\"1\"/>", "not an Orvane Publisher map"},
        CorruptCase{"NewerMinversion", R"(<OrvanePublisherMap version="3" minversion="2"/>)",
                    "needs format version 2"},
        CorruptCase{"HugePngHeader", Picture(testing::PngClaiming(1000000000, 1000000000)), "not a PNG"},
        CorruptCase{"NotAPng", Picture({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0}),
                    "not a PNG"},
        CorruptCase{"BadBase64", Map(R"(<shape class="TdtpBitmapShape"><picture format="png">iVBOR*w0KGgo=</picture></shape>)"),
                    "not base64"},
        CorruptCase{"DeepNesting", NestedGroups(10000), "nested more than 64"},
        CorruptCase{"Truncated", Truncated(), "not valid XML"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST(DocumentFileTest, NestingUpToTheLimitLoads)
{
    TdtpDocument document;
    // Exactly kMaxShapeNesting levels loads and one more fails, pinning the limit on both sides.
    EXPECT_TRUE(ReadDocument(document, NestedGroups(kMaxShapeNesting)).Ok());
    EXPECT_FALSE(ReadDocument(document, NestedGroups(kMaxShapeNesting + 1)).Ok());
}

}  // namespace
}  // namespace orvane::publisher
