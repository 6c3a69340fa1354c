/*
 * Checks how a projector writes its settings to an XML element and reads them back. Attributes are
 * written only where they differ from the defaults, and the projection model goes into a
 * ProjectionModel child that names its class. A saved view loads into a fresh projector with equal
 * settings. Attributes that are out of range or unparsable read as defaults, and a missing model
 * element or an unusable model class gives the sphere. A final test checks that the projection
 * classes are registered by name and that Mercator projects (0, 0) onto the origin.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/class_registry.h"
#include "engine/core/view/cartesian_prj.h"
#include "engine/core/view/mercator_prj.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"
#include "engine/core/xml/xml_element.h"

namespace orvane::engine {
namespace {

TEST(ProjectorXml, WritesOnlyWhatDiffersFromTheDefaults)
{
    TGFixedSizeHost host(800, 600);
    TGProjector projector(host);
    // XRotation is expected to be absent after being set to 0, which shows that its saved default
    // is 0 rather than the starting 23.5.
    projector.SetXRotation(0);
    TGXML_Element element("Projector");
    projector.SaveEnvironment(element);
    // The scale and the origin of a sized view are never their defaults of 0.
    EXPECT_EQ(element.GetAttribute("Class"), "TGProjector");
    EXPECT_FALSE(element.GetAttribute("ScaleFactor").empty());
    EXPECT_EQ(element.GetAttribute("XOrigin"), "400");
    // Each of these keeps its default and so must not be written. The second argument is what
    // GetAttribute returns when the attribute is missing.
    for (const char* key : {"CentralMeridian", "MaxLatitude", "MinZoom", "UseMinMax", "FOV", "Spheroid", "XRotation",
                            "XAxisChanges", "YAxisChanges"})
        EXPECT_EQ(element.GetAttribute(key, "absent"), "absent") << key;
    const TGXML_Element* model = element.FindElement("ProjectionModel");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetAttribute("Class"), "TGSphericalPrj");
}

TEST(ProjectorXml, RoundTripsTheView)
{
    TGFixedSizeHost host(800, 600);
    TGProjector projector(host);
    projector.SetProjectionClass("TGMercatorPrj");
    projector.SetFieldOfViewAngle(30);
    projector.SetDegree(ppMinZoom, 1e-7);
    projector.SetDegree(ppMaxZoom, 1e-3);
    // Zooming about (100, 100) moves both the origin and the scale away from their defaults, so
    // the round trip has to restore both.
    projector.ZoomAt({100, 100}, 3);
    projector.SetCentralMeridian(-20.5);
    projector.SetSpheroid(3);
    TGXML_Element element("Projector");
    projector.SaveEnvironment(element);

    TGFixedSizeHost otherHost(800, 600);
    TGProjector loaded(otherHost);
    loaded.LoadEnvironment(&element);
    EXPECT_EQ(loaded.ProjectionClass(), "TGMercatorPrj");
    EXPECT_EQ(loaded.FieldOfViewAngle(), 30);
    EXPECT_EQ(loaded.MinZoom(), 1e-7);
    EXPECT_EQ(loaded.MaxZoom(), 1e-3);
    EXPECT_EQ(loaded.CentralMeridian(), -20.5);
    EXPECT_EQ(loaded.Spheroid(), 3);
    // The scale passes through text, so it is compared with a relative tolerance of 1e-12.
    EXPECT_NEAR(loaded.ScaleFactor(), projector.ScaleFactor(), projector.ScaleFactor() * 1e-12);
    EXPECT_EQ(loaded.GetOrigin(), projector.GetOrigin());
}

TEST(ProjectorXml, BadValuesReadAsDefaults)
{
    TGXML_Element element("Projector");
    // FOV 170 clamps to 89, a negative scale fits the world, NaN reads as rotation 0, an infinite
    // latitude clamps to 90, and spheroid 900 and axis rule 7 fall back to 16 and xaYOrigin.
    element.SetAttribute("FOV", "170");
    element.SetAttribute("ScaleFactor", "-3");
    element.SetAttribute("XRotation", "nan");
    element.SetAttribute("MaxLatitude", "1e999");
    element.SetAttribute("Spheroid", "900");
    element.SetAttribute("XAxisChanges", "7");
    // TGPen is not a projection model, so loading picks the sphere.
    element.FindElement("ProjectionModel", 0, true)->SetAttribute("Class", "TGPen");
    TGFixedSizeHost host(800, 600);
    TGProjector projector(host);
    projector.LoadEnvironment(&element);
    EXPECT_EQ(projector.ProjectionClass(), "TGSphericalPrj");
    EXPECT_EQ(projector.FieldOfViewAngle(), 89);
    EXPECT_DOUBLE_EQ(projector.ScaleFactor(), 600 / 619'509'170.0) << "a negative scale fits the world";
    EXPECT_EQ(projector.XRotation(), 0);
    EXPECT_EQ(projector.MaxLatitude(), 90);
    EXPECT_EQ(projector.Spheroid(), 16);
    EXPECT_EQ(projector.XAxisChanges(), xaYOrigin);
    // Even from bad input, loading must leave a usable positive viewing distance.
    EXPECT_GT(projector.ViewDistance(), 0);
    // Loading from a null element must not throw.
    projector.LoadEnvironment(nullptr);
}

TEST(ProjectorXml, AMissingModelElementGivesTheSphere)
{
    TGFixedSizeHost host(800, 600);
    TGProjector projector(host);
    projector.SetProjectionClass("TGCartesianPrj");
    TGXML_Element element("Projector");
    // An element with no ProjectionModel child resets a Cartesian projector to the sphere instead
    // of keeping its model.
    projector.LoadEnvironment(&element);
    EXPECT_EQ(projector.ProjectionClass(), "TGSphericalPrj");
}

}  // namespace
}  // namespace orvane::engine

namespace orvane::engine {
namespace {

TEST(ProjectionClasses, RegisteredUnderTheirNamesAndMadeForTheProjector)
{
    RegisterProjectionClasses();
    // Lookup ignores case and is restricted to projection models, so TGPen is not found.
    const TGEngineClass* mercator = FindEngineClassOf<TGProjectionModel>("tgmercatorprj");
    ASSERT_NE(mercator, nullptr);
    EXPECT_EQ(mercator->DisplayName(), "Mercator Projection");
    EXPECT_EQ(FindEngineClassOf<TGProjectionModel>("TGPen"), nullptr);

    TGFixedSizeHost host(800, 600);
    TGProjector projector(host);
    projector.SetProjectionClass("TGMercatorPrj");
    TGXML_Element element("Projector");
    projector.SaveEnvironment(element);
    EXPECT_EQ(element.FindElement("ProjectionModel")->GetAttribute("Class"), "TGMercatorPrj");
    TPoint screen;
    // The geographic point (0, 0) projects onto the screen origin.
    EXPECT_TRUE(projector.LLToXY(0, 0, screen));
    EXPECT_EQ(screen, projector.GetOrigin());
}

}  // namespace
}  // namespace orvane::engine
