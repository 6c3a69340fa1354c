#pragma once

// Points and boxes of the page model, in millimetres from a top-left corner with y pointing down.

#include <algorithm>
#include <cmath>

namespace orvane::publisher {

struct TdtpPoint {
    double X = 0;
    double Y = 0;

    bool operator==(const TdtpPoint&) const = default;
};

struct TdtpRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    TdtpPoint Center() const { return {Left + Width / 2, Top + Height / 2}; }
    bool Contains(TdtpPoint p, double tolerance = 0) const
    {
        return p.X >= Left - tolerance && p.X <= Right() + tolerance && p.Y >= Top - tolerance &&
               p.Y <= Bottom() + tolerance;
    }
    bool Intersects(const TdtpRect& other) const
    {
        return Left <= other.Right() && other.Left <= Right() && Top <= other.Bottom() && other.Top <= Bottom();
    }
    bool operator==(const TdtpRect&) const = default;

    // The box spanned by two corners in any order.
    static TdtpRect FromCorners(TdtpPoint a, TdtpPoint b)
    {
        return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(b.X - a.X), std::fabs(b.Y - a.Y)};
    }
    // The smallest box holding both.
    static TdtpRect Union(const TdtpRect& a, const TdtpRect& b)
    {
        const double left = std::min(a.Left, b.Left);
        const double top = std::min(a.Top, b.Top);
        return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
    }
};

// A rectangle as the user dragged it: Right may lie left of Left and Bottom above Top.
struct TdtpEdges {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    TdtpRect Normalized() const { return TdtpRect::FromCorners({Left, Top}, {Right, Bottom}); }
};

}  // namespace orvane::publisher
