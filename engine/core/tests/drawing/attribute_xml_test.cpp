/*
 * Tests how pen, brush and font save to and load from XML attributes, and how the drawing classes
 * register. SaveEnvironment writes only values that differ from the defaults, in a fixed key
 * order. LoadEnvironment resets each key the element lacks to its default and throws on an
 * unreadable colour or unit. It falls back to a default style for a style number out of range.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/class_registry.h"
#include "engine/core/base/exception.h"
#include "engine/core/drawing/brush.h"
#include "engine/core/drawing/drawing_classes.h"
#include "engine/core/drawing/font.h"
#include "engine/core/drawing/pen.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

// name=value pairs of an element's attributes in order, joined by blanks.
std::string Attributes(const TGXML_Element& element)
{
    std::string text;
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const std::string name = element.AttributeName(i);
        text += (text.empty() ? "" : " ") + name + "=" + element.GetAttribute(name);
    }
    return text;
}

TEST(DrawingXml, DefaultsWriteNothing)
{
    TGXML_Element element("Pen");
    // Each writer leaves out values still at their defaults, so three default objects add nothing.
    TGPen().SaveEnvironment(element);
    TGBrush().SaveEnvironment(element);
    TGFont().SaveEnvironment(element);
    EXPECT_FALSE(element.HasEntries());
}

TEST(DrawingXml, WritesChangedKeysInOrder)
{
    TGPen pen;
    pen.Define(255, gpsSolid, 3, guKilometer);
    TGXML_Element penElement("Pen");
    pen.SaveEnvironment(penElement);
    // Style is absent because gpsSolid is the default; colours use their text form and units a
    // short code.
    EXPECT_EQ(Attributes(penElement), "Color=clRed Width=3 Unit=KM");

    TGBrush brush;
    brush.Define(0x00123456, clNone, gbsDiagCross);
    TGXML_Element brushElement("Brush");
    brush.SaveEnvironment(brushElement);
    EXPECT_EQ(Attributes(brushElement), "Color=$00123456 BkColor=clNone Style=7");

    TGFont font;
    font.Define("Tahoma", clBlue, clYellow, 12, guMeter, 450, FontStyleBit(gfsBold) | FontStyleBit(gfsHalo), 128);
    TGXML_Element fontElement("Font");
    font.SaveEnvironment(fontElement);
    EXPECT_EQ(Attributes(fontElement),
              "Name=Tahoma BkColor=clYellow Color=clBlue Style=33 Size=12 Angle=450 Unit=M BkAlpha=128");
}

TEST(DrawingXml, ReadsBackAndWhatIsLeftOutTakesItsDefault)
{
    TGFont font;
    font.Define("Tahoma", clBlue, clYellow, 12, guMeter, 450, FontStyleBit(gfsItalic), 128);
    TGXML_Element element("Font");
    font.SaveEnvironment(element);
    TGFont loaded;
    loaded.SetColor(clRed);  // overwritten by the element's clBlue
    // Loading sets every key, taking the default for each one the element lacks.
    loaded.LoadEnvironment(&element);
    EXPECT_TRUE(loaded.Equals(font));
    EXPECT_EQ(loaded.BkAlphaBlend(), 128);

    TGXML_Element sparse("Pen");
    sparse.SetAttribute("Width", "4");
    TGPen pen;
    pen.SetColor(clRed);
    pen.LoadEnvironment(&sparse);
    EXPECT_EQ(pen.Color(), clBlack) << "a colour left out is the default";
    EXPECT_EQ(pen.Width(), 4);
    // A null element changes nothing.
    pen.LoadEnvironment(nullptr);
    EXPECT_EQ(pen.Width(), 4);
}

TEST(DrawingXml, ColoursReadInEveryForm)
{
    // All three are one value: $ with eight or six hex digits, and decimal.
    for (const char* text : {"$00123456", "1193046", "$123456"}) {
        TGXML_Element element("Brush");
        element.SetAttribute("Color", text);
        TGBrush brush;
        brush.LoadEnvironment(&element);
        EXPECT_EQ(brush.Color(), 0x00123456u) << text;
    }
    TGXML_Element element("Brush");
    element.SetAttribute("Color", "clred");
    TGBrush brush;
    brush.LoadEnvironment(&element);
    EXPECT_EQ(brush.Color(), clRed);
}

TEST(DrawingXml, OnlyAChangeOfStyleGivesANewStamp)
{
    TGFont font;
    TGXML_Element same("Font");
    font.SaveEnvironment(same);
    const auto stamp = font.ChangeStamp();
    // Reloading the values just written leaves the stamp unchanged.
    font.LoadEnvironment(&same);
    EXPECT_EQ(font.ChangeStamp(), stamp);
    TGXML_Element styled("Font");
    styled.SetAttribute("Style", "1");
    font.LoadEnvironment(&styled);
    EXPECT_NE(font.ChangeStamp(), stamp);
    EXPECT_TRUE(HasFontStyle(font.Style(), gfsBold));
}

TEST(DrawingXml, BadValuesThrowOrReadAsDefaults)
{
    TGXML_Element badColor("Pen");
    badColor.SetAttribute("Color", "greenish");
    badColor.SetAttribute("Width", "5");
    TGPen pen;
    // A colour that fails to read throws the colour reader's EConvertError.
    EXPECT_THROW(pen.LoadEnvironment(&badColor), EConvertError);

    TGXML_Element badUnit("Pen");
    badUnit.SetAttribute("Unit", "XX");
    try {
        pen.LoadEnvironment(&badUnit);
        ADD_FAILURE() << "no error";
    } catch (const EGException& error) {
        EXPECT_EQ(std::string(error.what()), "StrToUnits: Unknown Unit XX");
    }

    TGXML_Element outOfRange("Pen");
    outOfRange.SetAttribute("Style", "99");
    TGPen fresh;
    // An out-of-range pen style reads as gpsSolid instead of throwing.
    fresh.LoadEnvironment(&outOfRange);
    EXPECT_EQ(fresh.Style(), gpsSolid);

    TGXML_Element wideStyle("Brush");
    wideStyle.SetAttribute("Style", "60");
    TGBrush brush;
    brush.LoadEnvironment(&wideStyle);
    EXPECT_EQ(brush.Style(), 60) << "kept: it draws hollow";
    // 300 lies beyond the styles the brush keeps and reads as gbsSolid.
    wideStyle.SetAttribute("Style", "300");
    brush.LoadEnvironment(&wideStyle);
    EXPECT_EQ(brush.Style(), gbsSolid);
}

TEST(DrawingXml, ClassesAreRegisteredByTheirFileNames)
{
    RegisterDrawingClasses();
    // Registering a second time must not fail.
    RegisterDrawingClasses();
    const TGEngineClass* pen = FindEngineClass("TGPen");
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->DisplayName(), "Globe Pen");
    EXPECT_NE(pen->Create<TGAttribute>(nullptr), nullptr);
    // TGFont is registered but is not a TGPen, so the typed lookup gives null.
    EXPECT_EQ(FindEngineClassOf<TGPen>("TGFont"), nullptr);
}

}  // namespace
}  // namespace orvane::engine
