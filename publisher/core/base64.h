#pragma once

// Base64 (the standard alphabet with padding) for the pictures the page file carries as text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::publisher {

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);

// The bytes the text spells; blanks and line breaks between characters are ignored. Nothing when
// the text is not base64 or would decode to more than `maxBytes`.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text, std::size_t maxBytes);

}  // namespace orvane::publisher
