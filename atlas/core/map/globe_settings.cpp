#include "atlas/core/map/globe_settings.h"

#include "engine/core/globe/globe.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::atlas {
namespace {

using engine::TGProjector;

// A stored float; anything that is not a finite number reads as the default (and is noted).
double LenientFloat(const TAppXMLElement& globe, std::string_view key, double defaultValue)
{
    return globe.ReadFloat(key, defaultValue);
}

// A value that places the view (where the map looks): missing is its default; one that cannot be
// read is noted, and makes `whole` false.
template <class T>
T PlacingValue(const TAppXMLElement& globe, std::string_view key, std::optional<T> (*parse)(std::string_view),
               bool& whole)
{
    const TAppXMLElement element = globe.Element(key);
    if (!element)
        return T{};
    if (const std::optional<T> value = parse(element.Text()))
        return *value;
    element.NoteUnread();
    whole = false;
    return T{};
}

// The view, or nothing when a value that places it cannot be read: half a place (a latitude
// without its longitude, a pan on one axis) would show somewhere the atlas never looked, so the
// map keeps the view a new atlas has.
std::optional<TGlobeView> ReadView(const TAppXMLElement& globe)
{
    TGlobeView view;
    bool whole = true;
    view.ScaleFactor = LenientFloat(globe, "scalefactor", 0);
    view.CentralMeridian = PlacingValue(globe, "centralmeridian", &AppXMLParseFloat, whole);
    view.CentralParallel = PlacingValue(globe, "centralparallel", &AppXMLParseFloat, whole);
    view.FirstParallel = LenientFloat(globe, "firstparallel", 0);
    view.SecondParallel = LenientFloat(globe, "secondparallel", 0);
    view.FieldOfView = LenientFloat(globe, "fieldofview", 50);
    view.XRotation = PlacingValue(globe, "xrotation", &AppXMLParseFloat, whole);
    view.YRotation = PlacingValue(globe, "yrotation", &AppXMLParseFloat, whole);
    view.ZRotation = PlacingValue(globe, "zrotation", &AppXMLParseFloat, whole);
    view.XOrigin = PlacingValue(globe, "xorigin", &AppXMLParseInt, whole);
    view.YOrigin = PlacingValue(globe, "yorigin", &AppXMLParseInt, whole);
    if (!whole)
        return std::nullopt;
    return view;
}

void WriteView(TAppXMLElement globe, const TGlobeView& view)
{
    globe.WriteFloat("scalefactor", view.ScaleFactor, 0);
    globe.WriteFloat("centralmeridian", view.CentralMeridian, 0);
    globe.WriteFloat("centralparallel", view.CentralParallel, 0);
    globe.WriteFloat("firstparallel", view.FirstParallel, 0);
    globe.WriteFloat("secondparallel", view.SecondParallel, 0);
    globe.WriteFloat("fieldofview", view.FieldOfView, 50);
    globe.WriteFloat("xrotation", view.XRotation, 0);
    globe.WriteFloat("yrotation", view.YRotation, 0);
    globe.WriteFloat("zrotation", view.ZRotation, 0);
    globe.WriteInteger("xorigin", view.XOrigin, 0);
    globe.WriteInteger("yorigin", view.YOrigin, 0);
}

TAppXMLDocument MakeDocument(const TGlobeView& view, const TAtlasOptions& options)
{
    TAppXMLDocument document("root");
    WriteView(document.Root().AddElement("globe"), view);
    options.SaveToXML(document.Root().AddElement("options"));
    return document;
}

TGlobeSettings ReadDocument(const TAppXMLDocument& document)
{
    TGlobeSettings settings;
    const TAppXMLElement root = document.Root();
    if (const TAppXMLElement globe = root.FindFirst("globe"))
        settings.View = ReadView(globe);
    if (const TAppXMLElement options = root.FindFirst("options")) {
        TAtlasOptions read;
        read.LoadFromXML(options);
        settings.Options = std::move(read);
    }
    if (std::optional<std::string> warning = document.UnreadWarning("Globe.xml"))
        settings.Warnings.push_back(std::move(*warning));
    return settings;
}

}  // namespace

TGlobeView GlobeViewOf(const TGProjector& projector)
{
    TGlobeView view;
    view.ScaleFactor = projector.ScaleFactor();
    view.CentralMeridian = projector.CentralMeridian();
    view.CentralParallel = projector.CentralParallel();
    view.FirstParallel = projector.FirstParallel();
    view.SecondParallel = projector.SecondParallel();
    view.FieldOfView = projector.FieldOfViewAngle();
    view.XRotation = projector.XRotation();
    view.YRotation = projector.YRotation();
    view.ZRotation = projector.ZRotation();
    view.XOrigin = projector.XOrigin();
    view.YOrigin = projector.YOrigin();
    return view;
}

void ApplyGlobeView(TGProjector& projector, const TGlobeView& view)
{
    // The rotations first: a flat map turns a change of rotation into a pan (a new central
    // meridian, a new origin), which the stored meridian and origins then replace. Set after the
    // meridian, the rotations would move a flat map away from where it was saved.
    projector.SetXRotation(view.XRotation);
    projector.SetYRotation(view.YRotation);
    projector.SetZRotation(view.ZRotation);
    projector.SetScaleFactor(view.ScaleFactor > 0 ? view.ScaleFactor : 0);
    projector.SetCentralMeridian(view.CentralMeridian);
    projector.SetDegree(engine::ppCentralParallel, view.CentralParallel);
    projector.SetDegree(engine::ppFirstParallel, view.FirstParallel);
    projector.SetDegree(engine::ppSecondParallel, view.SecondParallel);
    projector.SetFieldOfViewAngle(view.FieldOfView);
    // Fitting the world (scale 0) centres it; the origins of such a view, as written without a
    // window, would move the fitted world into a corner.
    if (view.ScaleFactor > 0) {
        projector.SetXOrigin(view.XOrigin);
        projector.SetYOrigin(view.YOrigin);
    }
}

void ApplyGlobeSettings(engine::TGGlobe& globe, const TGlobeSettings& settings, TAtlasOptions& options)
{
    globe.BeginUpdate();
    if (settings.Options)
        globe.Projector().SetProjectionClass(settings.Options->ProjectionClass());
    if (settings.View)
        ApplyGlobeView(globe.Projector(), *settings.View);
    if (settings.Options) {
        options = *settings.Options;
        options.ApplyToGlobe(globe);
    }
    globe.EndUpdate();
}

void KeepSphereInTheMiddle(engine::TGGlobe& globe)
{
    engine::TGProjector& projector = globe.Projector();
    if (projector.ProjectionClass() != engine::TGSphericalPrj::kClassName)
        return;
    projector.SetOrigin({globe.Renderer().Width() / 2, globe.Renderer().Height() / 2});
}

std::string GlobeSettingsToBytes(const TGlobeView& view, const TAtlasOptions& options)
{
    return MakeDocument(view, options).ToBytes();
}

TGlobeSettings GlobeSettingsFromBytes(std::string_view bytes)
{
    return ReadDocument(TAppXMLDocument::FromBytes(bytes));
}

void WriteGlobeSettingsFile(const std::filesystem::path& fileName, const TGlobeView& view, const TAtlasOptions& options)
{
    MakeDocument(view, options).SaveToFile(fileName);
}

TGlobeSettings ReadGlobeSettingsFile(const std::filesystem::path& fileName)
{
    return ReadDocument(TAppXMLDocument::FromFile(fileName));
}

std::string DescribeGlobeView(const TGlobeView& view)
{
    std::string text;
    auto line = [&text](std::string_view key, const std::string& value) {
        text.append(key).append(" ").append(value).append("\n");
    };
    line("scalefactor", AppXMLFloatToStr(view.ScaleFactor));
    line("centralmeridian", AppXMLFloatToStr(view.CentralMeridian));
    line("centralparallel", AppXMLFloatToStr(view.CentralParallel));
    line("firstparallel", AppXMLFloatToStr(view.FirstParallel));
    line("secondparallel", AppXMLFloatToStr(view.SecondParallel));
    line("fieldofview", AppXMLFloatToStr(view.FieldOfView));
    line("xrotation", AppXMLFloatToStr(view.XRotation));
    line("yrotation", AppXMLFloatToStr(view.YRotation));
    line("zrotation", AppXMLFloatToStr(view.ZRotation));
    line("xorigin", std::to_string(view.XOrigin));
    line("yorigin", std::to_string(view.YOrigin));
    return text;
}

}  // namespace orvane::atlas
