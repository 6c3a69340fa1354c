#pragma once

// Projectors for the view tests: the default view of orvtool, and a few arranged views that
// move the central meridian, turn the globe or zoom in.

#include <ostream>
#include <string>
#include <tuple>

#include "engine/core/view/projector.h"

namespace orvane::engine::testing_support {

// A projector of the given size with every rotation and the central meridian 0 and the whole
// world fitted, as orvtool's default view.
struct View {
    View(const char* projection, int width, int height) : host(width, height), projector(host)
    {
        projector.SetProjectionClass(projection);
        projector.SetXRotation(0);
        projector.SetYRotation(0);
        projector.SetZRotation(0);
        projector.SetCentralMeridian(0);
        projector.SetScaleFactor(0);
    }
    TGFixedSizeHost host;
    TGProjector projector;
};

enum class ViewKind { Default, Meridian150, Turned, Zoomed };

// Zooming centres on (400, 300): meant for an 800 x 600 view.
inline void Arrange(TGProjector& projector, ViewKind kind)
{
    switch (kind) {
    case ViewKind::Default: break;
    case ViewKind::Meridian150: projector.SetCentralMeridian(150); break;
    case ViewKind::Turned:
        projector.SetYRotation(170);
        projector.SetXRotation(-40);
        break;
    case ViewKind::Zoomed: projector.ZoomAt({400, 300}, 40); break;
    }
}

inline const char* ViewKindName(ViewKind kind)
{
    switch (kind) {
    case ViewKind::Default: return "Default";
    case ViewKind::Meridian150: return "Meridian150";
    case ViewKind::Turned: return "Turned";
    case ViewKind::Zoomed: return "Zoomed";
    }
    return "Unknown";
}

// Test names of the cases that pair a projection class with an arranged view:
// "TGSphericalPrj_Turned".
inline std::string ProjectionViewName(const std::tuple<const char*, ViewKind>& param)
{
    return std::string(std::get<0>(param)) + "_" + ViewKindName(std::get<1>(param));
}

inline void PrintTo(ViewKind kind, std::ostream* os) { *os << ViewKindName(kind); }

}  // namespace orvane::engine::testing_support
