// Throughput of the geometry the globe runs on every frame (rotating the 3D points of the
// spherical projection, rebuilding a chain's 3D cache, its rectangle) and of the chain records
// every poly object of the spatial database is read from.

#include "engine/core/base/stream.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_vectors.h"
#include "engine/core/geometry/point_store.h"
#include "engine/core/geometry/rotation_matrix.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace orvane::engine {
namespace {

// A wavy chain round the globe, the shape of a coastline at a coarse scale.
TGPointStore wavyChain(std::int32_t count)
{
    TGPointStore store;
    store.SetCount(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto longitude = static_cast<std::int32_t>(-971'000'000 + static_cast<std::int64_t>(i) * 1'940'000'000 / count);
        const std::int32_t latitude = ((i * 7919) % 200'001 - 100'000) * 2'000;
        store.SetPoint(i, {longitude, latitude, 0});
    }
    return store;
}

void BM_RotatePoints(benchmark::State& state)
{
    const TGPointStore chain = wavyChain(static_cast<std::int32_t>(state.range(0)));
    const TGPoint3DArray& points = chain.GetPoints3D();
    const TGMatrix rotation = QuaternionToMatrix(QuaternionFromEuler(23.5, -40, 110));
    for (auto _ : state) {
        for (const TGPoint3D& point : points)
            benchmark::DoNotOptimize(VectorTransform(point, rotation));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotatePoints)->Arg(1'000)->Arg(100'000);

void BM_RebuildPoints3D(benchmark::State& state)
{
    TGPointStore chain = wavyChain(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        chain.Offset(0, 0, 0);  // marks the cache stale, as every edit does
        benchmark::DoNotOptimize(chain.GetPoints3D().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RebuildPoints3D)->Arg(1'000)->Arg(100'000);

void BM_ChainMER(benchmark::State& state)
{
    const TGPointStore chain = wavyChain(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.GetMER());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChainMER)->Arg(100'000);

// A country-sized shape: several chains of neighbouring points, so that most are deltas.
TGChainStore countryShape(std::int32_t chains, std::int32_t pointsPerChain)
{
    TGChainStore store;
    for (std::int32_t c = 0; c < chains; ++c) {
        TGPointStore& chain = store.GetChain(c);
        chain.SetCount(pointsPerChain);
        for (std::int32_t i = 0; i < pointsPerChain; ++i)
            chain.SetPoint(i, {c * 1'000'000 + i * 900 + (i * 37) % 500, i * 450 - (i * 53) % 700, 0});
    }
    return store;
}

void BM_ChainStoreWrite(benchmark::State& state)
{
    const TGChainStore store = countryShape(10, static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        TGMemoryStream stream;
        store.SaveToStream(stream);
        benchmark::DoNotOptimize(stream.Bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * 10 * state.range(0));
}
BENCHMARK(BM_ChainStoreWrite)->Arg(1'000)->Arg(10'000);

void BM_ChainStoreRead(benchmark::State& state)
{
    TGMemoryStream record;
    countryShape(10, static_cast<std::int32_t>(state.range(0))).SaveToStream(record);
    for (auto _ : state) {
        record.SetPosition(0);
        TGChainStore store;
        store.LoadFromStream(record);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetItemsProcessed(state.iterations() * 10 * state.range(0));
    state.SetBytesProcessed(state.iterations() * record.Size());
}
BENCHMARK(BM_ChainStoreRead)->Arg(1'000)->Arg(10'000);

}  // namespace
}  // namespace orvane::engine
