/*
 * Fills a document with one fixed page of sample shapes: the document is cleared, the page sized,
 * then each shape is created, placed and coloured in turn. Most shapes go through the Add and
 * AddFilled helpers, while the speech bubble and the line are placed through InsertRectFinished.
 * The last two rectangles are then selected and grouped into one shape, and selection, undo
 * history and the modified flag are reset so the result opens as an unchanged document.
 */
#include "publisher/core/sample_document.h"

#include "publisher/core/dtp_picture_shapes.h"
#include "publisher/core/dtp_shape_registry.h"
#include "publisher/core/dtp_speech_bubble.h"
#include "publisher/core/dtp_symbol_shapes.h"
#include "publisher/core/dtp_text_shape.h"

namespace orvane::publisher {
namespace {

template <class Shape>
Shape& Add(TdtpDocument& document, const TdtpRect& box)
{
    // AddShape hands back a base reference, which is cast back to Shape, the type just made, so
    // callers reach its own setters.
    auto& shape = static_cast<Shape&>(document.AddShape(std::make_unique<Shape>()));
    shape.SetBounds(box);
    return shape;
}

template <class Shape>
Shape& AddFilled(TdtpDocument& document, const TdtpRect& box, TColor fill)
{
    auto& shape = Add<Shape>(document, box);
    shape.SetFillColor(fill);
    return shape;
}

}  // namespace

void BuildSampleDocument(TdtpDocument& document, std::vector<std::uint8_t> png, std::string svg)
{
    RegisterPublisherShapes();
    document.Clear();
    // Sizes are in millimetres: 297 wide by 210 high, a landscape page.
    document.CurrentPage().SetSize(297, 210);

    // Shapes land on the page in this order, so the ellipse is the second shape, the bubble the
    // fourth and the picture the tenth.
    AddFilled<TdtpRectangleShape>(document, kSampleRedRectangle, engine::clRed);
    AddFilled<TdtpEllipseShape>(document, {100, 20, 50, 40}, engine::clBlue).SetShadow(true);
    auto& rounded = AddFilled<TdtpRoundRectShape>(document, {170, 20, 50, 30}, engine::clLime);
    rounded.SetOutlineWidth(1);
    auto& bubble = static_cast<TdtpSpeechBubble&>(document.AddShape(std::make_unique<TdtpSpeechBubble>()));
    bubble.InsertRectFinished({230, 20, 280, 45});
    bubble.SetFillColor(0x99CCFF);  // peach: yellow is the colour of the anchor handle
    AddFilled<TdtpTriangleShape>(document, {20, 80, 20, 20}, engine::clAqua);
    AddFilled<TdtpDiamondShape>(document, {50, 80, 20, 20}, engine::clFuchsia);
    auto& line = static_cast<TdtpLineShape&>(document.AddShape(std::make_unique<TdtpLineShape>()));
    line.InsertRectFinished({80, 110, 140, 80});
    line.SetOutlineColor(engine::clNavy);
    line.SetOutlineWidth(0.5);

    auto& text = Add<TdtpTextShape>(document, kSampleText);
    text.SetAutoSize(false);
    text.SetText(std::string(kSampleTextContent));
    text.SetFontSize(24);
    text.SetFontStyle(1);
    text.SetShowHint(true);
    auto& memo = Add<TdtpMemoShape>(document, {20, 150, 80, 30});
    memo.SetText("A text box whose lines wrap at its width, with a shadow.");
    memo.SetFontSize(12);
    memo.SetCharSpacing(0.1);
    memo.SetAlignment(taCenter);
    memo.SetShadow(true);

    auto& picture = Add<TdtpBitmapShape>(document, kSamplePicture);
    picture.SetPng(std::move(png));
    Add<TdtpExposedMetafile>(document, {230, 80, 40, 40}).SetSvg(std::move(svg));

    AddFilled<TdtpRectangleShape>(document, {150, 150, 20, 10}, engine::clGray);
    AddFilled<TdtpRectangleShape>(document, {175, 160, 20, 10}, engine::clSilver);
    // The two rectangles just added are the last two shapes, at count - 2 and count - 1, and
    // grouping the selection makes them one group shape.
    const int count = document.CurrentPage().Shapes().Count();
    document.SetSelection({&document.CurrentPage().Shapes()[count - 2], &document.CurrentPage().Shapes()[count - 1]});
    document.GroupSelection();

    // Building and grouping leave a selection, undo steps and a modified flag; clearing all three
    // makes the sample open as a fresh document.
    document.ClearSelection();
    document.ClearUndo();
    document.SetModified(false);
}

}  // namespace orvane::publisher
