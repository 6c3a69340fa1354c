#include "text/icu_charset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ucsdet.h>

#include <array>
#include <climits>
#include <stdexcept>

#include "text/utf8.h"

namespace orvane::text {

namespace {

// The detector looks at no more than this; a sample larger than it tells nothing more.
constexpr std::size_t kLongestSample = 1 << 20;

// Writes U+FFFD for each byte sequence the set does not map, and counts it. ICU's own
// substitution writes U+001A for an unassigned byte of some single-byte sets, which would read
// as a control character rather than as a character lost.
void CountUnreadable(const void* context, UConverterToUnicodeArgs* args, const char* /*bytes*/, int32_t /*length*/,
                     UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;  // a reset, close or clone: nothing was lost
    ++*static_cast<std::size_t*>(const_cast<void*>(context));
    static constexpr UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

// Whether the set is one of bytes in which ASCII stays ASCII: single-byte and multi-byte sets
// whose bytes below 0x80 are the ASCII characters (not EBCDIC, not a set that shifts states).
bool KeepsAscii(UConverter* converter)
{
    const UConverterType type = ucnv_getType(converter);
    if (type != UCNV_SBCS && type != UCNV_MBCS && type != UCNV_LATIN_1 && type != UCNV_US_ASCII)
        return false;
    std::string ascii = "\t\n\r";
    for (char c = ' '; c < 0x7F; ++c)
        ascii += c;
    std::array<UChar, 128> characters{};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    const int32_t length = ucnv_toUChars(converter, characters.data(), static_cast<int32_t>(characters.size()),
                                         ascii.data(), static_cast<int32_t>(ascii.size()), &status);
    ucnv_resetToUnicode(converter);
    if (U_FAILURE(status) || length != static_cast<int32_t>(ascii.size()))
        return false;
    for (std::size_t i = 0; i < ascii.size(); ++i)
        if (characters[i] != static_cast<UChar>(ascii[i]))
            return false;
    return true;
}

struct DetectorCloser {
    void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

}  // namespace

void TCharsetConverter::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

TCharsetConverter::TCharsetConverter(std::unique_ptr<UConverter, Closer> converter, std::string name)
    : converter_(std::move(converter)), name_(std::move(name))
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter_.get(), CountUnreadable, unreadable_.get(), nullptr, nullptr, &status);
}

std::optional<TCharsetConverter> TCharsetConverter::Open(std::string_view name)
{
    if (name.empty() || name.size() > 64 || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string terminated(name);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Closer> converter(ucnv_open(terminated.c_str(), &status));
    // An alias that several of ICU's tables share ("windows-1251") opens the standard one, with
    // a warning status that is no failure.
    if (U_FAILURE(status) || converter == nullptr || !KeepsAscii(converter.get()))
        return std::nullopt;
    return TCharsetConverter(std::move(converter), terminated);
}

bool TCharsetConverter::SingleByte() const { return ucnv_getMaxCharSize(converter_.get()) == 1; }

std::string TCharsetConverter::ToUtf8(std::string_view bytes)
{
    std::string utf8;
    if (bytes.empty())
        return utf8;
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2))
        throw std::length_error("A text too long to convert");
    // No set of these turns one byte into more than two UTF-16 units.
    std::u16string characters(bytes.size() * 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter_.get());
    const int32_t length =
        ucnv_toUChars(converter_.get(), reinterpret_cast<UChar*>(characters.data()), static_cast<int32_t>(characters.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) || length < 0) {
        *unreadable_ += 1;
        return std::string(1, '?');
    }
    utf8.reserve(static_cast<std::size_t>(length) + bytes.size());
    for (int32_t i = 0; i < length; ++i) {
        char32_t unit = characters[static_cast<std::size_t>(i)];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
            const char32_t low = characters[static_cast<std::size_t>(i) + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8(utf8, unit);
    }
    return utf8;
}

std::optional<std::string> CodePageCharsetName(int codePage)
{
    if (codePage <= 0 || codePage > 65535)
        return std::nullopt;
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        const std::string name = prefix + std::to_string(codePage);
        if (TCharsetConverter::Open(name))
            return name;
    }
    return std::nullopt;
}

std::vector<TCharsetGuess> GuessCharsets(std::string_view bytes)
{
    std::vector<TCharsetGuess> guesses;
    if (bytes.empty())
        return guesses;  // ICU guesses even then
    if (bytes.size() > kLongestSample)
        bytes = bytes.substr(0, kLongestSample);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || detector == nullptr)
        return guesses;
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || matches == nullptr)
        return guesses;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus) || name == nullptr)
            continue;
        const std::string_view guessed(name);
        const bool utf8 = guessed == "UTF-8";
        if ((utf8 && IsValidUtf8(bytes)) || (!utf8 && TCharsetConverter::Open(guessed)))
            guesses.push_back({std::string(guessed), static_cast<int>(confidence)});
    }
    return guesses;
}

}  // namespace orvane::text
