/*
 * Tests ByteReader and ByteWriter on packed little-endian fields: reading past the end and a
 * writer's bytes read back.
 */
#include "engine/core/base/byte_io.h"

#include <gtest/gtest.h>

namespace orvane::engine {
namespace {

std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

TEST(ByteIo, ReadsPackedLittleEndianFieldsAndStopsAtTheEnd)
{
    // uint16 0x0102, int32 -2, double 1.5, then one stray byte.
    const auto bytes = bytesOf({0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x7A});
    ByteReader reader(bytes);
    EXPECT_EQ(reader.read<std::uint16_t>(), 0x0102);
    EXPECT_EQ(reader.read<std::int32_t>(), -2);
    EXPECT_EQ(reader.read<double>(), 1.5);
    EXPECT_TRUE(reader.ok());
    // Only one byte remains, so the four-byte read fails: it yields zero, clears ok and leaves the
    // position at 14.
    EXPECT_EQ(reader.read<std::uint32_t>(), 0u);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.position(), 14u);
}

TEST(ByteIo, WriterProducesWhatTheReaderReads)
{
    ByteWriter writer;
    writer.write<std::uint32_t>(0x54420000);
    writer.write<std::int16_t>(-300);
    writer.write<float>(0.25f);
    // Little-endian: 0x54420000 as 00 00 42 54, -300 (0xFED4) as D4 FE, 0.25f (0x3E800000) as 00
    // 00 80 3E.
    EXPECT_EQ(writer.bytes(), bytesOf({0x00, 0x00, 0x42, 0x54, 0xD4, 0xFE, 0x00, 0x00, 0x80, 0x3E}));
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.read<std::uint32_t>(), 0x54420000u);
    EXPECT_EQ(reader.read<std::int16_t>(), -300);
    EXPECT_EQ(reader.read<float>(), 0.25f);
    EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace orvane::engine
