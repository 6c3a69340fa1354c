// Bytes from files in every encoding the program reads: decoding must give valid UTF-8 for any
// input, and text decoded from a fixed code page must encode back to the same bytes.
#include "text/code_page.h"
#include "text/icu_charset.h"
#include "text/script_words.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace orvane::text;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Valid UTF-8 decodes without a single replacement it did not already hold.
void requireValidUtf8(const std::string& utf8)
{
    require(encodeUtf8(decodeUtf8(utf8)) == utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const CodePage page : {CodePage::Windows1252, CodePage::Cp437, CodePage::Cp850, CodePage::MacRoman}) {
        const std::string utf8 = codePageToUtf8(bytes, page);
        requireValidUtf8(utf8);
        require(utf8ToCodePage(utf8, page) == bytes);
        requireValidUtf8(codePageToUtf8(utf8ToCodePage(bytes, page, Unmappable::CharacterReference), page));
    }
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const std::string utf8 = utf16BytesToUtf8(bytes, order);
        requireValidUtf8(utf8);
        require(utf16BytesToUtf8(utf8ToUtf16Bytes(utf8, order), order) == utf8);
        (void)utf8ToUtf16Bytes(bytes, order);
    }
    requireValidUtf8(encodeUtf8(decodeUtf8(bytes)));
    // How much of the bytes is UTF-8, and how many of their words read, for any bytes.
    require((Utf8ShapeOf(bytes).invalid == 0) == IsValidUtf8(bytes));
    const TWordsReading words = ReadWordsOfOneScript(bytes);
    require(words.unreadable <= words.words);
    // The sets ICU converts, single-byte and multi-byte: valid UTF-8, whatever the bytes; and the
    // detector's guesses, each a set that can be opened.
    static std::optional<TCharsetConverter> converters[] = {TCharsetConverter::Open("windows-1251"),
                                                            TCharsetConverter::Open("ISO-8859-8"),
                                                            TCharsetConverter::Open("Shift_JIS"),
                                                            TCharsetConverter::Open("GB18030")};
    for (auto& converter : converters) {
        require(converter.has_value());
        requireValidUtf8(converter->ToUtf8(bytes));
    }
    for (const TCharsetGuess& guess : GuessCharsets(bytes))
        require(guess.name == "UTF-8" || TCharsetConverter::Open(guess.name).has_value());
    return 0;
}
