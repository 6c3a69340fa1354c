// The view an atlas made from a genealogy opens with: centred on its places and filling the map
// with them, across the 180-degree meridian too, within the world and a least span.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "atlas/core/map/globe_settings.h"
#include "atlas/core/map/places_view.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/view/projection_model.h"
#include "engine/core/view/projector.h"
#include "engine/core/view/spherical_prj.h"

namespace orvane::atlas {
namespace {

struct Place {
    double Longitude;
    double Latitude;
};

std::vector<engine::TGPointLL> Points(const std::vector<Place>& places)
{
    std::vector<engine::TGPointLL> points;
    for (const Place& place : places)
        points.push_back(engine::DegreesToPointLL(place.Longitude, place.Latitude));
    return points;
}

// Where the places fall on a map of the nominal size showing the view; the share of the half
// width or height the farthest one reaches (1 is the map's edge).
struct Shown {
    bool AllInView = true;
    double Reach = 0;
    double WorldScale = 0;
    double Scale = 0;
};

Shown Show(const TGlobeView& view, const std::vector<Place>& places)
{
    engine::TGFixedSizeHost host(kNominalMapWidth, kNominalMapHeight);
    engine::TGProjector projector(host);
    projector.SetProjectionClass(engine::TGSphericalPrj::kClassName);
    projector.SetScaleFactor(0);
    Shown shown;
    shown.WorldScale = projector.ScaleFactor();
    ApplyGlobeView(projector, view);
    shown.Scale = projector.ScaleFactor();
    for (const engine::TGPointLL& point : Points(places)) {
        engine::TPoint at;
        if (!projector.PointLLToXY(point, at)) {
            shown.AllInView = false;
            continue;
        }
        shown.Reach = std::max({shown.Reach, std::abs(at.X - kNominalMapWidth / 2.0) / (kNominalMapWidth / 2.0),
                                std::abs(at.Y - kNominalMapHeight / 2.0) / (kNominalMapHeight / 2.0)});
    }
    return shown;
}

TEST(PlacesView, ThePlacesFillMostOfTheMapAndAllShow)
{
    struct Case {
        std::string Name;
        std::vector<Place> Places;
    };
    const std::vector<Case> cases = {
        {"Midwest", {{-87.63, 41.88}, {-90.2, 38.63}, {-93.27, 44.98}}},
        {"Europe", {{-0.13, 51.5}, {13.4, 52.52}, {2.35, 48.86}, {12.5, 41.9}}},
        // The shortest span crosses the 180-degree meridian: the view faces the Pacific.
        {"Pacific", {{178.4, -18.1}, {-171.8, -13.8}, {-175.2, -21.1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const TGlobeView view = ViewOfPlaces(Points(test.Places));
        const Shown shown = Show(view, test.Places);
        EXPECT_TRUE(shown.AllInView);
        EXPECT_LE(shown.Reach, 0.85);
        EXPECT_GE(shown.Reach, 0.6);
        EXPECT_GT(shown.Scale, shown.WorldScale * 2);
        EXPECT_EQ(view.XOrigin, kNominalMapWidth / 2);
        EXPECT_EQ(view.YOrigin, kNominalMapHeight / 2);
    }
}

TEST(PlacesView, OnePlaceShowsALeastSpanAndPlacesAllRoundShowTheWorld)
{
    // One place: a view some degrees across around it, not an endless zoom.
    const std::vector<Place> one = {{-87.63, 41.88}};
    const Shown single = Show(ViewOfPlaces(Points(one)), one);
    EXPECT_TRUE(single.AllInView);
    EXPECT_LT(single.Reach, 0.05);
    EXPECT_TRUE(std::isfinite(single.Scale));
    EXPECT_GT(single.Scale, single.WorldScale * 10);
    EXPECT_LT(single.Scale, single.WorldScale * 200);

    // Places on both sides of the globe: the whole world, as far out as a reset map.
    const std::vector<Place> allRound = {{-87.63, 41.88}, {151.2, -33.87}, {13.4, 52.52}};
    const Shown world = Show(ViewOfPlaces(Points(allRound)), allRound);
    EXPECT_NEAR(world.Scale, world.WorldScale * 0.9, world.WorldScale * 0.01);

    // No places: the view of an atlas without one of its own.
    EXPECT_EQ(ViewOfPlaces({}), TGlobeView());
}

}  // namespace
}  // namespace orvane::atlas
