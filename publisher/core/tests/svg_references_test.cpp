#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/svg_references.h"

namespace orvane::publisher {
namespace {

constexpr std::string_view kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";

struct SvgCase {
    std::string name;
    std::string inside;  // what the drawing holds inside its <svg> element
    std::string kept;    // what is kept of it
    std::size_t removed;
};
void PrintTo(const SvgCase& c, std::ostream* out) { *out << c.name; }

class SvgReferences : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgReferences, KeepOnlyWhatTheDrawingHolds)
{
    const TSelfContainedSvg kept = KeepSvgSelfContained(std::string(kOpen) + GetParam().inside + "</svg>");
    ASSERT_TRUE(kept.Readable);
    EXPECT_EQ(kept.Svg, std::string(kOpen) + GetParam().kept + "</svg>");
    EXPECT_EQ(kept.Removed, GetParam().removed);
    // What is kept is kept again as it is.
    const TSelfContainedSvg again = KeepSvgSelfContained(kept.Svg);
    EXPECT_EQ(again.Svg, kept.Svg);
    EXPECT_EQ(again.Removed, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgReferences,
    ::testing::Values(
        SvgCase{"ImageOfALocalFile", "<image xlink:href=\"/home/ann/photo.png\" width=\"5\"/>", "<image width=\"5\"/>",
                1},
        SvgCase{"ImageOfARelativeFile", "<image xlink:href=\"  photo.png\"/>", "<image/>", 1},
        SvgCase{"ImageByThePlainHref", "<image href=\"file:///etc/passwd\"/>", "<image/>", 1},
        SvgCase{"ImageByAnotherPrefix", "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\" a:href=\"/x.png\"/>",
                "<svg:image xmlns:svg=\"http://www.w3.org/2000/svg\"/>", 1},
        SvgCase{"ImageOfAFragmentIsAFileToo", "<image xlink:href=\"#photo\"/>", "<image/>", 1},
        SvgCase{"ImageOfItsOwnBytes", "<image xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>",
                "<image xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>", 0},
        SvgCase{"ImageOfItsOwnBytesInCapitals", "<image xlink:href=\" DATA:image/png;base64,AA==\"/>",
                "<image xlink:href=\" DATA:image/png;base64,AA==\"/>", 0},
        SvgCase{"UseOfAnElementInside", "<g id=\"a\"/><use xlink:href=\"#a\"/>", "<g id=\"a\"/><use xlink:href=\"#a\"/>",
                0},
        SvgCase{"UseOfAnotherDrawing", "<use xlink:href=\"other.svg#a\"/>", "<use/>", 1},
        SvgCase{"FillsAndStyles",
                "<rect fill=\"url(#g)\" stroke=\"url(/x.svg#g)\" style=\"fill:url( 'pipe.svg#a' );stroke:url(#b)\"/>",
                "<rect fill=\"url(#g)\" stroke=\"none\" style=\"fill:none;stroke:url(#b)\"/>", 2},
        SvgCase{"StyleSheets", "<style>@import url(x.css); rect{fill:url(other.svg#p)} g{fill:URL(#q)}</style>",
                "<style>  rect{fill:none} g{fill:URL(#q)}</style>", 2},
        SvgCase{"RulesThatWouldJoinOnceTakenOut", "<style>ur@import x;l(/etc/passwd)</style>",
                "<style>ur l(/etc/passwd)</style>", 1},
        SvgCase{"StyleSheetsInCharacterData", "<style><![CDATA[@import 'x.css';a{fill:url(\"#q\")}]]></style>",
                "<style><![CDATA[ a{fill:url(\"#q\")}]]></style>", 1},
        SvgCase{"AnUnclosedUrl", "<rect fill=\"url(/etc/passwd\"/>", "<rect fill=\"none\"/>", 1},
        SvgCase{"ProcessingInstructionsAndComments", "<?xml-stylesheet href=\"x.css\"?><!-- a --><rect/>", "<rect/>",
                0}),
    ::testing::PrintToStringParamName());

TEST(SvgReferences, EntitiesADocumentTypeDeclaresStayText)
{
    // An entity would put its text (a file's name, an element naming one) where the parser finds
    // it; without the declaration it is the text it stands as.
    const std::string svg = "<!DOCTYPE svg [<!ENTITY photo \"/home/ann/photo.png\"><!ENTITY img \"<image "
                            "xlink:href='/x.png'/>\">]>" +
                            std::string(kOpen) + "<text>&img;</text><image xlink:href=\"&photo;\"/></svg>";
    const TSelfContainedSvg kept = KeepSvgSelfContained(svg);
    ASSERT_TRUE(kept.Readable);
    EXPECT_EQ(kept.Svg, std::string(kOpen) + "<text>&amp;img;</text><image/></svg>");
    EXPECT_EQ(kept.Removed, 1u);
}

TEST(SvgReferences, BytesThatAreNoDrawingAreRefused)
{
    for (const std::string_view bytes : {std::string_view(""), std::string_view("<svg><g></svg>"),
                                         std::string_view("not xml"), std::string_view("<!-- only -->")})
        EXPECT_FALSE(KeepSvgSelfContained(bytes).Readable) << bytes;
}

// A page file and a pasted text both keep only what their drawings hold, and say so.
TEST(SvgReferences, PagesAndPastedShapesLoseReferencesWithAWarning)
{
    TdtpDocument document;
    auto& shape = static_cast<TdtpExposedMetafile&>(document.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(shape.SetSvg(std::string(kOpen) + "<image xlink:href=\"/tmp/a.png\"/><use xlink:href=\"b.svg#c\"/></svg>"));
    auto& unreadable = static_cast<TdtpExposedMetafile&>(document.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(unreadable.SetSvg("<svg><unclosed></svg>"));
    const std::string file = WriteDocument(document);

    TdtpDocument read;
    const TdtpReadResult result = ReadDocument(read, file);
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Warnings,
              (std::vector<std::string>{
                  "A picture of a TdtpExposedMetafile referred to 2 files outside it; the references were taken out.",
                  "A picture of a TdtpExposedMetafile is not a readable SVG drawing and was left out."}));
    ASSERT_EQ(read.CurrentPage().Shapes().Count(), 1);
    EXPECT_EQ(static_cast<const TdtpExposedMetafile&>(read.CurrentPage().Shapes()[0]).Svg(),
              std::string(kOpen) + "<image/><use/></svg>");

    TdtpReadResult pasted;
    const std::vector<const TdtpShape*> copied{&shape};
    const auto shapes = ReadShapes(WriteShapes(copied), pasted);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(static_cast<const TdtpExposedMetafile&>(*shapes[0]).Svg(), std::string(kOpen) + "<image/><use/></svg>");
    EXPECT_EQ(pasted.Warnings.size(), 1u);
}

}  // namespace
}  // namespace orvane::publisher
