// The compact binary form of point and chain stores, used for the chain rows of the spatial
// database and read from layer files.

#include "engine/core/base/exception.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/globe_units.h"
#include "engine/core/geometry/point_store.h"

#include <cstdlib>
#include <limits>

namespace orvane::engine {
namespace {

// Up to 65,535 points the count is written in 16 bits; from 65,536 the writer sets LongCount and
// writes 32 bits.
constexpr std::int64_t longCountThreshold = 65'535;

// How a record codes its points: fine records count in globe units with 16-bit deltas, coarse
// ones in arc minutes with signed-byte deltas. A first delta equal to the escape value
// announces a point in full.
class PointCoding {
public:
    // Coarse values are counted in steps of GUPerArcMinute and fine ones in single globe units. A
    // real delta is always strictly smaller in magnitude than the escape, so the escape value in
    // the longitude slot can only mean that a full point follows.
    PointCoding(bool coarse, bool heights) : coarse_(coarse), heights_(heights) {}

    std::int32_t step() const { return coarse_ ? GUPerArcMinute : 1; }
    std::int32_t escape() const { return coarse_ ? 127 : 32'767; }
    // The bytes of one point per coding, as the reader's size check counts them: for example, a
    // fine coding with heights takes 6 bytes for a delta and 12 for a point in full.
    std::int64_t deltaBytes() const { return (coarse_ ? 1 : 2) * components(); }
    std::int64_t fullPointBytes() const { return (coarse_ ? 2 : 4) * components(); }
    bool coarse() const { return coarse_; }
    bool heights() const { return heights_; }

private:
    std::int64_t components() const { return heights_ ? 3 : 2; }

    bool coarse_;
    bool heights_;
};

// The reader's running position in steps of the coding. The writer keeps the same one, so that
// every delta it writes starts from the value the reader will have rebuilt.
struct RunningPoint {
    std::int32_t longitude = 0;
    std::int32_t latitude = 0;
    std::int32_t height = 0;

    // Division truncates toward zero. With the fine coding the step is 1, so the values are taken
    // unchanged.
    static RunningPoint from(const TGPointLL& point, const PointCoding& coding)
    {
        return {point.Longitude / coding.step(), point.Latitude / coding.step(), point.Height / coding.step()};
    }

    // Running values and their products wrap as stored int32 values do.
    void advance(std::int32_t dLongitude, std::int32_t dLatitude, std::int32_t dHeight)
    {
        // The sums are formed in 64 bits and then cast back, so writer and reader wrap in the same
        // way instead of overflowing.
        longitude = wrapped(static_cast<std::int64_t>(longitude) + dLongitude);
        latitude = wrapped(static_cast<std::int64_t>(latitude) + dLatitude);
        height = wrapped(static_cast<std::int64_t>(height) + dHeight);
    }

    TGPointLL rebuild(const PointCoding& coding) const
    {
        const std::int64_t step = coding.step();
        // For example, a coarse running longitude of 10 steps becomes 10 * GUPerArcMinute globe
        // units.
        return MakePointLLH(wrapped(longitude * step), wrapped(latitude * step), wrapped(height * step));
    }

    // Converting to int32 keeps the low 32 bits, as C++20 defines it.
    static std::int32_t wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }
};

// The point a reader gets back from a point written in full.
TGPointLL fullPointAsRead(const TGPointLL& point, const PointCoding& coding)
{
    // Each value is truncated toward zero to a multiple of the step. With step s, the value 2s+1
    // becomes 2s and -2s-1 becomes -2s. Heights become 0 when the coding carries none.
    const std::int32_t step = coding.step();
    const auto quantised = [step](std::int32_t value) { return static_cast<std::int32_t>(value / step * step); };
    return MakePointLLH(quantised(point.Longitude), quantised(point.Latitude),
                        coding.heights() ? quantised(point.Height) : 0);
}

// The caller passes only deltas below the escape in magnitude, or the escape itself, so the cast
// to 8 or 16 bits loses nothing.
void writeDelta(TGStreamWriter& writer, const PointCoding& coding, std::int64_t delta)
{
    if (coding.coarse())
        writer.WriteShortInt(static_cast<std::int8_t>(delta));
    else
        writer.WriteSmallInt(static_cast<std::int16_t>(delta));
}

std::int32_t readDelta(TGStreamReader& reader, const PointCoding& coding)
{
    return coding.coarse() ? reader.ReadShortInt() : reader.ReadSmallInt();
}

}  // namespace

void TGPointStore::WritePoints(TGStreamWriter& writer) const
{
    const std::int32_t count = Count();
    const bool longCount = count > longCountThreshold;
    // LongCount comes only from the current count and is never copied from the kept flags. The
    // other bits, including Hidden, are written as they are kept.
    std::uint8_t flags = flags_ & static_cast<std::uint8_t>(~PointStoreFlags::LongCount);
    if (longCount)
        flags |= PointStoreFlags::LongCount;
    writer.WriteByte(flags);
    if (longCount)
        writer.WriteInteger(count);
    else
        writer.WriteWord(static_cast<std::uint16_t>(count));
    // An empty store writes only its flags and a zero count.
    if (count < 1)
        return;

    const PointCoding coding(Coarse(), StoreHeight());
    const TGPointLL first = GetPoint(0);
    writer.WritePointLL(first, coding.heights(), coding.coarse());
    // The running point starts from what the reader will rebuild, not from the exact point, so
    // quantising loss is not carried into later deltas.
    RunningPoint running = RunningPoint::from(fullPointAsRead(first, coding), coding);

    const std::int64_t step = coding.step();
    for (std::int32_t i = 1; i < count; ++i) {
        const TGPointLL point = GetPoint(i);
        // For example, with coarse step s, a running longitude of 5 and a point at 7s+3, the delta
        // is (7s+3-5s)/s = 2. The reader rebuilds 7s, and the next delta is measured from 7s, so
        // the remainder is dropped once and does not pile up.
        const std::int64_t dLongitude = (point.Longitude - running.longitude * step) / step;
        const std::int64_t dLatitude = (point.Latitude - running.latitude * step) / step;
        const std::int64_t dHeight = (point.Height - running.height * step) / step;
        // A delta equal to the escape in magnitude, such as 32,767 in a fine record, is sent in
        // full, so a real delta can never look like the escape. Without heights, dHeight is always
        // 0.
        const bool small = std::llabs(dLongitude) < coding.escape() && std::llabs(dLatitude) < coding.escape()
            && std::llabs(dHeight) < coding.escape();
        if (small) {
            writeDelta(writer, coding, dLongitude);
            writeDelta(writer, coding, dLatitude);
            if (coding.heights())
                writeDelta(writer, coding, dHeight);
            running.advance(static_cast<std::int32_t>(dLongitude), static_cast<std::int32_t>(dLatitude),
                            static_cast<std::int32_t>(dHeight));
        } else {
            // The escape sits in the longitude delta's place. No latitude or height delta follows,
            // only the full point.
            writeDelta(writer, coding, coding.escape());
            writer.WritePointLL(point, coding.heights(), coding.coarse());
            running = RunningPoint::from(fullPointAsRead(point, coding), coding);
        }
    }
}

void TGPointStore::ReadPoints(TGStreamReader& reader)
{
    // The store is emptied first, so a record that throws leaves no points behind.
    SetCount(0);
    points3D_.clear();
    // The reader's state is recorded before this record is read. Only a failure during this record
    // raises an error; a reader that had already failed does not.
    const bool readerWasOk = reader.Ok();
    flags_ = reader.ReadByte();
    readPointsAfterFlags(reader, readerWasOk, true);
}

void TGPointStore::ReadLayerFilePoints(TGStreamReader& reader, std::uint8_t flags)
{
    SetCount(0);
    points3D_.clear();
    const bool readerWasOk = reader.Ok();
    flags_ = flags;
    // The LayerFile bit decides whether the points after the first are deltas or full points, and
    // it is then cleared so the store does not keep it.
    const bool deltas = (flags & PointStoreFlags::LayerFile) != 0;
    flags_ &= static_cast<std::uint8_t>(~PointStoreFlags::LayerFile);
    readPointsAfterFlags(reader, readerWasOk, deltas);
}

void TGPointStore::readPointsAfterFlags(TGStreamReader& reader, bool readerWasOk, bool deltas)
{
    // The 32-bit count is read as unsigned. A huge value therefore reaches the size check as a
    // large positive count, not a negative one.
    const std::int64_t count = (flags_ & PointStoreFlags::LongCount) != 0
        ? static_cast<std::int64_t>(static_cast<std::uint32_t>(reader.ReadInteger()))
        : reader.ReadWord();
    // With a count of 0 the store keeps the record's flags and no points.
    if (count < 1)
        return;

    // Every point takes at least the bytes of a delta, so a count the rest of the stream cannot
    // hold is damage: refuse it before allocating for it.
    const PointCoding coding(Coarse(), StoreHeight());
    const std::int64_t perPoint = deltas ? coding.deltaBytes() : coding.fullPointBytes();
    // For example, a fine record without heights that uses deltas needs at least 8 + 999 * 4 =
    // 4,004 bytes for 1,000 points.
    const std::int64_t fewestBytes = coding.fullPointBytes() + (count - 1) * perPoint;
    if (fewestBytes > reader.Stream().Remaining())
        throw EGException("TGPointStore.ReadPoints: Count " + std::to_string(count) + " exceeds the data");
    SetCount(static_cast<std::int32_t>(count));

    const TGPointLL first = reader.ReadPointLL(coding.heights(), coding.coarse());
    SetPoint(0, first);
    RunningPoint running = RunningPoint::from(first, coding);
    for (std::int32_t i = 1; i < count; ++i) {
        if (!deltas) {
            SetPoint(i, reader.ReadPointLL(coding.heights(), coding.coarse()));
            continue;
        }
        const std::int32_t dLongitude = readDelta(reader, coding);
        // The escape marks a full point, with no latitude or height delta, and the running point
        // restarts from that point.
        if (dLongitude == coding.escape()) {
            const TGPointLL full = reader.ReadPointLL(coding.heights(), coding.coarse());
            SetPoint(i, full);
            running = RunningPoint::from(full, coding);
            continue;
        }
        const std::int32_t dLatitude = readDelta(reader, coding);
        const std::int32_t dHeight = coding.heights() ? readDelta(reader, coding) : 0;
        running.advance(dLongitude, dLatitude, dHeight);
        SetPoint(i, running.rebuild(coding));
    }

    // Running out of data is noticed only after the loop, from the reader's state. The points read
    // up to that moment are then dropped.
    if (readerWasOk && !reader.Ok()) {
        SetCount(0);
        throw EGException("TGPointStore.ReadPoints: Unexpected end of data");
    }
}

// The chain count is written only when SeveralChains is set, which happens for more than one
// chain. A record without that bit is read as one chain.
std::uint8_t TGChainStore::HeaderFlags() const
{
    std::uint8_t flags = 0;
    if (storeHeight_)
        flags |= ChainStoreFlags::StoreHeight;
    if (Count() > 1)
        flags |= ChainStoreFlags::SeveralChains;
    return flags;
}

void TGChainStore::checkCountFitsRecord() const
{
    // WriteChains writes the count as a signed 16-bit value, so at most 32,767 chains fit.
    if (Count() > std::numeric_limits<std::int16_t>::max())
        throw EGException("TGChainStore.WriteChains: Too many chains " + std::to_string(Count()));
}

void TGChainStore::WriteChains(TGStreamWriter& writer) const
{
    checkCountFitsRecord();
    const std::int32_t count = Count();
    if (count > 1)
        writer.WriteSmallInt(static_cast<std::int16_t>(count));
    for (const auto& chain : chains_)
        chain->WritePoints(writer);
}

void TGChainStore::ReadChains(TGStreamReader& reader, std::uint8_t flags)
{
    SetStoreHeight((flags & ChainStoreFlags::StoreHeight) != 0);
    const bool counted = (flags & ChainStoreFlags::SeveralChains) != 0;
    const std::int32_t count = counted ? reader.ReadSmallInt() : 1;
    if (count < 0)
        throw EGException("TGChainStore.ReadChains: Invalid chain count " + std::to_string(count));
    // A counted chain takes at least its flags byte and a 16-bit point count.
    constexpr std::int64_t fewestBytesPerChain = 3;
    // For example, 1,000 counted chains need at least 3,000 bytes left in the stream.
    if (counted && count * fewestBytesPerChain > reader.Stream().Remaining())
        throw EGException("TGChainStore.ReadChains: Chain count " + std::to_string(count) + " exceeds the data");
    SetCount(count);
    for (auto& chain : chains_)
        chain->ReadPoints(reader);
}

void TGChainStore::SaveToStream(TGStream& stream) const
{
    checkCountFitsRecord();  // before the header byte, so that a refused record writes nothing
    TGStreamWriter writer(stream);
    writer.WriteByte(HeaderFlags());
    WriteChains(writer);
}

void TGChainStore::LoadFromStream(TGStream& stream)
{
    // An empty stream leaves the store as it was.
    if (stream.Remaining() == 0)
        return;
    TGStreamReader reader(stream);
    const std::uint8_t header = reader.ReadByte();
    ReadChains(reader, header);
}

}  // namespace orvane::engine
