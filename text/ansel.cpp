#include "text/ansel.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <utf8proc.h>

#include "text/utf8.h"

namespace orvane::text {

namespace {

// The code points of the bytes 0xA0..0xFF; 0 marks a byte that ANSEL leaves undefined. The
// bytes from 0xE0 on are the combining marks; 0xBE, 0xBF, 0xCD..0xCF and 0xFC, 0xFD are the
// additions genealogy files use beyond the library standard.
constexpr std::array<char32_t, 96> kUpperHalf = {
    // 0xA0
    0, 0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    // 0xB0
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0, 0x25A1, 0x25A0,
    // 0xC0
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    0x20AC, 0, 0, 0, 0, 0x0065, 0x006F, 0x00DF,
    // 0xD0
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    // 0xE0: combining marks, written before their letter
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    // 0xF0
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0x0337, 0x0313, 0,
};

constexpr bool IsCombiningByte(unsigned char byte) { return byte >= 0xE0 && byte <= 0xFE; }

char32_t CodePointOf(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (byte == 0x8D)
        return 0x200D;  // zero width joiner
    if (byte == 0x8E)
        return 0x200C;  // zero width non-joiner
    if (byte < 0xA0)
        return kReplacementCharacter;
    const char32_t mapped = kUpperHalf[byte - 0xA0];
    return mapped == 0 ? kReplacementCharacter : mapped;
}

std::string ComposeToNfc(const std::string& decomposed)
{
    utf8proc_uint8_t* composed = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(decomposed.data()),
                                     static_cast<utf8proc_ssize_t>(decomposed.size()), &composed,
                                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
    if (length < 0)
        return decomposed;  // cannot happen for the valid UTF-8 built here; keep the text as it is
    return std::string(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
}

}  // namespace

std::string anselToUtf8(std::string_view ansel)
{
    std::string out;
    out.reserve(ansel.size() + ansel.size() / 2);
    std::vector<char32_t> pendingMarks;
    bool hasMarks = false;
    for (const char c : ansel) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsCombiningByte(byte)) {
            pendingMarks.push_back(CodePointOf(byte));
            hasMarks = true;
            continue;
        }
        appendUtf8(out, CodePointOf(byte));
        for (const char32_t mark : pendingMarks)
            appendUtf8(out, mark);
        pendingMarks.clear();
    }
    // Marks that no letter follows belong to none of the letters before them: a space carries
    // them, which is how Unicode shows a mark on its own, and keeps them from composing.
    if (!pendingMarks.empty())
        out += ' ';
    for (const char32_t mark : pendingMarks)
        appendUtf8(out, mark);
    // Text without marks is already composed; only marks can form new composed characters.
    return hasMarks ? ComposeToNfc(out) : out;
}

}  // namespace orvane::text
