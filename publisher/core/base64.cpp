#include "publisher/core/base64.h"

#include <sodium/utils.h>

namespace orvane::publisher {

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    const std::size_t length = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(length, '\0');
    sodium_bin2base64(text.data(), length, bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(length - 1);  // the encoder's terminating zero
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text, std::size_t maxBytes)
{
    // Four characters give at most three bytes; a text that could not fit is refused before any
    // allocation of its size.
    const std::size_t bound = text.size() / 4 * 3 + 3;
    const std::size_t room = std::min(bound, maxBytes);
    // The decoder takes no null buffer, which an empty vector may give: one byte more is held
    // than it may fill.
    std::vector<std::uint8_t> bytes(room + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), room, text.data(), text.size(), " \t\r\n", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

}  // namespace orvane::publisher
