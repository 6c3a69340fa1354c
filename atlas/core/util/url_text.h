#pragma once

// Percent-encoding of texts in the program's own links and in addresses it opens.

#include <string>
#include <string_view>

namespace orvane::atlas {

// Copies ASCII letters and digits; a blank becomes "+" when `spaceAsPlus`, else "%20"; every
// other byte (".", "-", "_" and "~" and each byte of a multi-byte UTF-8 character included)
// becomes "%" and two upper-case hexadecimal digits. "a b.c" gives "a%20b%2Ec".
std::string URLEncode(std::string_view text, bool spaceAsPlus);

// Undoes URLEncode and the "+" form of blanks: "%" takes the next two characters as a
// hexadecimal byte (read as HexToInt64 reads them, so "%4h" is the byte 4), "+" becomes a
// blank, everything else is copied. Never fails: two characters that do not read as a number
// give the byte 0 ("%zz" is "\0"), and a "%" with fewer than two characters after it appends the
// byte 0 and ends the text. The result may therefore hold zero bytes.
std::string URLDecode(std::string_view text);

}  // namespace orvane::atlas
