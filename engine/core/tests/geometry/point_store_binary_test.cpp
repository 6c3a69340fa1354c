// The binary forms of point and chain stores, checked against records written out by hand from
// the format: a writer and a reader that shared a misreading would otherwise agree.

#include "engine/core/base/exception.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/stream_io.h"
#include "engine/core/geometry/chain_store.h"
#include "engine/core/geometry/point_store.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvane::engine {
namespace {

using Bytes = std::vector<std::byte>;

// Turns small integers into bytes, so each record can be written out literally.
Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

// Writes only the point record through WritePoints, without the chain-store framing around it.
Bytes writePointRecord(const TGPointStore& store)
{
    TGMemoryStream stream;
    TGStreamWriter writer(stream);
    store.WritePoints(writer);
    return stream.Bytes();
}

// Besides returning the store, this checks that the reader stopped exactly at the record's end, so
// a reader that skips or adds a field fails even when the points happen to match.
TGPointStore readPointRecord(const Bytes& record)
{
    TGMemoryStream stream(record);
    TGStreamReader reader(stream);
    TGPointStore store;
    store.ReadPoints(reader);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(record.size())) << "the whole record is read";
    return store;
}

// Saves a whole chain store: its header followed by a point record for each chain.
Bytes writeChainRecord(const TGChainStore& store)
{
    TGMemoryStream stream;
    store.SaveToStream(stream);
    return stream.Bytes();
}

TGChainStore readChainRecord(const Bytes& record)
{
    TGMemoryStream stream(record);
    TGChainStore store;
    store.LoadFromStream(stream);
    return store;
}

// Copies the points out so that two stores compare with one EXPECT_EQ.
std::vector<TGPointLL> pointsOf(const TGPointStore& store)
{
    std::vector<TGPointLL> points;
    for (std::int32_t i = 0; i < store.Count(); ++i)
        points.push_back(store.GetPoint(i));
    return points;
}

// A test row: the points to write, the height setting, and the exact bytes both directions must
// agree on.
struct RecordCase {
    const char* name;
    std::vector<TGPointLL> points;
    bool storeHeight;
    Bytes record;
};

// Fine records: a 16-bit count, the first point as int32 values, then 16-bit deltas with 32,767
// as the escape to a full point.
TEST(StoreBinary, FineRecordsMatchHandWrittenBytes)
{
    // In "largest deltas", the second point is 32,766 east of the first, and the third is 32,766
    // further east and 32,766 south, each one below the escape value. In the last row only the
    // height moves, by 40,000, past what 16 bits hold, and that alone forces a full point.
    const RecordCase cases[] = {
        {"empty store: flags and a 16-bit zero", {}, false, bytesOf({0x00, 0x00, 0x00})},
        {"one point",
         {{-2, 1, 0}},
         false,
         bytesOf({0x00, 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00})},
        {"largest deltas",
         {{0, 0, 0}, {32'766, 0, 0}, {65'532, -32'766, 0}},
         false,
         bytesOf({0x00, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,  //
                  0xFE, 0x7F, 0x00, 0x00,                     //
                  0xFE, 0x7F, 0x02, 0x80})},
        {"a delta of 32,767 escapes to the full point",
         {{0, 0, 0}, {32'767, 0, 0}},
         false,
         bytesOf({0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,  //
                  0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
        {"a latitude delta of -32,767 escapes too",
         {{5, 0, 0}, {5, -32'767, 0}},
         false,
         bytesOf({0x00, 0x02, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0,  //
                  0xFF, 0x7F, 0x05, 0x00, 0x00, 0x00, 0x01, 0x80, 0xFF, 0xFF})},
        {"heights",
         {{1, 2, 3}, {4, 6, 9}},
         true,
         bytesOf({0x08, 0x02, 0x00, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0,  //
                  0x03, 0x00, 0x04, 0x00, 0x06, 0x00})},
        {"a height delta alone can escape",
         {{0, 0, 0}, {0, 0, 40'000}},
         true,
         bytesOf({0x08, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                  0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x9C, 0x00, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGPointStore store;
        store.SetStoreHeight(c.storeHeight);
        for (const auto& point : c.points)
            store.Add(point);
        // The writer must give exactly these bytes, and reading them must give back the points and
        // the height setting.
        EXPECT_EQ(writePointRecord(store), c.record);
        const TGPointStore read = readPointRecord(c.record);
        EXPECT_EQ(read.StoreHeight(), c.storeHeight);
        EXPECT_EQ(pointsOf(read), c.points);
    }
}

TEST(StoreBinary, ReadingTakesFlagsFromTheRecordAndWrapsLongitudes)
{
    // Hidden and heights from the flags; the second point steps one unit past 180 E.
    const Bytes record = bytesOf({0x18, 0x02, 0x00, 0x00, 0x8B, 0xEF, 0x39, 0x00, 0, 0, 0, 0x07, 0, 0, 0,  //
                                  0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00});
    // A default store ends up hidden and storing heights because both flags come from the record.
    // Rebuilding adds each delta and wraps the result, so 972,000,000 + 1 becomes -971,999,999,
    // while the height delta of zero keeps 7.
    const TGPointStore store = readPointRecord(record);
    EXPECT_TRUE(store.Hidden());
    EXPECT_TRUE(store.StoreHeight());
    EXPECT_EQ(pointsOf(store), (std::vector<TGPointLL>{{972'000'000, 0, 7}, {-971'999'999, -1, 7}}));
}

TEST(StoreBinary, CountAbove65535SwitchesToA32BitCount)
{
    // 65,535 is the largest count the 16-bit form holds. One more switches to a 32-bit count and
    // sets LongCount. The points repeat every 1000 and 777 steps, so every delta stays small.
    for (const std::int32_t count : {65'535, 65'536}) {
        SCOPED_TRACE(count);
        TGPointStore store;
        for (std::int32_t i = 0; i < count; ++i)
            store.Add({i % 1000, -(i % 777), 0});
        const Bytes record = writePointRecord(store);
        const Bytes header = count > 65'535 ? bytesOf({0x01, 0x00, 0x00, 0x01, 0x00}) : bytesOf({0x00, 0xFF, 0xFF});
        ASSERT_GT(record.size(), header.size());
        EXPECT_EQ(Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
        const TGPointStore read = readPointRecord(record);
        EXPECT_EQ(read.Flags() & PointStoreFlags::LongCount, count > 65'535 ? 1 : 0);
        EXPECT_EQ(pointsOf(read), pointsOf(store));
    }
}

// Coarse records count in arc minutes: signed-byte deltas with 127 as the escape and 16-bit
// full points.
TEST(StoreBinary, CoarseRecordsReadInArcMinutes)
{
    const Bytes record = bytesOf({0x02, 0x04, 0x00, 0x0A, 0x00, 0xFB, 0xFF,  // (10, -5) minutes
                                  0x01, 0xFF,                                // +1, -1
                                  0x7F, 0x30, 0x2A, 0x00, 0x00,              // escape: (10800, 0)
                                  0x01, 0x00});                              // one past 180 E
    // One arc minute is 90,000 units. So 10 and -5 minutes give 900,000 and -450,000, and +1 and
    // -1 then give 990,000 and -540,000. The escape's 10,800 minutes are 972,000,000, and one
    // minute more wraps to 972,090,000 - 1,944,000,000 = -971,910,000.
    const TGPointStore store = readPointRecord(record);
    EXPECT_TRUE(store.Coarse());
    EXPECT_EQ(pointsOf(store), (std::vector<TGPointLL>{{900'000, -450'000, 0},
                                                       {990'000, -540'000, 0},
                                                       {972'000'000, 0, 0},
                                                       {-971'910'000, 0, 0}}));
}

TEST(StoreBinary, CoarseDeltasStartFromTheValueTheReaderRebuilds)
{
    // A coarse store can only come from a record; its points are then moved between steps.
    TGPointStore store = readPointRecord(bytesOf({0x02, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(store.Coarse());
    // Point 1 is 50,000 east, less than one 90,000-unit step, and point 2 is 100,000 east.
    store.SetPoint(0, {0, 0, 0});
    store.SetPoint(1, {50'000, 0, 0});
    store.SetPoint(2, {100'000, 0, 0});

    // Deltas from the exact previous point would be 0 and 0, losing the last point to the
    // rounding of the first step; from the rebuilt one they are 0 and 1.
    const Bytes record = writePointRecord(store);
    // 50,000 is less than a step, so the first delta is 0 and the reader rebuilds 0. Point 2 is
    // then 100,000 from that value, one whole step, which reads back as 90,000.
    EXPECT_EQ(record, bytesOf({0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(pointsOf(readPointRecord(record)),
              (std::vector<TGPointLL>{{0, 0, 0}, {0, 0, 0}, {90'000, 0, 0}}));
}

TEST(StoreBinary, CoarseErrorStaysWithinOneStepOverALongChain)
{
    // An empty coarse record gives an empty coarse store for the points added below.
    TGPointStore store = readPointRecord(bytesOf({0x02, 0x00, 0x00}));
    ASSERT_TRUE(store.Coarse());
    for (std::int32_t i = 0; i < 500; ++i)
        store.Add({i * 50'000 - 12'000'000, -i * 33'333, 0});
    // After one write and read, every point must lie within one 90,000-unit step of its original,
    // even at the end of 500 points, so errors must not add up along the chain.
    const TGPointStore read = readPointRecord(writePointRecord(store));
    ASSERT_EQ(read.Count(), store.Count());
    for (std::int32_t i = 0; i < store.Count(); ++i) {
        EXPECT_LT(std::abs(read.GetPoint(i).Longitude - store.GetPoint(i).Longitude), 90'000) << i;
        EXPECT_LT(std::abs(read.GetPoint(i).Latitude - store.GetPoint(i).Latitude), 90'000) << i;
    }
}

TEST(StoreBinary, CoarseEscapeAt127Steps)
{
    TGPointStore store = readPointRecord(bytesOf({0x02, 0x02, 0x00, 0, 0, 0, 0, 0, 0}));
    // Point 1 lies 127 steps east and 126 steps south of point 0.
    store.SetPoint(1, {127 * 90'000, -126 * 90'000, 0});
    // 127 steps hits the escape value, so the point is written in full.
    EXPECT_EQ(writePointRecord(store),
              bytesOf({0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x7F, 0x00, 0x82, 0xFF}));
    store.SetPoint(1, {126 * 90'000, -126 * 90'000, 0});
    // At 126 steps both deltas fit a signed byte.
    EXPECT_EQ(writePointRecord(store), bytesOf({0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7E, 0x82}));
}

TEST(StoreBinary, ChainRecords)
{
    const Bytes oneChain = bytesOf({0x00, 0x00, 0x01, 0x00, 0x07, 0, 0, 0, 0x08, 0, 0, 0});
    const Bytes twoChainsWithHeights = bytesOf({0x03, 0x02, 0x00,                    // header, count 2
                                                0x08, 0x00, 0x00,                    // empty chain
                                                0x08, 0x01, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});

    TGChainStore single;
    // GetChain(0) grows the empty store to one chain, which then takes the point.
    single.GetChain(0).Add({7, 8, 0});
    EXPECT_EQ(writeChainRecord(single), oneChain);
    const TGChainStore singleRead = readChainRecord(oneChain);
    ASSERT_EQ(singleRead.Count(), 1);
    EXPECT_EQ(pointsOf(singleRead.Chain(0)), (std::vector<TGPointLL>{{7, 8, 0}}));

    TGChainStore pair;
    // The height setting comes before SetCount, so both chains are made with heights.
    pair.SetStoreHeight(true);
    pair.SetCount(2);
    pair.GetChain(1).Add({1, 2, 3});
    EXPECT_EQ(writeChainRecord(pair), twoChainsWithHeights);
    const TGChainStore pairRead = readChainRecord(twoChainsWithHeights);
    EXPECT_TRUE(pairRead.StoreHeight());
    ASSERT_EQ(pairRead.Count(), 2);
    // The first chain reads back empty, while the second keeps its height 3.
    EXPECT_EQ(pairRead.Chain(0).Count(), 0);
    EXPECT_EQ(pointsOf(pairRead.Chain(1)), (std::vector<TGPointLL>{{1, 2, 3}}));
}

// Records of every kind the writer produces: fine and coarse, with heights, escapes and a long
// count.
std::vector<Bytes> validRecords()
{
    std::vector<Bytes> records;
    TGPointStore fine;
    fine.SetStoreHeight(true);
    for (std::int32_t i = 0; i < 6; ++i)
        fine.Add({i * 20'000 - 3, -i * 5, i % 2 == 0 ? 0 : 70'000});
    records.push_back(writePointRecord(fine));

    TGPointStore coarse = readPointRecord(bytesOf({0x02, 0x00, 0x00}));
    for (std::int32_t i = 0; i < 5; ++i)
        coarse.Add({i * 6'000'000 - 900'000'000, i * 90'000, 0});
    records.push_back(writePointRecord(coarse));

    TGPointStore many;
    // 65,540 points at the origin need the 32-bit count.
    many.SetCount(65'540);
    records.push_back(writePointRecord(many));
    return records;
}

TEST(StoreBinary, EveryPrefixOfAValidRecordReadsEmptyOrThrows)
{
    for (const Bytes& record : validRecords()) {
        // The long record is checked at a sample of lengths: its middle is all alike.
        const std::size_t stride = record.size() > 1000 ? 997 : 1;
        // Every length here is shorter than the whole record, so each read meets a cut-off record.
        for (std::size_t length = 0; length < record.size(); length += stride) {
            SCOPED_TRACE(length);
            TGMemoryStream stream(Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length)));
            TGStreamReader reader(stream);
            TGPointStore store;
            // This point shows whether a failed read clears the store: every cut-off record must
            // leave it empty, whether it throws or returns.
            store.Add({1, 1, 0});
            try {
                store.ReadPoints(reader);
                EXPECT_EQ(store.Count(), 0);
            } catch (const EGException&) {
                EXPECT_EQ(store.Count(), 0);
            }
        }
    }
}

TEST(StoreBinary, DamagedRecordsAreRefused)
{
    struct Damaged {
        const char* name;
        Bytes record;
        const char* message;
    };
    // The two messages tell apart a count that the remaining bytes cannot hold and data that runs
    // out partway through an escaped full point.
    const Damaged cases[] = {
        {"a 32-bit count of four billion in a few bytes", bytesOf({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}),
         "TGPointStore.ReadPoints: Count 4294967295 exceeds the data"},
        {"one delta short", bytesOf({0x00, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x01, 0x00}),
         "TGPointStore.ReadPoints: Count 3 exceeds the data"},
        {"an escape whose full point is cut off", bytesOf({0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 1, 0, 0, 0}),
         "TGPointStore.ReadPoints: Unexpected end of data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGMemoryStream stream(c.record);
        TGStreamReader reader(stream);
        TGPointStore store;
        try {
            store.ReadPoints(reader);
            ADD_FAILURE() << "no exception";
        } catch (const EGException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // Each failure still leaves the store empty.
        EXPECT_EQ(store.Count(), 0);
    }
}

TEST(StoreBinary, ChainRecordEdges)
{
    // A chain store without chains is saved as its lone header byte, which reads back as one
    // empty chain: the missing point record reads as zero bytes.
    TGChainStore none;
    EXPECT_EQ(writeChainRecord(none), bytesOf({0x00}));
    const TGChainStore reread = readChainRecord(bytesOf({0x00}));
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Chain(0).Count(), 0);

    // An empty stream leaves the chains as they were.
    TGChainStore kept;
    kept.SetCount(2);
    TGMemoryStream empty;
    kept.LoadFromStream(empty);
    EXPECT_EQ(kept.Count(), 2);

    // A negative chain count is damage, and so is one whose chains cannot fit the bytes left.
    TGMemoryStream negative(bytesOf({0x02, 0xFF, 0xFF}));
    // A count that reads negative throws.
    EXPECT_THROW(kept.LoadFromStream(negative), EGException);
    // These two records differ by one trailing byte, and only the longer one holds all three
    // chains.
    TGMemoryStream tooMany(bytesOf({0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_THROW(kept.LoadFromStream(tooMany), EGException);
    TGMemoryStream justEnough(bytesOf({0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    kept.LoadFromStream(justEnough);
    // The store that refused two damaged records still loads the valid one.
    EXPECT_EQ(kept.Count(), 3);

    // More chains than the 16-bit count holds cannot be written.
    TGChainStore huge;
    // 32,768 is one past the largest positive 16-bit value. The save throws before writing
    // anything, so the stream stays empty.
    huge.SetCount(32'768);
    TGMemoryStream out;
    EXPECT_THROW(huge.SaveToStream(out), EGException);
    EXPECT_EQ(out.Size(), 0);
    huge.SetCount(32'767);
    huge.SaveToStream(out);
    // 32,767 empty chains still fit and read back.
    EXPECT_EQ(readChainRecord(out.Bytes()).Count(), 32'767);
}

TEST(StoreBinary, ChainRecordReadsFromTheStreamPositionAndStopsAtItsEnd)
{
    TGChainStore store;
    store.SetCount(3);
    // Edge values: longitude one unit east of -972,000,000 and latitude 486,000,000.
    store.GetChain(1).Add({-972'000'000 + 1, 486'000'000, 0});
    store.GetChain(2).Add({0, 0, 0});
    store.GetChain(2).Add({40'000, -40'000, 0});

    TGMemoryStream stream;
    TGStreamWriter writer(stream);
    // Four bytes come before the record, so reading must start where the stream is, at position 4,
    // not at 0.
    writer.WriteInteger(0x11223344);  // something before the record
    store.SaveToStream(stream);
    writer.WriteByte(0x5A);  // and something after it

    stream.SetPosition(4);
    TGChainStore read;
    read.LoadFromStream(stream);
    // The reader stops at the record's end and leaves the trailing byte unread.
    EXPECT_EQ(stream.Position(), stream.Size() - 1);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.Chain(0).Count(), 0);
    EXPECT_EQ(pointsOf(read.Chain(1)), pointsOf(store.Chain(1)));
    EXPECT_EQ(pointsOf(read.Chain(2)), pointsOf(store.Chain(2)));
}

}  // namespace
}  // namespace orvane::engine
