// The atlas options: their XML form and files, how they set up the base map's layers on a globe,
// the fading of states and counties with the altitude, and the scale legend.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "atlas/core/markers/print_scale.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/core/options/layer_fading.h"
#include "atlas/core/options/scale_legend.h"
#include "atlas/core/ui/message_service.h"
#include "engine/core/geometry/units.h"
#include "engine/core/globe/globe.h"
#include "engine/core/layers/layer.h"
#include "engine/core/layers/layer_store.h"
#include "engine/core/presenters/poly_presenter.h"
#include "engine/core/presenters/presenter_store.h"
#include "engine/core/render/recording_renderer.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

using namespace engine;

// The XML declaration that SaveToBytes writes at the top of every file.
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Wraps `body` in the root element and ends it with a newline, so the result can be compared byte
// for byte with SaveToBytes.
std::string OptionsFile(const std::string& body) { return std::string(kHead) + "<options>" + body + "</options>\n"; }

TAtlasOptions Read(const std::string& body)
{
    // Any result LoadFromBytes returns is ignored; callers check only the fields read.
    TAtlasOptions options;
    options.LoadFromBytes(OptionsFile(body));
    return options;
}

// --- XML ---------------------------------------------------------------------------------------

TEST(AtlasOptionsXML, DefaultsWriteAnEmptyColorsElementAndTheLabelSizeOnly)
{
    // Default options write an empty colors element and the label size 12, and no other field.
    EXPECT_EQ(TAtlasOptions().SaveToBytes(), OptionsFile("<colors/><label-font-size>12</label-font-size>"));
}

TEST(AtlasOptionsXML, ALabelFontSizeOfTenIsLeftOutAndAMissingSizeReadsTen)
{
    TAtlasOptions options;
    // A size of 10 is not written, and a file without the element reads as 10. The default is 12,
    // so an empty body does not read back as the default options.
    options.LabelFont.Size = 10;
    EXPECT_EQ(options.SaveToBytes(), OptionsFile("<colors/>"));
    EXPECT_EQ(Read("<colors/>").LabelFont.Size, 10);
    // An empty body reads the size as 10 as well.
    EXPECT_EQ(Read("").LabelFont.Size, 10);
    EXPECT_EQ(Read("<label-font-size>12</label-font-size>").LabelFont.Size, 12);
}

TEST(AtlasOptionsXML, EveryFieldSurvivesARoundTripInTheStoredOrder)
{
    TAtlasOptions options;
    // Colours are stored as one number with red in the lowest byte: 1 + 2·256 + 3·65536 = 197121
    // and 250 + 9·65536 = 590074.
    options.Colors.Set(TAtlasColors::kWater, MakeColor(1, 2, 3));
    options.Colors.Set(TAtlasColors::kScaleText, MakeColor(250, 0, 9));
    options.SingleLandColor = true;
    // Style flags are written only when set. The label font's three set flags appear as bold,
    // italic and underline, and of the scale font's four flags only italic appears. The outline
    // elements come from LabelOutline and ScaleOutline.
    options.LabelFont = {"DejaVu Sans", 9, true, true, true, false};
    options.LabelOutline = false;
    options.Shape = msMercator;
    options.ScaleLegend = slLarge;
    options.ScaleFont = {"Liberation Serif", 14, false, true, false, false};
    options.ScaleOutline = false;
    options.StatesVisible = lvOff;
    options.CountiesVisible = lvOn;
    options.CountryLabelsVisible = lvOff;
    options.StateLabelsVisible = lvOn;
    options.CountyLabelsVisible = lvOff;
    options.Graticule = gmInFront;
    // The elements have a fixed order, so this comparison also checks the order.
    const std::string bytes = options.SaveToBytes();
    EXPECT_EQ(bytes,
              OptionsFile("<colors><water>197121</water><scale-text>590074</scale-text></colors>"
                          "<single-land-color>True</single-land-color><label-font-name>DejaVu Sans</label-font-name>"
                          "<label-font-size>9</label-font-size><label-font-bold>True</label-font-bold>"
                          "<label-font-italic>True</label-font-italic><label-font-underline>True</label-font-underline>"
                          "<label-font-outline>False</label-font-outline><shape>mercator</shape>"
                          "<scale-legend>large</scale-legend><scale-font-name>Liberation Serif</scale-font-name>"
                          "<scale-font-size>14</scale-font-size><scale-font-italic>True</scale-font-italic>"
                          "<scale-font-outline>False</scale-font-outline><states-visible>off</states-visible>"
                          "<counties-visible>on</counties-visible><country-labels-visible>off</country-labels-visible>"
                          "<state-labels-visible>on</state-labels-visible>"
                          "<county-labels-visible>off</county-labels-visible><graticule>front</graticule>"));
    TAtlasOptions back;
    back.LoadFromBytes(bytes);
    // Loading the saved bytes must restore every field, compared with the options' own equality.
    EXPECT_EQ(back, options);
}

TEST(AtlasOptionsXML, ChoicesAndStyleFlagsReadAsThePartSays)
{
    // A style flag counts by its presence, whatever its text.
    const TAtlasOptions flags = Read("<label-font-bold>False</label-font-bold><scale-font-underline/>");
    EXPECT_TRUE(flags.LabelFont.Bold);
    EXPECT_TRUE(flags.ScaleFont.Underline);
    EXPECT_FALSE(flags.ScaleFont.Bold);
    // Words that are not stored words read as the value that is left out.
    const TAtlasOptions words = Read("<shape>Mercator</shape><scale-legend>huge</scale-legend>"
                                     "<states-visible>ON</states-visible><graticule>behind</graticule>");
    // Matching is case-sensitive: "Mercator", "huge" and "ON" are not stored words, so they read
    // as spherical, normal and automatic.
    EXPECT_EQ(words.Shape, msSpherical);
    EXPECT_EQ(words.ScaleLegend, slNormal);
    EXPECT_EQ(words.StatesVisible, lvAutomatic);
    EXPECT_EQ(words.Graticule, gmBehind);
    EXPECT_EQ(Read("<shape>cartesian</shape>").Shape, msCartesian);
    // Colours read by name; an unknown key is ignored.
    const TAtlasOptions colors = Read("<colors><land3>255</land3><sky>7</sky></colors><unknown>1</unknown>");
    // land3 = 255 is red alone in the lowest byte. "sky" is not a colour name, so the background
    // keeps its default.
    EXPECT_EQ(colors.Colors.GetLandColor(3), clRed);
    EXPECT_EQ(colors.Colors.Background(), TAtlasColors::kDefaults[TAtlasColors::kBackground]);
}

TEST(AtlasOptionsXML, FontSizesReadWithinTheDialogsRange)
{
    // Sizes are clamped to 2..72, so 0 and -4 read as 2 and 100000 reads as 72.
    EXPECT_EQ(Read("<label-font-size>0</label-font-size>").LabelFont.Size, 2);
    EXPECT_EQ(Read("<scale-font-size>-4</scale-font-size>").ScaleFont.Size, 2);
    EXPECT_EQ(Read("<label-font-size>100000</label-font-size>").LabelFont.Size, 72);
    EXPECT_EQ(Read("<scale-font-size>72</scale-font-size>").ScaleFont.Size, 72);
    // Beyond what a number holds: the key's default.
    EXPECT_EQ(Read("<label-font-size>99999999999</label-font-size>").LabelFont.Size, 10);
}

TEST(AtlasOptionsFile, MissingFilesChangeNothingAndBadFilesAreReportedWithoutChange)
{
    const testing_support::ScratchFolder folder;
    // Records any message requests, so the test can check at the end that none was made.
    const ScopedScriptedMessages messages;
    TAtlasOptions options;
    options.Shape = msCartesian;
    // A missing file counts as success and leaves the options as they were.
    EXPECT_TRUE(options.LoadFromFile(folder.path() / "none.xml"));
    EXPECT_EQ(options.Shape, msCartesian);

    const std::string bad = folder.file("bad.xml");
    std::ofstream(bad) << OptionsFile("<shape>mercator</shape><single-land-color>maybe</single-land-color>");
    // A value that cannot be read costs only that value, with a warning.
    const TFileResult badRead = options.LoadFromFile(bad);
    EXPECT_TRUE(badRead);
    EXPECT_EQ(badRead.Warning, "bad.xml: a value could not be read and was read as its default: \"maybe\" in "
                               "<single-land-color>");
    EXPECT_EQ(options.Shape, msMercator);
    EXPECT_FALSE(options.SingleLandColor);
    options.Shape = msCartesian;
    const std::string broken = folder.file("broken.xml");
    std::ofstream(broken) << "<options><shape>";
    // A truncated document fails with a non-empty error text.
    const TFileResult brokenRead = options.LoadFromFile(broken);
    EXPECT_FALSE(brokenRead);
    EXPECT_FALSE(brokenRead.Error.empty());

    options.Graticule = gmOff;
    const std::string good = folder.file("good.xml");
    ASSERT_TRUE(options.SaveToFile(good));
    TAtlasOptions back;
    ASSERT_TRUE(back.LoadFromFile(good));
    EXPECT_EQ(back, options);
    // The target folder does not exist, so the write fails with an error starting "Cannot write ".
    const TFileResult written = options.SaveToFile(folder.path() / "no" / "such" / "folder.xml");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.Error.starts_with("Cannot write ")) << written.Error;
    // The options hold no windows: the texts are for the caller's error boxes.
    EXPECT_TRUE(messages->Requests().empty());
}

TEST(AtlasOptionsFolders, SettingsAndColourSchemesLiveInTheUsersDataFolder)
{
    const testing_support::ScratchFolder folder;
    // The environment is shared by the whole process, so the old value is saved and put back at
    // the end.
    const std::string previous = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    // Both folder paths end with a slash, and the colour folder is a subfolder of the settings
    // folder.
    EXPECT_EQ(GetUserSettingsFolder(), (folder.path() / "Orvane").string() + "/");
    EXPECT_EQ(GetColorSchemeFolder(), (folder.path() / "Orvane" / "Colors").string() + "/");
    // The colour folder exists after these calls.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Orvane" / "Colors"));
    // A variable that was set but empty is unset here instead of set back to empty.
    if (previous.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

// --- on a globe --------------------------------------------------------------------------------

constexpr std::string_view kLayerNames[] = {"CountriesSimple", "Countries", "StatesSimple",
                                            "States",          "CountiesSimple", "Counties"};

// A globe whose root holds a marker layer and the six boundary layers in scrambled order (less
// those left out), each without presenters.
class OptionsOnGlobe : public ::testing::Test {
protected:
    // The recording renderer records the drawing calls. The fixed client size gives SetAltitude a
    // known width.
    OptionsOnGlobe() : globe(std::make_unique<TGRecordingRenderer>()) { globe.SetClientSize(800, 600); }

    // The layers are added bare, with no presenters; ApplyToGlobe must add the presenters the
    // tests expect.
    void AddLayers(std::vector<std::string_view> names)
    {
        for (std::string_view name : names) {
            auto layer = std::make_unique<TGLayer>(&globe);
            layer->SetName(std::string(name));
            globe.RootLayer()->Layers().Add(std::move(layer));
        }
    }
    // Markers come first and the six boundary layers are scrambled, so ApplyToGlobe must put the
    // boundary layers at indices 0..5 in kLayerNames order and Markers after them.
    void AddAllLayers() { AddLayers({"Markers", "Counties", "States", "CountriesSimple", "StatesSimple", "CountiesSimple", "Countries"}); }

    TGLayer* Layer(std::string_view name)
    {
        // Returns nullptr for a missing name; the tests dereference the result, so they only ask
        // for names they added.
        const TGLayerStore& store = globe.RootLayer()->Layers();
        for (int i = 0; i < store.GetCount(); ++i)
            if (store.GetLayer(i).GetName() == name)
                return &store.GetLayer(i);
        return nullptr;
    }

    // Sets the viewing distance to `kilometres`.
    void SetAltitude(double kilometres)
    {
        // The scale factor is the client width ÷ distance ÷ tan(field of view), so the viewing
        // distance comes out as `kilometres`.
        const double distance = kilometres * GUPerUnit[guKilometer];
        globe.Projector().SetScaleFactor(globe.ClientWidth() / distance /
                                         std::tan(globe.Projector().FieldOfViewAngle() * std::numbers::pi / 180));
        // The assertion checks that ViewAltitudeKilometres reads the same whole kilometres back. A
        // failing ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_EQ(ViewAltitudeKilometres(globe.Projector()), static_cast<std::int32_t>(kilometres));
    }

    TGGlobe globe;
};

// The expected state of one layer: visibility, zoom range, title alignment and title zoom range.
struct LayerSetup {
    bool visible;
    std::uint32_t zoomMin, zoomMax;
    TGTitleAlignment titles;
    std::int32_t titleMin, titleMax;
};

struct ApplyCase {
    const char* name;
    std::function<void(TAtlasOptions&)> change;
    LayerSetup layers[6];  // in the order of kLayerNames
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const ApplyCase& c, std::ostream* out) { *out << c.name; }

class ApplyToGlobeTable : public OptionsOnGlobe, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyToGlobeTable, SetsOrderVisibilityZoomAndLabelRanges)
{
    AddAllLayers();
    TAtlasOptions options;
    GetParam().change(options);
    // At 20000 km nothing fades or hides, so the results reflect only the options.
    SetAltitude(20000);  // nothing fades or hides at this distance
    options.ApplyToGlobe(globe);
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(std::string(kLayerNames[index]));
        const TGLayer* layer = Layer(kLayerNames[index]);
        const LayerSetup& want = GetParam().layers[index];
        // ApplyToGlobe puts each boundary layer at its position in kLayerNames.
        EXPECT_EQ(layer->Index(), index);
        EXPECT_EQ(layer->Visible(), want.visible);
        EXPECT_FALSE(layer->Selectable());
        if (want.visible) {
            EXPECT_EQ(layer->ZoomMin(), want.zoomMin);
            EXPECT_EQ(layer->ZoomMax(), want.zoomMax);
            EXPECT_EQ(layer->ZoomUnits(), guKilometer);
        }
        // The first four layers (countries and states) get four closed polygon presenters each;
        // the two county layers get one open presenter each. All of them use the border colour as
        // their pen.
        const bool polygons = index < 4;
        ASSERT_EQ(layer->Presenters().GetCount(), polygons ? 4 : 1);
        for (int i = 0; i < layer->Presenters().GetCount(); ++i) {
            const auto& presenter = dynamic_cast<const TGPolyPresenter&>(layer->Presenters().GetPresenter(i));
            EXPECT_EQ(presenter.TitleAlignment(), want.titles);
            // Title ranges are checked only where titles are shown.
            if (want.titles != taNone) {
                EXPECT_EQ(presenter.TitleZoomMin(), want.titleMin);
                EXPECT_EQ(presenter.TitleZoomMax(), want.titleMax);
            }
            EXPECT_EQ(presenter.PolyRenderMode(), polygons ? prmClosed : prmOpen);
            EXPECT_EQ(presenter.PolyPen().Color(), options.Colors.Border());
        }
    }
    EXPECT_EQ(Layer("Markers")->Index(), 6);
}

// Short names keep the table rows readable.
constexpr TGTitleAlignment C = taCenter;
constexpr TGTitleAlignment N = taNone;

// By default, country labels show from 4000 to 8000 km, state labels from 500 to 4000 km and
// county labels below 500 km. The simple layers start at 1000 km and the detailed ones end at 1000
// km. Turning a layer off widens the label range of the layer above it: with states and counties
// off, country labels run from 0 to 8000 km.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyToGlobeTable,
    ::testing::Values(
        ApplyCase{"Automatic",
                  [](TAtlasOptions&) {},
                  {{true, 1000, 0, C, 4000, 8000},
                   {true, 0, 1000, C, 4000, 8000},
                   {true, 1000, 5000, C, 500, 4000},
                   {true, 0, 1000, C, 500, 4000},
                   {true, 1000, 1500, C, 0, 500},
                   {true, 0, 1000, C, 0, 500}}},
        ApplyCase{"StatesAndCountiesOff",
                  [](TAtlasOptions& o) {
                      // Each case changes only the fields it names; all others stay at their
                      // defaults.
                      o.StatesVisible = o.CountiesVisible = lvOff;
                      o.StateLabelsVisible = o.CountyLabelsVisible = lvOff;
                  },
                  {{true, 1000, 0, C, 0, 8000},
                   {true, 0, 1000, C, 0, 8000},
                   {false, 0, 0, N, 0, 0},
                   {false, 0, 0, N, 0, 0},
                   {false, 0, 0, N, 0, 0},
                   {false, 0, 0, N, 0, 0}}},
        // Opaque states hide the simple countries beneath them at this distance.
        ApplyCase{"AlwaysOn",
                  [](TAtlasOptions& o) {
                      o.StatesVisible = o.CountiesVisible = lvOn;
                      o.CountryLabelsVisible = o.StateLabelsVisible = o.CountyLabelsVisible = lvOn;
                  },
                  {{false, 1000, 0, C, 0, 0},
                   {true, 0, 1000, C, 0, 0},
                   {true, 1000, 0, C, 0, 0},
                   {true, 0, 1000, C, 0, 0},
                   {true, 1000, 0, C, 0, 0},
                   {true, 0, 1000, C, 0, 0}}},
        ApplyCase{"CountiesOffLabelsOff",
                  [](TAtlasOptions& o) {
                      o.CountiesVisible = lvOff;
                      o.CountryLabelsVisible = lvOff;
                  },
                  {{true, 1000, 0, N, 0, 0},
                   {true, 0, 1000, N, 0, 0},
                   {true, 1000, 5000, C, 0, 4000},
                   {true, 0, 1000, C, 0, 4000},
                   {false, 0, 0, C, 0, 0},
                   {false, 0, 0, C, 0, 0}}}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsOnGlobe, ProjectionColoursGraticuleAndLandColoursFollowTheOptions)
{
    AddAllLayers();
    // A layer that already has a presenter for a land colour keeps it, recoloured.
    auto own = std::make_unique<TGPolygonPresenter>(&globe);
    // ID 2 is the second land colour's presenter, so ApplyToGlobe keeps this one, name and all,
    // and recolours its brush instead of adding another.
    own->SetPresenterID(2);
    own->SetName("kept");
    Layer("Countries")->Presenters().Add(std::move(own));

    TAtlasOptions options;
    options.Shape = msMercator;
    options.Graticule = gmInFront;
    options.Colors.Set(TAtlasColors::kLand2, clLime);
    options.LabelFont = {"Liberation Sans", 15, true, false, true, false};
    options.ApplyToGlobe(globe);
    EXPECT_EQ(globe.Projector().ProjectionClass(), "TGMercatorPrj");
    EXPECT_EQ(globe.Color(), options.Colors.Background());
    EXPECT_EQ(globe.SurfaceColor(), options.Colors.Water());
    EXPECT_EQ(globe.Graticule().GraticulePen().Color(), options.Colors.Graticule());
    EXPECT_EQ(globe.Graticule().DrawMode(), gdInFront);
    const TGPresenterStore& presenters = Layer("Countries")->Presenters();
    EXPECT_EQ(presenters.PresenterByID(2)->Name(), "kept");
    // Presenter IDs 1..4 take land colours 1..4 and the label font, with the label colour as text
    // and the outline colour as background.
    for (std::int32_t id = 1; id <= 4; ++id) {
        const auto& presenter = dynamic_cast<const TGPolyPresenter&>(*presenters.PresenterByID(id));
        EXPECT_EQ(presenter.PolyBrush().Color(), options.Colors.GetLandColor(id));
        const TGFont& font = presenter.TitleFont();
        EXPECT_EQ(font.Name(), "Liberation Sans");
        EXPECT_EQ(font.Size(), 15);
        EXPECT_EQ(font.Color(), options.Colors.Label());
        EXPECT_EQ(font.BkColor(), options.Colors.LabelOutline());
        // LabelOutline adds the halo bit to bold and underline; italic is off, so its bit is
        // absent.
        EXPECT_EQ(font.Style(), FontStyleBit(gfsBold) | FontStyleBit(gfsUnderline) | FontStyleBit(gfsHalo));
    }
    // Applied a second time to the same globe: a single land colour gives all four presenters
    // colour 1, and no outline removes the halo.
    options.SingleLandColor = true;
    options.LabelOutline = false;
    options.Shape = msCartesian;
    options.ApplyToGlobe(globe);
    EXPECT_EQ(globe.Projector().ProjectionClass(), "TGCartesianPrj");
    for (std::int32_t id = 1; id <= 4; ++id) {
        const auto& presenter = dynamic_cast<const TGPolyPresenter&>(*presenters.PresenterByID(id));
        EXPECT_EQ(presenter.PolyBrush().Color(), options.Colors.GetLandColor(1));
        EXPECT_FALSE(HasFontStyle(presenter.TitleFont().Style(), gfsHalo));
    }
}

TEST_F(OptionsOnGlobe, MissingLayersAreSkipped)
{
    AddLayers({"Counties", "Countries"});
    TAtlasOptions options;
    // Only the two layers present are set up, with four presenters for Countries and one for
    // Counties.
    EXPECT_NO_THROW(options.ApplyToGlobe(globe));
    EXPECT_EQ(Layer("Countries")->Presenters().GetCount(), 4);
    EXPECT_EQ(Layer("Counties")->Presenters().GetCount(), 1);
}

TEST_F(OptionsOnGlobe, StatesFadeWithAltitudeAndOpaqueStatesHideTheCountries)
{
    AddAllLayers();
    const TAtlasOptions options;
    options.ApplyToGlobe(globe);
    struct Step {
        double km;
        std::uint8_t states;
        bool countries;
    };
    // In automatic mode the states alpha is 255 - round(255 × (km - 1500) / 3500). At 3250 km that
    // is 255 - round(127.5) = 127. The simple countries are hidden only where the states are fully
    // opaque, at 1500 km.
    for (const Step step : {Step{1500, 255, false}, Step{3250, 127, true}, Step{5000, 0, true}, Step{6000, 0, true}}) {
        SCOPED_TRACE(step.km);
        SetAltitude(step.km);
        options.UpdateLayerFading(globe);
        EXPECT_EQ(Layer("StatesSimple")->AlphaBlend(), step.states);
        EXPECT_EQ(Layer("CountriesSimple")->Visible(), step.countries);
    }
    // Below 1000 km the detailed layers are the ones faded and hidden.
    SetAltitude(750);
    // At 750 km the counties alpha is 255 - round(255 × 750 / 1500).
    options.UpdateLayerFading(globe);
    EXPECT_EQ(Layer("States")->AlphaBlend(), 255);
    EXPECT_FALSE(Layer("Countries")->Visible());
    // 255 - round(127.5), halves to even.
    EXPECT_EQ(Layer("Counties")->AlphaBlend(), 127);
}

TEST_F(OptionsOnGlobe, WithoutAStatesLayerTheCountriesStay)
{
    // With no States or StatesSimple layer, nothing covers the countries, so both country layers
    // stay visible at both altitudes.
    AddLayers({"CountriesSimple", "Countries", "CountiesSimple", "Counties"});
    const TAtlasOptions options;
    options.ApplyToGlobe(globe);
    for (double km : {750.0, 1500.0}) {
        SetAltitude(km);
        options.UpdateLayerFading(globe);
        EXPECT_TRUE(Layer("CountriesSimple")->Visible());
        EXPECT_TRUE(Layer("Countries")->Visible());
    }
}

TEST(LayerFading, AlphasByModeAndAltitude)
{
    // On and off are fixed whatever the altitude. In automatic mode the states fall from 255 at
    // 1500 km to 0 at 5000 km, and the counties from 255 at 0 km to 0 at 1500 km: 1499 km gives
    // 255 - round(254.83) = 0.
    EXPECT_EQ(StatesAlpha(lvOn, 9000), 255);
    EXPECT_EQ(StatesAlpha(lvOff, 100), 0);
    EXPECT_EQ(StatesAlpha(lvAutomatic, 0), 255);
    EXPECT_EQ(StatesAlpha(lvAutomatic, 1501), 255);  // 255 - round(0.07)
    EXPECT_EQ(StatesAlpha(lvAutomatic, 4999), 0);    // 255 - round(254.93)
    EXPECT_EQ(CountiesAlpha(lvOn, 5000), 255);
    EXPECT_EQ(CountiesAlpha(lvOff, 0), 0);
    EXPECT_EQ(CountiesAlpha(lvAutomatic, 0), 255);
    EXPECT_EQ(CountiesAlpha(lvAutomatic, 1499), 0);
    EXPECT_EQ(CountiesAlpha(lvAutomatic, 1500), 0);
}

// --- scale legend ------------------------------------------------------------------------------

// A recording renderer with a print scale, as the program's renderer has.
class ScaledRecordingRenderer : public TGRecordingRenderer, public IOVPrintScale {
public:
    explicit ScaledRecordingRenderer(float scale) : scale_(scale) {}
    float PrintScale() const override { return scale_; }

private:
    float scale_;
};

class ScaleLegend : public ::testing::Test {
protected:
    // Draws the legend on a globe of 800 x 600 pixels at 96 dpi showing `kilometres` of view.
    std::vector<TGRecordingRenderer::Title> Draw(const TAtlasOptions& options, float scale, double kilometres,
                                                 double* scaleFactor = nullptr)
    {
        TGGlobe globe(std::make_unique<ScaledRecordingRenderer>(scale));
        globe.SetClientSize(800, 600);
        const double distance = kilometres * GUPerUnit[guKilometer];
        globe.Projector().SetScaleFactor(800 / distance / std::tan(50 * std::numbers::pi / 180));
        if (scaleFactor)
            *scaleFactor = globe.Projector().ScaleFactor();
        auto& renderer = static_cast<TGRecordingRenderer&>(globe.Renderer());
        // Clears everything recorded before, so only the legend's own drawing is kept.
        renderer.Forget();
        options.DrawScaleLegend(globe);
        shapes = renderer.Shapes();
        chains = renderer.Chains().size();
        return renderer.Titles();
    }

    testing_support::ScopedPreferences preferences;
    std::vector<TGRecordingRenderer::Shape> shapes;
    std::size_t chains = 0;
};

TEST_F(ScaleLegend, DrawsABoxSixBlocksZeroTheDistanceAndTheAltitude)
{
    Preferences().DistanceUnits = places::DistanceUnits::Kilometres;
    const auto titles = Draw(TAtlasOptions(), 1.0f, 3000);
    EXPECT_EQ(chains, 1u);
    ASSERT_EQ(shapes.size(), 6u);
    // The blocks start at tenths of the bar and all end at its right end, above the margin.
    const int e = 96, l = 96 / 15, m = 96 / 10, f = 12;  // round(12.5) is 12
    const int x0 = 800 - l - m - e, y0 = 600 - l / 2 - m - (2 * f + l);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shapes[i].Rect, (TRect{x0 + i * (e / 10), y0 + f, x0 + e, y0 + f + l}));
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].Text, "0");
    // Only the unit is checked in the distance text, because its number depends on the scale
    // factor.
    EXPECT_EQ(titles[1].Text.substr(titles[1].Text.find(' ')), " KM");
    EXPECT_EQ(titles[2].Text, "Altitude 3000 KM");
    // The altitude text is drawn with the halo style.
    EXPECT_TRUE(HasFontStyle(titles[2].Font.Style(), gfsHalo));
}

TEST_F(ScaleLegend, NoneDrawsNothing)
{
    TAtlasOptions options;
    options.ScaleLegend = slNone;
    // With slNone nothing is drawn: no titles and no shapes.
    EXPECT_TRUE(Draw(options, 1.0f, 3000).empty());
    EXPECT_TRUE(shapes.empty());
}

TEST_F(ScaleLegend, APrintScaleOfTwoDoublesTheBarAndKeepsTheDistanceTrue)
{
    Preferences().DistanceUnits = places::DistanceUnits::Miles;
    TAtlasOptions options;
    options.ScaleLegend = slLarge;
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        double scaleFactor = 0;
        const auto titles = Draw(options, scale, 2000, &scaleFactor);
        const int bar = shapes[0].Rect.Right - shapes[0].Rect.Left;
        // The large bar is two inches at 96 pixels per inch, multiplied by the print scale: 192
        // pixels at 1 and 384 at 2.
        EXPECT_EQ(bar, static_cast<int>(2 * 96 * scale));
        // The bar spans bar / scaleFactor globe units: the text gives that in miles.
        const long miles = std::lrint(GUToUnits(guMile, bar / scaleFactor));
        EXPECT_EQ(titles[1].Text, std::to_string(miles) + " MI");
    }
}

TEST_F(ScaleLegend, SmallDistancesAndAltitudesUseTheSmallerUnit)
{
    Preferences().DistanceUnits = places::DistanceUnits::Kilometres;
    // At 3 km the altitude is given in metres, and at 5 km in kilometres.
    EXPECT_EQ(Draw(TAtlasOptions(), 1.0f, 3).back().Text, "Altitude 3000 M");
    EXPECT_EQ(Draw(TAtlasOptions(), 1.0f, 5).back().Text, "Altitude 5 KM");

    TScaleLegendView view;
    view.Width = 800;
    view.Height = 600;
    // One inch covers 600 globe units. In miles that is too small, so the legend uses feet.
    view.GUPerInch = 600;  // 0.007 miles: shown in feet
    // A view distance of 0 gives no altitude text.
    view.ViewDistance = 0;
    view.Units = places::DistanceUnits::Miles;
    const auto layout = ComputeScaleLegend(TAtlasOptions(), view);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->DistanceText, std::to_string(std::lrint(GUToUnits(guFeet, 600))) + " FT");
    EXPECT_FALSE(layout->AltitudeText);
}

}  // namespace
}  // namespace orvane::atlas
