#pragma once

// Character sets beyond the fixed tables of code_page.h, converted by ICU: the Windows and DOS
// code pages of other scripts (windows-1250 to 1258, 874, cp866 ...), the ISO 8859 parts, KOI8
// and the East Asian multi-byte sets; and ICU's guess of the set some bytes are in.
//
// Only sets that read every ASCII byte as that ASCII character are offered: the callers split
// lines and fields at ASCII bytes (blanks, "@", line ends) before they convert, which a set that
// shifts states (ISO-2022) or reuses ASCII bytes (EBCDIC, UTF-16) would break.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

namespace orvane::text {

class TCharsetConverter {
public:
    // The converter of a set ICU knows by this name or alias ("windows-1251", "cp1250",
    // "ISO-8859-2", "KOI8-R", "Shift_JIS"); nothing for a name ICU does not know and for a set
    // that does not keep ASCII.
    static std::optional<TCharsetConverter> Open(std::string_view name);

    // ICU's own name of the set ("windows-1251", "ibm-866_P100-1995").
    const std::string& Name() const { return name_; }
    // Whether every character of the set is one byte.
    bool SingleByte() const;

    // The bytes in UTF-8. Each byte or sequence the set does not map becomes U+FFFD and is
    // counted in Unreadable(). Each call converts a whole text: a multi-byte character cut at
    // its end is unreadable.
    std::string ToUtf8(std::string_view bytes);
    // The unreadable characters of every conversion so far.
    std::size_t Unreadable() const { return *unreadable_; }

private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };

    TCharsetConverter(std::unique_ptr<UConverter, Closer> converter, std::string name);

    std::unique_ptr<UConverter, Closer> converter_;
    std::string name_;
    // Where the converter's callback counts; kept apart so that a moved converter counts on.
    std::unique_ptr<std::size_t> unreadable_ = std::make_unique<std::size_t>(0);
};

// The ICU name of a Windows or DOS code page number (1251 gives "windows-1251", 866 "ibm-866"),
// when ICU converts it and it keeps ASCII; nothing otherwise.
std::optional<std::string> CodePageCharsetName(int codePage);

// ICU's guesses of the set some bytes are in, the likeliest first, each with its confidence
// (0..100). Only sets that keep ASCII are listed; UTF-8 is listed only for bytes that are
// valid UTF-8.
struct TCharsetGuess {
    std::string name;
    int confidence = 0;
};
std::vector<TCharsetGuess> GuessCharsets(std::string_view bytes);

}  // namespace orvane::text
