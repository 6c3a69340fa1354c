#pragma once

// Little-endian reading and writing of packed binary records. Files never get a struct laid
// over their bytes: every field is read and written through these helpers at its own offset.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace orvane::engine {

template <typename T>
concept PackedValue = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// Reads a value at an offset the caller has already checked to lie inside the bytes.
template <PackedValue T>
T readLittleEndian(const std::byte* bytes)
{
    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    static_assert(sizeof(T) == sizeof(Bits), "only 1, 2, 4 and 8 byte values are packed");
    Bits bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<Bits>(static_cast<Bits>(std::to_integer<std::uint8_t>(bytes[i])) << (8 * i));
    return std::bit_cast<T>(bits);
}

template <PackedValue T>
void writeLittleEndian(std::byte* bytes, T value)
{
    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    static_assert(sizeof(T) == sizeof(Bits), "only 1, 2, 4 and 8 byte values are packed");
    const auto bits = std::bit_cast<Bits>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<std::byte>((bits >> (8 * i)) & 0xFF);
}

// A bounded cursor over bytes read from outside: every read checks what is left, so a short or
// damaged record can only end in `ok() == false`, never in a read past the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    template <PackedValue T>
    T read()
    {
        if (!take(sizeof(T)))
            return T{};
        return readLittleEndian<T>(bytes_.data() + position_ - sizeof(T));
    }

    // The next `count` bytes, or an empty span (and a failed reader) when fewer are left.
    std::span<const std::byte> readBytes(std::size_t count)
    {
        if (!take(count))
            return {};
        return bytes_.subspan(position_ - count, count);
    }

    bool skip(std::size_t count) { return take(count); }

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    bool ok() const { return ok_; }

private:
    bool take(std::size_t count)
    {
        if (!ok_ || count > remaining()) {
            ok_ = false;
            return false;
        }
        position_ += count;
        return true;
    }

    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// Appends packed little-endian values to a growing byte buffer.
class ByteWriter {
public:
    template <PackedValue T>
    void write(T value)
    {
        std::array<std::byte, sizeof(T)> packed{};
        writeLittleEndian(packed.data(), value);
        writeBytes(packed);
    }

    // Out of line: inlined into long runs of writes, GCC 12 misjudges the vector's growth and
    // warns of overflows that cannot happen.
    void writeBytes(std::span<const std::byte> bytes);

    const std::vector<std::byte>& bytes() const { return bytes_; }
    std::vector<std::byte> take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

}  // namespace orvane::engine
