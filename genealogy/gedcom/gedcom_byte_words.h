#pragma once

// Eight bytes of a GEDCOM line tested at once in one 64-bit word, for the scans that run over
// every line of a large file (line breaks, the end of a tag).

#include <bit>
#include <cstdint>

namespace orvane::genealogy::byte_words {

constexpr std::uint64_t EveryByte(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }

// Non-zero when some byte of the word is zero. The lowest flagged byte (bit 7 of it) is a zero
// byte for certain; bytes above a zero byte may be flagged wrongly.
constexpr std::uint64_t HasZeroByte(std::uint64_t word) { return (word - EveryByte(1)) & ~word & EveryByte(0x80); }

// The same for bytes equal to `byte`.
constexpr std::uint64_t HasByte(std::uint64_t word, std::uint8_t byte) { return HasZeroByte(word ^ EveryByte(byte)); }

// The position of the first byte flagged by HasZeroByte or HasByte (little-endian words).
constexpr int FirstFlaggedByte(std::uint64_t flags) { return std::countr_zero(flags) / 8; }

}  // namespace orvane::genealogy::byte_words
