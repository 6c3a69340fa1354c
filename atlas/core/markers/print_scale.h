#pragma once

// The print scale: when the map is drawn for a printed page, the program's renderer draws text,
// marker symbols and label gaps larger by this factor. The model reads it through this interface,
// which the program's Qt renderer implements; every other renderer draws at 1.

namespace orvane::engine {
class TGRenderer;
}

namespace orvane::atlas {

class IOVPrintScale {
public:
    virtual float PrintScale() const = 0;

protected:
    ~IOVPrintScale() = default;
};

// The renderer's print scale, or 1.0 when it has none.
float PrintScaleOf(const engine::TGRenderer& renderer);

// round(value x scale), halves to even.
int ScaledPixels(double value, float scale);

}  // namespace orvane::atlas
