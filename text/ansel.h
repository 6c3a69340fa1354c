#pragma once

// ANSEL (the extended Latin character set of library catalogues, used by many genealogy files)
// to UTF-8. ANSEL writes a combining mark before the letter it belongs to, Unicode after it, so
// the marks are moved behind their base letter and the result is composed to NFC: "e" with a
// preceding acute mark becomes the single character U+00E9.

#include <string>
#include <string_view>

namespace orvane::text {

// Converts ANSEL bytes to NFC UTF-8. Bytes that ANSEL leaves undefined become U+FFFD; marks with
// no letter after them (at the end of the text) are written on a space.
std::string anselToUtf8(std::string_view ansel);

}  // namespace orvane::text
