#pragma once

// TGMorph: the warp that places an image on the globe, turning image pixel positions (X to the
// right, Y upwards from the bottom edge) into globe points and back. Its owner is told of every
// change. TGLinearMorph and TGBeierNeelyMorph are the two warps.

#include <functional>
#include <string_view>

#include "engine/core/base/root.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

class TGStream;

class TGMorph : public TGENVPersistent {
public:
    using ChangeHandler = std::function<void()>;

    std::string_view ClassName() const override { return "TGMorph"; }

    void SetOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    // Takes every setting of the other warp.
    virtual void Assign(const TGMorph& source) = 0;
    virtual void SaveToStream(TGStream& stream) const = 0;
    // Values that are not finite, or a stream cut short, read as the defaults.
    virtual void LoadFromStream(TGStream& stream) = 0;
    virtual TPoint WorldToImage(const TGPointLL& point) const = 0;
    virtual TGPointLL ImageToWorld(double x, double y) const = 0;
    TGPointLL ImagePointToWorld(const TPoint& point) const { return ImageToWorld(point.X, point.Y); }

protected:
    void Changed() const
    {
        if (onChange_)
            onChange_();
    }

private:
    ChangeHandler onChange_;
};

}  // namespace orvane::engine
