// Globe.xml: the view and the options as the atlas keeps them, read leniently.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "atlas/core/map/globe_settings.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/projector.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

// Every body built by Read starts with this declaration, so the tests vary only the elements under
// the root.
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Wraps a body in the declaration and a <root> element and parses it in memory, which lets each
// test write just the elements it checks.
TGlobeSettings Read(const std::string& body)
{
    return GlobeSettingsFromBytes(std::string(kHead) + "<root>" + body + "</root>\n");
}

TEST(GlobeSettings, TheDefaultViewWritesNeitherFieldOfViewNorZeros)
{
    engine::TGFixedSizeHost host(800, 600);
    engine::TGProjector projector(host);
    // A scale of 0 makes the projector fit the world. Taking 0.9 of that fitted scale gives the
    // far-out view that the places-view test also expects of places all round the globe.
    projector.SetScaleFactor(0);
    projector.SetScaleFactor(projector.ScaleFactor() * 0.9);
    projector.SetOrigin({400, 300});
    projector.SetXRotation(23.5);
    const std::string bytes = GlobeSettingsToBytes(GlobeViewOf(projector), TAtlasOptions());
    // Field of view is never written. The second check finds no element whose whole text is 0, so
    // values left at zero are omitted.
    EXPECT_EQ(bytes.find("fieldofview"), std::string::npos);
    EXPECT_EQ(bytes.find(">0<"), std::string::npos);
    // The values that differ from a new view come last in <globe>, as xrotation, xorigin, yorigin.
    EXPECT_NE(bytes.find("<xrotation>23.5</xrotation><xorigin>400</xorigin><yorigin>300</yorigin></globe>"),
              std::string::npos);
    // Default options write only an empty colors element and the label font size.
    EXPECT_NE(bytes.find("<options><colors/><label-font-size>12</label-font-size></options>"), std::string::npos);
}

TEST(GlobeSettings, ViewValuesReadLeniently)
{
    // Each value shows one rule. "1,5" reads a comma as the decimal point, " 2 " and " -40 " are
    // trimmed, "1e999" overflows and "wide" is no number.
    const TGlobeSettings settings =
        Read("<globe><xrotation>-12</xrotation><yrotation>1,5</yrotation><zrotation> 2 </zrotation>"
             "<scalefactor>1e999</scalefactor><fieldofview>wide</fieldofview><xorigin>12</xorigin><yorigin> -40 </yorigin>"
             "<centralmeridian>-7.25</centralmeridian></globe>");
    ASSERT_TRUE(settings.View);
    // There is no <options> element, so Options stays empty rather than taking defaults.
    EXPECT_FALSE(settings.Options);
    const TGlobeView& view = *settings.View;
    EXPECT_EQ(view.XRotation, -12);
    EXPECT_EQ(view.YRotation, 1.5);
    EXPECT_EQ(view.ZRotation, 2);
    EXPECT_EQ(view.ScaleFactor, 0);  // fits the world around the centre read
    // "wide" falls back to 50, the default field of view that DescribeGlobeView shows.
    EXPECT_EQ(view.FieldOfView, 50);
    EXPECT_EQ(view.XOrigin, 12);
    EXPECT_EQ(view.YOrigin, -40);
    EXPECT_EQ(view.CentralMeridian, -7.25);
    EXPECT_EQ(view.CentralParallel, 0);  // missing
    // Both bad values are counted, but only the first in the document is named.
    EXPECT_EQ(settings.Warnings, (std::vector<std::string>{"Globe.xml: 2 values could not be read and were read as "
                                                           "their defaults, the first: \"1e999\" in <scalefactor>"}));
}

// Each value that says where the map looks, when it cannot be read, costs the whole view (the
// map keeps a new atlas's view) instead of showing half a place; it is counted in the warning.
TEST(GlobeSettings, AViewWhosePlaceCannotBeReadIsNotTaken)
{
    // These seven elements say where the view looks. Scalefactor and fieldofview are not among
    // them, so their bad values only fall back to defaults, as the test above shows.
    const char* placing[] = {"centralmeridian", "centralparallel", "xrotation", "yrotation",
                             "zrotation",       "xorigin",         "yorigin"};
    for (const char* key : placing) {
        // The bad texts are no number, empty text, infinity, an overflow and a number with two
        // points.
        for (const char* bad : {"abc", "", "inf", "1e999", "12.5.1"}) {
            std::string body = "<globe><scalefactor>0.002</scalefactor>";
            for (const char* other : placing)
                body += std::string("<") + other + ">" + (other == key ? bad : "12") + "</" + other + ">";
            const TGlobeSettings settings = Read(body + "</globe><options><shape>cartesian</shape></options>");
            SCOPED_TRACE(std::string(key) + " \"" + bad + "\"");
            EXPECT_FALSE(settings.View);
            EXPECT_TRUE(settings.Options) << "the options are read all the same";
            ASSERT_EQ(settings.Warnings.size(), 1u);
            EXPECT_NE(settings.Warnings[0].find(std::string("in <") + key + ">"), std::string::npos) << settings.Warnings[0];
        }
    }
    // An origin is a whole number of pixels.
    EXPECT_FALSE(Read("<globe><xorigin>12.5</xorigin></globe>").View);
}

TEST(GlobeSettings, ElementsAreFoundDepthFirstAndEitherMayBeMissing)
{
    const TGlobeSettings nested =
        Read("<a><b><globe><fieldofview>30</fieldofview></globe></b></a><options><shape>mercator</shape></options>");
    ASSERT_TRUE(nested.View);
    EXPECT_EQ(nested.View->FieldOfView, 30);
    ASSERT_TRUE(nested.Options);
    EXPECT_EQ(nested.Options->Shape, msMercator);
    const TGlobeSettings empty = Read("");
    EXPECT_FALSE(empty.View);
    EXPECT_FALSE(empty.Options);
    // A value of the options that cannot be read costs only that value, and is counted.
    const TGlobeSettings unread = Read("<options><label-font-outline>perhaps</label-font-outline></options>");
    ASSERT_TRUE(unread.Options);
    // "perhaps" is no boolean, so LabelOutline keeps its default, true.
    EXPECT_TRUE(unread.Options->LabelOutline);
    // A single unread value gets the singular wording and no count.
    EXPECT_EQ(unread.Warnings, (std::vector<std::string>{"Globe.xml: a value could not be read and was read as its "
                                                         "default: \"perhaps\" in <label-font-outline>"}));
    EXPECT_TRUE(nested.Warnings.empty());
    // Malformed XML, here with unclosed elements, throws instead of being read leniently.
    EXPECT_THROW(GlobeSettingsFromBytes("<root><globe>"), EAppXMLError);
}

TEST(GlobeSettings, AViewAndOptionsSurviveTheFileAndAProjector)
{
    const testing_support::ScratchFolder folder;
    TGlobeView view;
    // The scale has more than six significant digits, so the write rounds it.
    view.ScaleFactor = 0.000123456789;
    view.CentralMeridian = 10;
    view.FieldOfView = 40;
    view.XRotation = 51.5;
    view.YRotation = -0.125;
    view.XOrigin = 120;
    view.YOrigin = -3;
    TAtlasOptions options;
    options.Graticule = gmOff;
    const std::string file = folder.file("Globe.xml");
    WriteGlobeSettingsFile(file, view, options);
    TGlobeSettings back = ReadGlobeSettingsFile(file);
    ASSERT_TRUE(back.View && back.Options);
    // 0.000123456789 written with six significant digits reads back as 0.000123457.
    EXPECT_EQ(back.View->ScaleFactor, 0.000123457);  // six significant digits
    // The original scale is put back so that every other field must match exactly.
    back.View->ScaleFactor = view.ScaleFactor;
    EXPECT_EQ(*back.View, view);
    EXPECT_EQ(*back.Options, options);

    engine::TGFixedSizeHost host(640, 480);
    engine::TGProjector projector(host);
    ApplyGlobeView(projector, view);
    // Applying a view to a projector and reading it back gives the same view on a 640 x 480 host.
    EXPECT_EQ(GlobeViewOf(projector), view);
    // A missing file throws the same error as malformed XML.
    EXPECT_THROW(ReadGlobeSettingsFile(folder.path() / "missing.xml"), EAppXMLError);
}

TEST(GlobeSettings, DescriptionsListEveryValueOneALine)
{
    TGlobeView view;
    view.XRotation = 23.5;
    // Each field takes one "name value" line in a fixed order, defaults included.
    EXPECT_EQ(DescribeGlobeView(view),
              "scalefactor 0\ncentralmeridian 0\ncentralparallel 0\nfirstparallel 0\nsecondparallel 0\n"
              "fieldofview 50\nxrotation 23.5\nyrotation 0\nzrotation 0\nxorigin 0\nyorigin 0\n");
    const std::string options = DescribeAtlasOptions(TAtlasOptions());
    EXPECT_EQ(options.substr(0, options.find('\n')), "colors/background 8404992");
    EXPECT_NE(options.find("\nlabel-font-size 12\nlabel-font-bold False\n"), std::string::npos);
    // The default shape and graticule are written with an empty value after the name.
    EXPECT_NE(options.find("\nshape \n"), std::string::npos);
    EXPECT_EQ(options.substr(options.rfind("graticule")), "graticule \n");
}

}  // namespace
}  // namespace orvane::atlas
