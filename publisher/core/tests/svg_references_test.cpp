/*
 * Checks that KeepSvgSelfContained strips each reference to something outside an SVG drawing and
 * counts what it took out. A parameterised suite wraps each case's content in the same kOpen root
 * and compares the kept text and the count. It then cleans the kept text a second time and expects
 * it back unchanged with nothing removed. A second instantiation builds data: URL images with
 * small helpers, including drawings nested kMaxNestedDrawings deep. The last tests cover documents
 * with entity declarations, input that is no drawing at all, and the file and paste paths
 * (WriteDocument/ReadDocument, WriteShapes/ReadShapes), which must clean the same way and report
 * warnings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/core/base64.h"
#include "publisher/core/dtp_document.h"
#include "publisher/core/dtp_file.h"
#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/svg_references.h"

namespace orvane::publisher {
namespace {

// Every case and helper wraps its content in this root, which declares the xlink prefix so that
// xlink:href attributes in the cases are namespace-valid.
constexpr std::string_view kOpen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";

// One parameterised case; its name also becomes the gtest parameter name through
// PrintToStringParamName.
struct SvgCase {
    std::string name;
    std::string inside;  // what the drawing holds inside its <svg> element
    std::string kept;    // what is kept of it
    // How many references the cleaner must report as taken out for this input; each dropped
    // attribute, url() or stylesheet import counts one.
    std::size_t removed;
};
// Lets gtest print a case by its name rather than by its fields' bytes.
void PrintTo(const SvgCase& c, std::ostream* out) { *out << c.name; }

class SvgReferences : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgReferences, KeepOnlyWhatTheDrawingHolds)
{
    // The input and the expected text share the same root and closing tag, so each case only
    // states what lies between them.
    const TSelfContainedSvg kept = KeepSvgSelfContained(std::string(kOpen) + GetParam().inside + "</svg>");
    ASSERT_TRUE(kept.Readable);
    EXPECT_EQ(kept.Svg, std::string(kOpen) + GetParam().kept + "</svg>");
    EXPECT_EQ(kept.Removed, GetParam().removed);
    // What is kept is kept again as it is.
    const TSelfContainedSvg again = KeepSvgSelfContained(kept.Svg);
    // The second pass shows the result is a fixed point for each case: a cleaned drawing gives
    // nothing more to remove.
    EXPECT_EQ(again.Svg, kept.Svg);
    EXPECT_EQ(again.Removed, 0u);
}

// Plain references. File names in href are dropped with their attribute, whatever the prefix. A
// fragment is kept on use but not on image. A url() naming another file becomes none, while
// url(#id) stays. Stylesheet imports give way to a space, so "ur" and "l(" cannot join into url(.
// Processing instructions and comments go without being counted. A data URL in capitals comes back
// in lower case.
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
        SvgCase{"ImageOfItsOwnBytesInCapitals", "<image xlink:href=\" DATA:IMAGE/PNG;BASE64,iVBORw0KGgo=\"/>",
                "<image xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>", 0},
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
                0},
        SvgCase{"LinksToStyleSheets",
                "<link rel=\"stylesheet\" href=\"/dev/zero\"/><h:link xmlns:h=\"http://www.w3.org/1999/xhtml\" "
                "href=\"#a\"/>",
                "<link rel=\"stylesheet\"/><h:link xmlns:h=\"http://www.w3.org/1999/xhtml\"/>", 2}),
    ::testing::PrintToStringParamName());

// --- pictures of their own bytes --------------------------------------------------------------

std::string Base64Of(std::string_view bytes) { return EncodeBase64(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

// A drawing of `inside`.
std::string Drawing(std::string_view inside) { return std::string(kOpen) + std::string(inside) + "</svg>"; }

// An image of the bytes as a base64 "data:" URL of the declared type.
std::string ImageOf(std::string_view type, std::string_view bytes)
{
    // For example, image/png and the bytes of kPng give an image whose xlink:href is
    // "data:image/png;base64," plus their encoding; valid raster cases expect exactly this form
    // back.
    return "<image xlink:href=\"data:" + std::string(type) + ";base64," + Base64Of(bytes) + "\"/>";
}

// `levels` drawings inside one another, the innermost holding `inside`.
std::string Nested(int levels, std::string_view inside)
{
    // Nested(1, x) is just Drawing(x). Each further level wraps the previous drawing as an
    // image/svg+xml data URL inside a new root, so Nested(3, x) holds x two data URLs deep.
    std::string drawing = Drawing(inside);
    for (int level = 1; level < levels; ++level)
        drawing = Drawing(ImageOf("image/svg+xml", drawing));
    return drawing;
}

// The explicit lengths keep the embedded zero bytes that construction from a plain literal would
// cut off at the first zero.
const std::string kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
const std::string kJpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
const std::string kGif = "GIF89a\x01\0\x01\0";
// An image naming a local file, the reference that nested-drawing cases expect to be stripped at
// every depth.
const std::string kLocalFile = "<image xlink:href=\"/home/ann/red.png\"/>";

// What is kept of a picture of its own bytes: a raster picture whose declared type and first bytes
// agree, written as base64 of the bytes checked; a drawing, cleaned by the same rules however deep
// it lies; nothing else.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SvgReferences,
    ::testing::Values(
        SvgCase{"Png", ImageOf("image/png", kPng), ImageOf("image/png", kPng), 0},
        SvgCase{"Jpeg", ImageOf("image/jpeg", kJpeg), ImageOf("image/jpeg", kJpeg), 0},
        SvgCase{"JpegByItsOtherName", ImageOf("image/jpg", kJpeg), ImageOf("image/jpeg", kJpeg), 0},
        SvgCase{"Gif", ImageOf("image/gif", kGif), ImageOf("image/gif", kGif), 0},
        SvgCase{"PercentEscapedPng",
                "<image xlink:href=\"data:image/png,%89PNG%0D%0A%1A%0A%00%00%00%0DIHDR\"/>", ImageOf("image/png", kPng),
                0},
        SvgCase{"PngWithParameters", "<image xlink:href=\"data:image/png;name=a.png;base64," + Base64Of(kPng) + "\"/>",
                ImageOf("image/png", kPng), 0},
        SvgCase{"PngDeclaredButJpeg", ImageOf("image/png", kJpeg), "<image/>", 1},
        SvgCase{"PngDeclaredButADrawing", ImageOf("image/png", Drawing(kLocalFile)), "<image/>", 1},
        SvgCase{"GzippedDrawing", ImageOf("image/png", std::string("\x1F\x8B\x08\0", 4)), "<image/>", 1},
        SvgCase{"Bmp", ImageOf("image/bmp", "BM\x3E\0"), "<image/>", 1},
        SvgCase{"NoType", "<image xlink:href=\"data:;base64," + Base64Of(kPng) + "\"/>", "<image/>", 1},
        SvgCase{"NoComma", "<image xlink:href=\"data:image/png;base64\"/>", "<image/>", 1},
        SvgCase{"EmptyPayload", "<image xlink:href=\"data:image/png;base64,\"/>", "<image/>", 1},
        SvgCase{"NotBase64", "<image xlink:href=\"data:image/png;base64,iVBOR*w0KGgo=\"/>", "<image/>", 1},
        SvgCase{"BrokenEscape", "<image xlink:href=\"data:image/png,%8\"/>", "<image/>", 1},
        // A second "base64," a renderer might read from instead.
        SvgCase{"TwoPayloads", "<image xlink:href=\"data:image/png;base64," + Base64Of(kPng) + "#base64," +
                                   Base64Of(Drawing(kLocalFile)) + "\"/>",
                "<image/>", 1},
        SvgCase{"DrawingOfItsOwn", ImageOf("image/svg+xml", Drawing("<rect/>")),
                ImageOf("image/svg+xml", Drawing("<rect/>")), 0},
        SvgCase{"DrawingNamingAFile", ImageOf("image/svg+xml", Drawing(kLocalFile)),
                ImageOf("image/svg+xml", Drawing("<image/>")), 1},
        SvgCase{"DrawingPercentEscaped", "<image xlink:href=\"data:image/svg+xml,%3Csvg%3E%3Cimage href=%22/x.png%22/%3E%3C/svg%3E\"/>",
                ImageOf("image/svg+xml", "<svg><image/></svg>"), 1},
        SvgCase{"DrawingWithAStyleSheetInstruction",
                ImageOf("image/svg+xml", "<?xml-stylesheet href=\"/dev/zero\"?>" + Drawing("<rect/>")),
                ImageOf("image/svg+xml", Drawing("<rect/>")), 0},
        SvgCase{"UnreadableDrawing", ImageOf("image/svg+xml", "<svg><g></svg>"), "<image/>", 1},
        SvgCase{"ThreeDrawingsDeep", Nested(3, kLocalFile + "<style>@import url(/dev/zero);</style>"),
                Nested(3, "<image/><style> </style>"), 2},
        SvgCase{"AsDeepAsAllowed", Nested(kMaxNestedDrawings, ImageOf("image/png", kPng)),
                Nested(kMaxNestedDrawings, ImageOf("image/png", kPng)), 0},
        SvgCase{"DeeperThanAllowed", Nested(kMaxNestedDrawings + 1, "<rect/>"),
                Nested(kMaxNestedDrawings, "<image/>"), 1}),
    ::testing::PrintToStringParamName());

// The expected output keeps no document type declaration. The undeclared entity reference inside
// text comes back escaped as &amp;img;, and the href whose value was an entity is removed,
// counting as one reference.
TEST(SvgReferences, EntitiesADocumentTypeDeclaresStayText)
{
    // An entity would put its text (a file's name, an element naming one) where the parser finds
    // it; without the declaration it is the text it stands as.
    const std::string svg = "<!DOCTYPE svg [<!ENTITY photo \"/home/ann/photo.png\"><!ENTITY img \"<image "
                            "xlink:href='/x.png'/>\">]>" +
                            std::string(kOpen) + "<text>&img;</text><image xlink:href=\"&photo;\"/></svg>";
    const TSelfContainedSvg kept = KeepSvgSelfContained(svg);
    ASSERT_TRUE(kept.Readable);
    // Only the root and its content remain; the declaration before it is not carried over into the
    // kept text.
    EXPECT_EQ(kept.Svg, std::string(kOpen) + "<text>&amp;img;</text><image/></svg>");
    EXPECT_EQ(kept.Removed, 1u);
}

TEST(SvgReferences, BytesThatAreNoDrawingAreRefused)
{
    // Empty bytes, mismatched tags, non-XML text and a document holding only a comment with no
    // root element are each not Readable.
    for (const std::string_view bytes : {std::string_view(""), std::string_view("<svg><g></svg>"),
                                         std::string_view("not xml"), std::string_view("<!-- only -->")})
        EXPECT_FALSE(KeepSvgSelfContained(bytes).Readable) << bytes;
}

// A page file and a pasted text both keep only what their drawings hold, and say so.
TEST(SvgReferences, PagesAndPastedShapesLoseReferencesWithAWarning)
{
    TdtpDocument document;
    auto& shape = static_cast<TdtpExposedMetafile&>(document.AddShape(std::make_unique<TdtpExposedMetafile>()));
    // SetSvg accepts both drawings as given, even the unclosed one, so the cleaning checked below
    // is the one done when the file is read back.
    ASSERT_TRUE(shape.SetSvg(std::string(kOpen) + "<image xlink:href=\"/tmp/a.png\"/><use xlink:href=\"b.svg#c\"/></svg>"));
    auto& unreadable = static_cast<TdtpExposedMetafile&>(document.AddShape(std::make_unique<TdtpExposedMetafile>()));
    ASSERT_TRUE(unreadable.SetSvg("<svg><unclosed></svg>"));
    const std::string file = WriteDocument(document);

    TdtpDocument read;
    // Reading succeeds with one warning per affected picture. One warning gives the count of
    // references removed. The other marks the unreadable drawing, which is left out, so only one
    // shape is read.
    const TdtpReadResult result = ReadDocument(read, file);
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Warnings,
              (std::vector<std::string>{
                  "A picture of a TdtpExposedMetafile referred to 2 files outside it; the references were taken out.",
                  "A picture of a TdtpExposedMetafile is not a readable SVG drawing and was left out."}));
    ASSERT_EQ(read.CurrentPage().Shapes().Count(), 1);
    EXPECT_EQ(static_cast<const TdtpExposedMetafile&>(read.CurrentPage().Shapes()[0]).Svg(),
              std::string(kOpen) + "<image/><use/></svg>");

    // Pasting uses its own result and starts from the original shape, which still holds both
    // references; the pasted copy comes back cleaned with one warning.
    TdtpReadResult pasted;
    const std::vector<const TdtpShape*> copied{&shape};
    const auto shapes = ReadShapes(WriteShapes(copied), pasted);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(static_cast<const TdtpExposedMetafile&>(*shapes[0]).Svg(), std::string(kOpen) + "<image/><use/></svg>");
    EXPECT_EQ(pasted.Warnings.size(), 1u);
}

}  // namespace
}  // namespace orvane::publisher
