#pragma once

#include <string>
#include <string_view>

namespace orvane::text {

// The single-byte character sets that files reach the program in. Bytes below 0x80 are ASCII in
// all of them; the upper half comes from a fixed table, never from the process locale.
enum class CodePage {
    Windows1252,  // "ANSI" text and the application's XML files
    Cp437,        // the original IBM PC set, still met in old DOS genealogy files
    Cp850,        // the DOS Latin-1 set
    MacRoman,
};

// What a writer does with a character that the code page cannot hold.
enum class Unmappable {
    QuestionMark,        // write "?", as a plain text writer would
    CharacterReference,  // write "&#N;" with the decimal code point, so that XML keeps the character
};

std::string codePageToUtf8(std::string_view bytes, CodePage page);

// Malformed UTF-8 in the input counts as U+FFFD, which no code page holds.
std::string utf8ToCodePage(std::string_view utf8, CodePage page, Unmappable unmappable = Unmappable::QuestionMark);

// Windows-1252 is the one most callers need. Its five unassigned bytes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 controls of the same value, so every byte survives a round trip.
inline std::string windows1252ToUtf8(std::string_view bytes)
{
    return codePageToUtf8(bytes, CodePage::Windows1252);
}

inline std::string utf8ToWindows1252(std::string_view utf8, Unmappable unmappable = Unmappable::QuestionMark)
{
    return utf8ToCodePage(utf8, CodePage::Windows1252, unmappable);
}

}  // namespace orvane::text
