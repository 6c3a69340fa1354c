// The engine XML form of the projector.

#include <cmath>

#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

// A floating-point attribute; text that is no finite number reads as the default.
double LoadFinite(const TGXML_Element& element, std::string_view name, double defaultValue)
{
    // A parsed value that is infinite or NaN falls back to the default, so no such value reaches
    // the setters that LoadEnvironment feeds.
    const double value = element.GetFloatAttribute(name, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

// A value outside low..high is replaced by the default rather than clamped: a Spheroid of 300
// against 0..255 loads as kDefaultSpheroid (16), not 255.
std::int32_t LoadRanged(const TGXML_Element& element, std::string_view name, std::int32_t defaultValue,
                        std::int32_t low, std::int32_t high)
{
    const std::int32_t value = element.GetIntegerAttribute(name, defaultValue);
    return value < low || value > high ? defaultValue : value;
}

}  // namespace

// Each attribute is passed with its default, the value at which the header says it is left out, so
// a view at defaults saves little more than its class and model.
void TGProjector::SaveEnvironment(TGXML_Element& element) const
{
    element.SetAttribute("Class", ClassName());
    element.SetFloatAttribute("ScaleFactor", scaleFactor_, 0);
    element.SetFloatAttribute("CentralMeridian", centralMeridian_, 0);
    element.SetFloatAttribute("CentralParallel", centralParallel_, 0);
    element.SetFloatAttribute("FirstParallel", firstParallel_, 0);
    element.SetFloatAttribute("SecondParallel", secondParallel_, 0);
    element.SetFloatAttribute("MaxLatitude", maxLatitude_, 90);
    element.SetFloatAttribute("MaxLongitude", maxLongitude_, 180);
    element.SetFloatAttribute("MaxZoom", maxZoom_, 0);
    element.SetFloatAttribute("MinLatitude", minLatitude_, -90);
    element.SetFloatAttribute("MinLongitude", minLongitude_, -180);
    element.SetFloatAttribute("MinZoom", minZoom_, 0);
    element.SetBoolAttribute("UseMinMax", useMinMaxLimits_, false);
    element.SetFloatAttribute("FOV", fieldOfViewAngle_, 50);
    element.SetIntegerAttribute("Spheroid", spheroid_, kDefaultSpheroid);
    element.SetFloatAttribute("XRotation", xRotation_, 0);
    element.SetFloatAttribute("YRotation", yRotation_, 0);
    element.SetFloatAttribute("ZRotation", zRotation_, 0);
    element.SetIntegerAttribute("XOrigin", xOrigin_, 0);
    element.SetIntegerAttribute("YOrigin", yOrigin_, 0);
    element.SetIntegerAttribute("XAxisChanges", xAxisChanges_, xaYOrigin);
    element.SetIntegerAttribute("YAxisChanges", yAxisChanges_, yaCentralMeridian);
    // The model writes itself into the child "ProjectionModel", which LoadEnvironment reads first
    // to choose the model's class.
    model_->SaveEnvironment(*element.FindElement("ProjectionModel", 0, true));
}

void TGProjector::LoadEnvironment(const TGXML_Element* element)
{
    // A null element leaves the whole view, model included, as it was.
    if (element == nullptr)
        return;
    // The model is installed before any value is set, so the setters below act on the model that
    // is kept rather than on the one being replaced.
    const TGXML_Element* modelElement = element->FindElement("ProjectionModel");
    std::unique_ptr<TGProjectionModel> model;
    if (modelElement != nullptr)
        model = CreateProjectionModel(modelElement->GetAttribute("Class"), *this);
    // A missing child, or a class CreateProjectionModel does not make, gives a sphere instead.
    SetProjectionModel(model ? std::move(model) : std::make_unique<TGSphericalPrj>(*this));

    SetSpheroid(static_cast<std::uint8_t>(LoadRanged(*element, "Spheroid", kDefaultSpheroid, 0, 255)));
    // The range 0 .. yaNoAction accepts only the enum's three values; anything else reads as
    // yaCentralMeridian, and XAxisChanges likewise reads as xaYOrigin.
    SetYAxisChanges(static_cast<TGYAxisChanges>(LoadRanged(*element, "YAxisChanges", yaCentralMeridian, 0, yaNoAction)));
    SetXAxisChanges(static_cast<TGXAxisChanges>(LoadRanged(*element, "XAxisChanges", xaYOrigin, 0, xaNoAction)));
    const double scale = LoadFinite(*element, "ScaleFactor", 0);
    // A negative scale becomes 0, which SetScaleFactor takes as fitting the world into the
    // renderer.
    SetScaleFactor(scale >= 0 ? scale : 0);
    SetDegree(ppMaxLatitude, LoadFinite(*element, "MaxLatitude", 90));
    SetDegree(ppMaxLongitude, LoadFinite(*element, "MaxLongitude", 180));
    SetDegree(ppMaxZoom, LoadFinite(*element, "MaxZoom", 0));
    SetDegree(ppMinLatitude, LoadFinite(*element, "MinLatitude", -90));
    SetDegree(ppMinLongitude, LoadFinite(*element, "MinLongitude", -180));
    SetDegree(ppMinZoom, LoadFinite(*element, "MinZoom", 0));
    SetUseMinMaxLimits(element->GetBoolAttribute("UseMinMax", false));
    // SetFieldOfViewAngle then clamps the finite value to 1 .. 89 degrees, so an FOV of 120 loads
    // as 89.
    SetFieldOfViewAngle(LoadFinite(*element, "FOV", 50));
    SetDegree(ppXRotation, LoadFinite(*element, "XRotation", 0));
    SetDegree(ppYRotation, LoadFinite(*element, "YRotation", 0));
    SetDegree(ppZRotation, LoadFinite(*element, "ZRotation", 0));
    // The origins are read without a range check: any 32-bit value is taken as the screen point of
    // the projection centre.
    SetXOrigin(element->GetIntegerAttribute("XOrigin", 0));
    SetYOrigin(element->GetIntegerAttribute("YOrigin", 0));
    SetDegree(ppCentralMeridian, LoadFinite(*element, "CentralMeridian", 0));
    SetDegree(ppCentralParallel, LoadFinite(*element, "CentralParallel", 0));
    SetDegree(ppFirstParallel, LoadFinite(*element, "FirstParallel", 0));
    SetDegree(ppSecondParallel, LoadFinite(*element, "SecondParallel", 0));
}

}  // namespace orvane::engine
