#pragma once

#include <string>
#include <string_view>

namespace orvane::places {

// The phonetic key of a word, so that names that sound alike are found together. The gazetteer's
// phonetic index stores keys made by this function and compares them byte for byte, so its rules
// must not change. Only the ASCII letters of `text` count.
//
// `maxLength` is what callers pass (6 for searches, 20 for surnames), but it never shortens the
// key: a key made with 6 must equal the stored one made with 20.
std::string MetaphoneKey(std::string_view text, int maxLength);

}  // namespace orvane::places
