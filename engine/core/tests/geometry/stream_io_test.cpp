/*
 * Tests the binary stream layer: a writer that packs integers, doubles, length-prefixed strings
 * and points little-endian into a stream, and a reader that decodes them and reports through Ok()
 * when bytes ran short. Two streams carry the bytes: a memory stream that grows as it is written,
 * and a buffer stream that is bound to a fixed array owned by the caller. Expected bytes are built
 * by hand with bytesOf. Round-trip tests write, rewind with SetPosition(0) and read back on the
 * same stream.
 */
#include "engine/core/base/exception.h"
#include "engine/core/geometry/stream_io.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane::engine {
namespace {

// Turns int literals, character literals included, into the byte vector that Bytes() and the
// stream constructors use.
std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

TEST(StreamWriter, WritesPackedLittleEndianValues)
{
    TGMemoryStream stream;
    TGStreamWriter writer(stream);
    // Each call appends only its own bytes, with no padding. -2 is the single byte 0xFE, 0x1234 is
    // 34 12 and -3 as a two-byte value is FD FF. -16,777,216 is 00 00 00 FF, and -2.0 is the IEEE
    // double 0xC000000000000000, stored with its low byte first. "Hi" is the two-byte length 02 00
    // followed by its characters, and the point is two four-byte ints.
    writer.WriteByte(0xAB);
    writer.WriteShortInt(-2);
    writer.WriteWord(0x1234);
    writer.WriteSmallInt(-3);
    writer.WriteInteger(-16'777'216);
    writer.WriteDouble(-2.0);
    writer.WriteString("Hi");
    writer.WritePoint({1, -1});
    // Written by hand from the field table, not by our own writer.
    EXPECT_EQ(stream.Bytes(), bytesOf({0xAB, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                       0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0x02, 0x00, 'H', 'i',
                                       0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(StreamWriter, EmptyStringIsTwoZeroBytes)
{
    TGMemoryStream stream;
    TGStreamWriter(stream).WriteString("");
    EXPECT_EQ(stream.Bytes(), bytesOf({0, 0}));
    // The writer left the position at the end, so the stream must be rewound before the reader can
    // see the two bytes.
    stream.SetPosition(0);
    TGStreamReader reader(stream);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_TRUE(reader.Ok());
}

TEST(StreamWriter, RefusesStringsBeyondTheSixteenBitLength)
{
    TGMemoryStream stream;
    TGStreamWriter writer(stream);
    // 65,535 is the largest length that fits the two-byte prefix. The refused string adds nothing
    // at all, not even its length, so the size stays 2 + 65,535.
    EXPECT_NO_THROW(writer.WriteString(std::string(65'535, 'x')));
    EXPECT_THROW(writer.WriteString(std::string(65'536, 'x')), EGException);
    EXPECT_EQ(stream.Size(), 2 + 65'535);
}

TEST(StreamPointLL, CoarsePointsTruncateToArcMinutes)
{
    TGMemoryStream stream;
    // Coarse points hold whole arc minutes of 90,000 units each. -100,000 / 90,000 truncates to -1
    // (FF FF) and 179,999 / 90,000 truncates to 1 (01 00). The height is not written because
    // hasHeight is false. On the read, -1 and 1 are scaled back to -90,000 and 90,000, and the
    // height reads as 0.
    TGStreamWriter(stream).WritePointLL({-100'000, 179'999, 5}, false, true);
    EXPECT_EQ(stream.Bytes(), bytesOf({0xFF, 0xFF, 0x01, 0x00}));
    stream.SetPosition(0);
    EXPECT_EQ(TGStreamReader(stream).ReadPointLL(false, true), (TGPointLL{-90'000, 90'000, 0}));
}

TEST(StreamPointLL, ReadsFromHandWrittenBytesAndWrapsTheLongitude)
{
    struct Case {
        std::vector<std::byte> bytes;
        bool hasHeight, coarse;
        TGPointLL expected;
    };
    const Case cases[] = {
        // -972,000,000 = 0xC6107500 wraps to +972,000,000; latitude 1; height 2.
        {bytesOf({0x00, 0x75, 0x10, 0xC6, 1, 0, 0, 0, 2, 0, 0, 0}), true, false, {972'000'000, 1, 2}},
        {bytesOf({0x00, 0x75, 0x10, 0xC6, 1, 0, 0, 0}), false, false, {972'000'000, 1, 0}},
        // Coarse -10,800 arc minutes (0xD5D0) is 180 W, which wraps too.
        {bytesOf({0xD0, 0xD5, 0x02, 0x00, 0x03, 0x00}), true, true, {972'000'000, 180'000, 270'000}},
        // 24,453 arc minutes (0x5F85) is beyond 32 bits once scaled: it wraps as stored values do.
        {bytesOf({0x00, 0x00, 0x85, 0x5F}), false, true, {0, -2'094'197'296, 0}},
    };
    for (const auto& c : cases) {
        // Every case must use up its bytes exactly, so a reader that took too many or too few
        // fails the Remaining() check.
        TGMemoryStream stream(c.bytes);
        TGStreamReader reader(stream);
        EXPECT_EQ(reader.ReadPointLL(c.hasHeight, c.coarse), c.expected);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(stream.Remaining(), 0);
    }
}

TEST(StreamReader, ShortStreamsReadMissingBytesAsZero)
{
    TGMemoryStream stream(bytesOf({0x01, 0x02}));
    TGStreamReader reader(stream);
    // Only two of the four bytes exist; the missing high bytes count as zero and Ok() turns false.
    // Later reads on the empty stream keep yielding zero.
    EXPECT_EQ(reader.ReadInteger(), 0x0201);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.ReadDouble(), 0.0);

    TGMemoryStream rect(bytesOf({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
    TGStreamReader rectReader(rect);
    // A MER and a TRect take the same sixteen bytes as four consecutive ints, so one buffer serves
    // both after a rewind.
    EXPECT_EQ(rectReader.ReadMER(), (TGMER{1, 2, 3, 4}));
    rect.SetPosition(0);
    EXPECT_EQ(rectReader.ReadRect(), (TRect{1, 2, 3, 4}));
    EXPECT_TRUE(rectReader.Ok());
}

TEST(StreamReader, DamagedLengthsReadOnlyWhatIsThere)
{
    struct Case {
        std::vector<std::byte> bytes;
        std::string (TGStreamReader::*read)();
        std::string expected;
        bool ok;
    };
    const Case cases[] = {
        {bytesOf({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}), &TGStreamReader::ReadLongString, "abc", false},
        {bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), &TGStreamReader::ReadLongString, "", true},  // negative
        {bytesOf({0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}), &TGStreamReader::ReadLongString, "abc", true},
        {bytesOf({0x05, 0x00, 'x', 'y'}), &TGStreamReader::ReadString, "xy", false},
        {bytesOf({0xFF, 'q'}), &TGStreamReader::ReadShortString, "q", false},
        {bytesOf({0x02, 'q', 'r', 's'}), &TGStreamReader::ReadShortString, "qr", true},
        {bytesOf({0x05}), &TGStreamReader::ReadString, "", false},
    };
    for (const auto& c : cases) {
        TGMemoryStream stream(c.bytes);
        TGStreamReader reader(stream);
        // A length larger than the bytes present yields just the bytes that exist and clears Ok().
        // A negative long length reads as an empty string and keeps Ok() true. In the last case
        // the two-byte length itself is cut short, so it reads as 5 and no characters follow.
        EXPECT_EQ((reader.*c.read)(), c.expected);
        EXPECT_EQ(reader.Ok(), c.ok) << c.expected;
    }
}

TEST(BufferStream, WritesIntoTheCallersBufferAndRefusesOverflow)
{
    std::array<std::byte, 4> buffer{};
    TGBufferStream stream(buffer);
    const auto four = bytesOf({1, 2, 3, 4});
    // Write returns the number of bytes it stored and goes straight into the caller's array.
    EXPECT_EQ(stream.Write(four), 4u);
    EXPECT_EQ(buffer[3], std::byte{4});
    try {
        stream.Write(bytesOf({9}));
        ADD_FAILURE() << "no overflow";
    } catch (const EGException& error) {
        EXPECT_STREQ(error.what(), "TGBufferStream.Write: Buffer overflow");
    }
    // The refused write left the position where it was.
    EXPECT_EQ(stream.Position(), 4);

    stream.SetPosition(2);
    // Three bytes from position 2 would pass the end of the 4-byte buffer. The write is refused
    // whole, so none of its bytes land.
    EXPECT_THROW(stream.Write(bytesOf({7, 7, 7})), EGException);
    EXPECT_EQ(buffer[2], std::byte{3});  // nothing written
    EXPECT_EQ(stream.Write({}), 0u);
    stream.SetPosition(-1);
    // At a negative position a write stores nothing and reports 0 rather than throwing.
    EXPECT_EQ(stream.Write(bytesOf({7})), 0u);

    stream.SetPosition(1);
    std::array<std::byte, 8> read{};
    // From position 1 only three of the four buffer bytes remain. The next read starts at the end
    // and gets 0.
    EXPECT_EQ(stream.Read(read), 3u);
    EXPECT_EQ(read[0], std::byte{2});
    EXPECT_EQ(stream.Read(read), 0u);
}

TEST(MemoryStream, WritingPastTheEndGrowsAndPositionsOutsideReadNothing)
{
    TGMemoryStream stream;
    stream.SetPosition(3);
    // Writing at position 3 of an empty stream fills the gap with zero bytes before the written
    // one.
    stream.Write(bytesOf({5}));
    EXPECT_EQ(stream.Bytes(), bytesOf({0, 0, 0, 5}));
    std::array<std::byte, 2> read{};
    stream.SetPosition(-5);
    EXPECT_EQ(stream.Read(read), 0u);
    EXPECT_EQ(stream.Remaining(), 0);
    stream.SetPosition(10);
    EXPECT_EQ(stream.Read(read), 0u);
}

}  // namespace
}  // namespace orvane::engine
