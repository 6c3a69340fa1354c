#pragma once

#include <string>
#include <string_view>

namespace orvane::atlas {

// Appends `text` to HTML or XML content so that it reads back as the same characters: "&", "<",
// ">", '"' and "'" become references; control characters that XML 1.0 cannot carry (all below
// 0x20 but tab, line feed and carriage return) are left out, and byte sequences that are not
// UTF-8 become U+FFFD, so the document is always well formed.
void AppendMarkupEscaped(std::string& out, std::string_view text);

}  // namespace orvane::atlas
