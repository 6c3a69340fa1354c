/*
 * Escapes text for HTML or XML in one pass. Runs of bytes that need no change are copied whole,
 * and each byte or UTF-8 sequence that ends a run is handled on its own.
 */
#include "atlas/core/export/markup_text.h"

#include "text/utf8.h"

namespace orvane::atlas {

void AppendMarkupEscaped(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain ASCII goes through in runs: nearly every cell is only that.
        std::size_t run = i;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            // A run stops at any non-ASCII byte, any control byte XML cannot hold, or one of the
            // five escaped characters.
            if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == '&' || c == '<' || c == '>'
                || c == '"' || c == '\'')
                break;
            ++run;
        }
        out.append(text.substr(i, run - i));
        i = run;
        if (i >= text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': out.append("&amp;"); ++i; continue;
        case '<': out.append("&lt;"); ++i; continue;
        case '>': out.append("&gt;"); ++i; continue;
        case '"': out.append("&quot;"); ++i; continue;
        // A numeric reference, which both HTML and XML read.
        case '\'': out.append("&#39;"); ++i; continue;
        default: break;
        }
        if (c < 0x80) {  // a control character XML cannot hold
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t codePoint = text::nextCodePoint(text, i);
        // U+FFFE and U+FFFF are not XML characters, so they and any replacement from nextCodePoint
        // become U+FFFD; every other sequence is copied as its original bytes.
        if (codePoint == text::kReplacementCharacter || codePoint == U'\uFFFE' || codePoint == U'\uFFFF')
            text::appendUtf8(out, text::kReplacementCharacter);
        else
            out.append(text.substr(start, i - start));
    }
}

}  // namespace orvane::atlas
