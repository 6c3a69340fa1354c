/*
 * Reads and writes packed little-endian values over a TGStream. Every typed read passes through
 * readValue, ReadBuffer and the virtual Read, and every typed write through writeValue,
 * WriteBuffer and Write, so overriding Read or Write sees all traffic. Short reads never throw:
 * missing bytes become zero and ok_ stays false from then on, so callers check Ok() once after a
 * whole record. Strings carry a 1-, 2- or 4-byte length in front of their characters.
 */
#include "engine/core/geometry/stream_io.h"

#include "engine/core/base/byte_io.h"
#include "engine/core/base/exception.h"
#include "engine/core/geometry/globe_units.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orvane::engine {

std::size_t TGStreamReader::Read(std::span<std::byte> buffer) { return stream_.Read(buffer); }

template <typename T>
T TGStreamReader::readValue()
{
    std::array<std::byte, sizeof(T)> bytes{};
    ReadBuffer(bytes);
    return readLittleEndian<T>(bytes.data());
}

void TGStreamReader::ReadBuffer(std::span<std::byte> buffer)
{
    const std::size_t count = Read(buffer);
    // A partial read keeps what arrived: an int32 with two bytes left takes them as its low bytes,
    // the high two are zero and Ok() turns false.
    if (count < buffer.size()) {
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(count), buffer.end(), std::byte{0});
        ok_ = false;
    }
}

std::string TGStreamReader::readCharacters(std::int64_t length)
{
    if (length <= 0)
        return {};
    // A damaged length cannot make us allocate more than the stream holds.
    const std::int64_t available = std::min(length, stream_.Remaining());
    std::string text(static_cast<std::size_t>(available), '\0');
    const std::size_t count = Read(std::as_writable_bytes(std::span(text)));
    text.resize(count);
    // Compared with the requested length, not the capped one: a length of 100 with 40 bytes left
    // returns those 40 characters and clears ok_.
    if (static_cast<std::int64_t>(count) < length)
        ok_ = false;
    return text;
}

std::uint8_t TGStreamReader::ReadByte() { return readValue<std::uint8_t>(); }
std::int8_t TGStreamReader::ReadShortInt() { return readValue<std::int8_t>(); }
std::uint16_t TGStreamReader::ReadWord() { return readValue<std::uint16_t>(); }
std::int16_t TGStreamReader::ReadSmallInt() { return readValue<std::int16_t>(); }
std::int32_t TGStreamReader::ReadInteger() { return readValue<std::int32_t>(); }
double TGStreamReader::ReadDouble() { return readValue<double>(); }

std::string TGStreamReader::ReadString() { return readCharacters(ReadWord()); }
// A negative length reads as an empty string, consumes no characters and leaves Ok() as it was.
std::string TGStreamReader::ReadLongString() { return readCharacters(ReadInteger()); }
std::string TGStreamReader::ReadShortString() { return readCharacters(ReadByte()); }

TPoint TGStreamReader::ReadPoint()
{
    const std::int32_t x = ReadInteger();
    return {x, ReadInteger()};
}

TRect TGStreamReader::ReadRect()
{
    TRect rect;
    rect.Left = ReadInteger();
    rect.Top = ReadInteger();
    rect.Right = ReadInteger();
    rect.Bottom = ReadInteger();
    return rect;
}

TGMER TGStreamReader::ReadMER()
{
    // On disk the order is Left, Bottom, Width, Height, unlike ReadRect's Left, Top, Right,
    // Bottom.
    TGMER mer;
    mer.Left = ReadInteger();
    mer.Bottom = ReadInteger();
    mer.Width = ReadInteger();
    mer.Height = ReadInteger();
    return mer;
}

TGPointLL TGStreamReader::ReadPointLL(bool hasHeight, bool coarse)
{
    const auto readCoordinate = [&]() -> std::int32_t {
        // A coarse value beyond +-23,860 minutes does not fit 32 bits once scaled: it wraps as a
        // stored int32 coordinate does (as the point store's coarse records do).
        return coarse ? static_cast<std::int32_t>(std::int64_t{ReadSmallInt()} * GUPerArcMinute) : ReadInteger();
    };
    const std::int32_t longitude = readCoordinate();
    const std::int32_t latitude = readCoordinate();
    // Values are read in field order and the height only with hasHeight, so the flags must match
    // those WritePointLL used for the record, or every later value shifts.
    const std::int32_t height = hasHeight ? readCoordinate() : 0;
    return MakePointLLH(longitude, latitude, height);
}

std::size_t TGStreamWriter::Write(std::span<const std::byte> data) { return stream_.Write(data); }

template <typename T>
void TGStreamWriter::writeValue(T value)
{
    std::array<std::byte, sizeof(T)> bytes{};
    writeLittleEndian(bytes.data(), value);
    WriteBuffer(bytes);
}

void TGStreamWriter::WriteBuffer(std::span<const std::byte> data) { Write(data); }

void TGStreamWriter::WriteByte(std::uint8_t value) { writeValue(value); }
void TGStreamWriter::WriteShortInt(std::int8_t value) { writeValue(value); }
void TGStreamWriter::WriteWord(std::uint16_t value) { writeValue(value); }
void TGStreamWriter::WriteSmallInt(std::int16_t value) { writeValue(value); }
void TGStreamWriter::WriteInteger(std::int32_t value) { writeValue(value); }
void TGStreamWriter::WriteDouble(double value) { writeValue(value); }

void TGStreamWriter::WriteString(std::string_view text)
{
    // The check runs before the length is written, so an over-long text throws with nothing
    // written to the stream.
    if (text.size() > std::numeric_limits<std::uint16_t>::max())
        throw EGException("TGStreamWriter.WriteString: Text longer than 65535 characters");
    WriteWord(static_cast<std::uint16_t>(text.size()));
    WriteBuffer(std::as_bytes(std::span(text)));
}

void TGStreamWriter::WritePoint(const TPoint& point)
{
    WriteInteger(point.X);
    WriteInteger(point.Y);
}

void TGStreamWriter::WritePointLL(const TGPointLL& point, bool hasHeight, bool coarse)
{
    const auto writeCoordinate = [&](std::int32_t value) {
        // Integer division truncates toward zero: 135,000 globe units (1.5 minutes) is stored as 1
        // and reads back as 90,000; -135,000 is stored as -1.
        if (coarse)
            WriteSmallInt(static_cast<std::int16_t>(value / GUPerArcMinute));  // at most 23,860: fits
        else
            WriteInteger(value);
    };
    writeCoordinate(point.Longitude);
    writeCoordinate(point.Latitude);
    if (hasHeight)
        writeCoordinate(point.Height);
}

}  // namespace orvane::engine
