#pragma once

// Typed reading and writing of the engine's binary forms over a stream: every value packed and
// little-endian. Strings are the system's 8-bit text (UTF-8 inside the program).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/base/root.h"
#include "engine/core/base/stream.h"
#include "engine/core/geometry/mer.h"
#include "engine/core/geometry/point_ll.h"
#include "engine/core/geometry/screen_point.h"

namespace orvane::engine {

// Reads never raise on a short stream: bytes that are not there read as zero, and Ok() turns
// false. Lengths read from the stream never allocate more than the stream still holds.
class TGStreamReader : public TGRoot {
public:
    explicit TGStreamReader(TGStream& stream) : stream_(stream) {}

    std::string_view ClassName() const override { return "TGStreamReader"; }

    // Reads up to buffer.size() bytes; returns how many were there.
    virtual std::size_t Read(std::span<std::byte> buffer);

    std::uint8_t ReadByte();
    std::int8_t ReadShortInt();
    std::uint16_t ReadWord();
    std::int16_t ReadSmallInt();
    std::int32_t ReadInteger();
    double ReadDouble();
    // Length as 2 bytes unsigned, then the characters.
    std::string ReadString();
    // Length as 4 bytes signed (a negative length reads as empty), then the characters.
    std::string ReadLongString();
    // Length as 1 byte, then the characters.
    std::string ReadShortString();
    TPoint ReadPoint();
    // Four int32 in field order: a screen rectangle or a globe rectangle.
    TRect ReadRect();
    TGMER ReadMER();
    // Longitude, latitude and, with `hasHeight`, height, each an int32 or, when `coarse`, an int16
    // of arc minutes. The longitude is wrapped; a height that is not stored reads as 0.
    TGPointLL ReadPointLL(bool hasHeight, bool coarse);
    // Fills the buffer; bytes past the end of the stream are zero.
    void ReadBuffer(std::span<std::byte> buffer);

    // False once any read came up short.
    bool Ok() const { return ok_; }
    TGStream& Stream() const { return stream_; }

private:
    template <typename T>
    T readValue();
    std::string readCharacters(std::int64_t length);

    TGStream& stream_;
    bool ok_ = true;
};

class TGStreamWriter : public TGRoot {
public:
    explicit TGStreamWriter(TGStream& stream) : stream_(stream) {}

    std::string_view ClassName() const override { return "TGStreamWriter"; }

    virtual std::size_t Write(std::span<const std::byte> data);

    void WriteByte(std::uint8_t value);
    void WriteShortInt(std::int8_t value);
    void WriteWord(std::uint16_t value);
    void WriteSmallInt(std::int16_t value);
    void WriteInteger(std::int32_t value);
    void WriteDouble(double value);
    // Throws EGException for a text of more than 65,535 bytes, which its 16-bit length cannot hold.
    void WriteString(std::string_view text);
    void WritePoint(const TPoint& point);
    // Coarse values are the globe units divided by 90,000, truncated toward zero.
    void WritePointLL(const TGPointLL& point, bool hasHeight, bool coarse);
    void WriteBuffer(std::span<const std::byte> data);

    TGStream& Stream() const { return stream_; }

private:
    template <typename T>
    void writeValue(T value);

    TGStream& stream_;
};

}  // namespace orvane::engine
