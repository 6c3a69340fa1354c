#pragma once

#include <string>
#include <string_view>

namespace orvane::text {

enum class ByteOrder { LittleEndian, BigEndian };

// An unpaired surrogate becomes U+FFFD and the text goes on, so damaged text still reads.
std::string utf16ToUtf8(std::u16string_view units);

// Raw UTF-16 bytes as a file holds them; an odd byte left at the end becomes U+FFFD.
// A byte-order mark is read as the character U+FEFF: spotting it is the caller's business.
std::string utf16BytesToUtf8(std::string_view bytes, ByteOrder order);

// Malformed UTF-8 in the input becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf8ToUtf16Bytes(std::string_view utf8, ByteOrder order);

}  // namespace orvane::text
