#pragma once

// TGGlobeDrawing: the drawing operations that know about the map's edge, offered to the
// presenters, the graticule and raster objects: chain stores as polygons or polylines, lines
// straight in longitude and latitude, great-circle arcs and textured triangles. On the sphere
// they project and hand the points to the renderer; on flat maps they cut what crosses the
// edge so that nothing is drawn across the whole map.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/rotation_matrix.h"
#include "engine/core/globe/edge_split.h"
#include "engine/core/render/render_types.h"

namespace orvane::engine {

class TGBitmap;
class TGChainBatch;
class TGChainStore;
class TGPointStore;
class TGProjector;
class TGRenderer;

enum class TGGreatCircleMode : std::uint8_t { ShorterArc = 0, LongerArc = 1, FullCircle = 2 };

class TGGlobeDrawing {
public:
    TGGlobeDrawing(const TGProjector& projector, TGRenderer& renderer) : projector_(projector), renderer_(renderer) {}

    // Every chain that is not hidden, with the renderer's pen and, for rsClosed, its brush. All
    // chains of the store go into one poly-polygon, so holes stay holes.
    void RenderChainStore(const TGChainStore& chains, TGRenderStateSet state);
    // The same for chains given as point lists.
    void RenderChains(std::span<const TGPointLLList> chains, TGRenderStateSet state);
    // The open chain of each object of the batch whose rectangle shows, each drawn as
    // RenderChainStore draws it, with all points projected in one call; `beforeFirstShown` runs
    // before the first chain that shows. Meant for many small objects drawn one after another
    // with the same attributes while the renderer holds open chains.
    void RenderOpenChainBatch(const TGChainBatch& batch, const std::function<void()>& beforeFirstShown);

    // A line straight in longitude and latitude in `segments` pieces, across 180 degrees the
    // short way.
    void RenderLLLine(const TGPointLL& from, const TGPointLL& to, std::int32_t segments);
    // A great-circle arc; two points with no circle through them (the same or antipodal points)
    // draw nothing.
    void RenderGreatCircle(const TGPointLL& from, const TGPointLL& to, TGGreatCircleMode mode);
    // The open chain of steps + 1 points made by turning `start` by `rotation` steps times.
    void RenderArc(const TGPoint3D& start, const TGMatrix& rotation, std::int32_t height, std::int32_t steps);
    // Maps a triangle of the bitmap onto a triangle of the globe, cut at the map's edge.
    void RenderTextureTriangle(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners,
                               const TGBitmap& bitmap, bool showVertices);
    // A small cross in the renderer's selected pen.
    void DrawVertexMark(std::int32_t x, std::int32_t y);

    // The points of a great-circle arc (empty when there is no circle), for tests and tools.
    static TGPointLLList GreatCirclePoints(const TGPointLL& from, const TGPointLL& to, TGGreatCircleMode mode);

private:
    std::int32_t CentralMeridianGU() const;
    int ClipMargin() const;
    void AddRing(std::span<const TGPointLL> ring, const TGPointStore* source, int margin);
    // Projects every point into screen_ and front_; `source` is the store they were read from.
    void ProjectAll(std::span<const TGPointLL> points, const TGPointStore* source);
    // Projects every point into the start of the renderer's point buffer, visibility into
    // front_, and returns the buffer.
    TPoint* ProjectIntoRenderer(std::span<const TGPointLL> points, const TGPointStore* source);
    void AddSphereRing(std::span<const TGPointLL> ring, const TGPointStore* source, int margin);
    void AddVisibleRuns(std::span<const TGPointLL> part, const TGPointStore* source, int margin);
    // Hands the runs of visible points of a projected chain to the renderer.
    void AddProjectedRuns(std::span<const TPoint> screen, const std::uint8_t* visible, int margin);
    // What every chain of one poly-polygon is drawn with.
    struct ChainPass {
        bool Closed;
        bool Sphere;
        int Margin;
    };
    // Starts a poly-polygon for the chains that follow.
    ChainPass BeginChains(TGRenderStateSet state);
    void AddChain(std::span<const TGPointLL> points, const TGPointStore* source, const ChainPass& pass);
    void DrawTexturePiece(const TGTriangle& texture, const std::array<TGPointLL, 3>& corners, const TGBitmap& bitmap,
                          bool showVertices);

    const TGProjector& projector_;
    TGRenderer& renderer_;
    TGPointLLList scratch_;
    TGPointLLList dense_;
    std::vector<TPoint> screen_;
    std::vector<std::uint8_t> front_;
    std::vector<std::uint8_t> shown_;
    std::vector<std::uint8_t> traits_;  // ProjectChainBatch's traits of each chain
    std::vector<std::uint8_t> batchFront_;  // and the visibility of each point
    std::vector<std::size_t> lineStarts_;  // where the lines of a batch shown whole start
    // The map's central meridian in globe units, worked out once for each call that draws chains.
    std::int32_t centralMeridian_ = 0;
};

}  // namespace orvane::engine
