#pragma once

// Projectors for the view tests: the default view of orvtool, and a few arranged views that
// move the central meridian, turn the globe or zoom in.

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

}  // namespace orvane::engine::testing_support
