#include "places/coordinate_text.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane::places {
namespace {

constexpr std::string_view kDegreeSign = "\xC2\xB0";
constexpr std::string_view kAcuteAccent = "\xC2\xB4";
// The signs people and word processors put in place of the degree sign, the apostrophe and the
// double quote: the masculine ordinal and the ring above; the prime, the acute accent and the
// right single quotation mark; the double prime and the right double quotation mark.
constexpr std::string_view kMasculineOrdinal = "\xC2\xBA";
constexpr std::string_view kRingAbove = "\xCB\x9A";
constexpr std::string_view kPrime = "\xE2\x80\xB2";
constexpr std::string_view kRightSingleQuote = "\xE2\x80\x99";
constexpr std::string_view kDoublePrime = "\xE2\x80\xB3";
constexpr std::string_view kRightDoubleQuote = "\xE2\x80\x9D";

// ---- Writing ---------------------------------------------------------------------------------

// A whole number held in a double, which may be far beyond the range of any integer type.
std::string wholeNumberText(double value)
{
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 0);
    return std::string(buffer.data(), result.ptr);
}

// `magnitude` with `decimals` decimals, rounded to at most `significant` significant digits first
// and padded with zeros, so 1234.56789012 reads "1234.5678900" with ten significant digits.
std::string fixedText(double magnitude, int decimals, int significant, char decimalSeparator)
{
    std::array<char, 400> buffer{};
    char* const end = buffer.data() + buffer.size();
    std::string text;
    if (magnitude != 0) {
        const auto scientific = std::to_chars(buffer.data(), end, magnitude, std::chars_format::scientific, significant - 1);
        const std::string_view digitsAndExponent(buffer.data(), scientific.ptr);
        const auto e = digitsAndExponent.find('e');
        int exponent = 0;
        std::from_chars(digitsAndExponent.data() + e + 1 + (digitsAndExponent[e + 1] == '+'), digitsAndExponent.end(),
                        exponent);
        if (exponent + 1 + decimals > significant) {
            // The significant digits run out before the decimals do: place them by hand.
            std::string digits;
            for (const char c : digitsAndExponent.substr(0, e)) {
                if (c != '.')
                    digits += c;
            }
            const auto integerDigits = static_cast<std::size_t>(std::max(exponent + 1, 0));
            if (integerDigits == 0)
                digits.insert(0, 1, '0');
            else if (digits.size() < integerDigits)
                digits.append(integerDigits - digits.size(), '0');
            const std::size_t split = std::max<std::size_t>(integerDigits, 1);
            std::string fraction = digits.substr(split);
            fraction.resize(static_cast<std::size_t>(decimals), '0');
            return digits.substr(0, split) + decimalSeparator + fraction;
        }
    }
    const auto fixed = std::to_chars(buffer.data(), end, magnitude, std::chars_format::fixed, decimals);
    text.assign(buffer.data(), fixed.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text[point] = decimalSeparator;
    return text;
}

std::string degreesMinutesSecondsText(double magnitude, char decimalSeparator)
{
    // Minutes and seconds both come from the one product v x 60: taking the minutes from the
    // fraction of v instead loses a minute whenever v x 60 rounds to a whole number (179.95
    // would read 179° 56' 0.00").
    double degrees = std::trunc(magnitude);
    const double totalMinutes = magnitude * 60;
    // Above a sixtieth of the largest double the minutes overflow; such a number has no
    // fraction of a degree left to show.
    if (!std::isfinite(totalMinutes))
        return wholeNumberText(degrees) + std::string(kDegreeSign) + " 0' 0" + decimalSeparator + "00\"";
    const double wholeMinutes = std::trunc(totalMinutes);
    auto minutes = static_cast<int>(std::clamp(wholeMinutes - degrees * 60, 0.0, 60.0));
    auto hundredthsOfSeconds = static_cast<int>(std::nearbyint((totalMinutes - wholeMinutes) * 6000));
    if (hundredthsOfSeconds >= 6000) {
        hundredthsOfSeconds -= 6000;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        degrees += 1;
    }
    const std::string hundredths = std::to_string(hundredthsOfSeconds % 100);
    return wholeNumberText(degrees) + std::string(kDegreeSign) + " " + std::to_string(minutes) + "' " +
           std::to_string(hundredthsOfSeconds / 100) + decimalSeparator + (hundredths.size() < 2 ? "0" : "") +
           hundredths + "\"";
}

// ---- Reading ---------------------------------------------------------------------------------

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The spaces word processors put between a number and its sign where a line must not break
// there: the no-break space, the figure, thin and narrow no-break spaces. They read as blanks.
bool isNoBreakSpace(char32_t c)
{
    return c == U'\u00A0' || c == U'\u2007' || c == U'\u2009' || c == U'\u202F';
}

bool isBlankOrControl(char32_t c)
{
    return c <= 0x20 || isNoBreakSpace(c);
}

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// A degree, minute or second sign, of any of the forms the marker lists hold.
bool isMarkSign(char32_t c)
{
    return c == U'\u00B0' || c == U'\u00BA' || c == U'\u02DA' || c == U'\'' || c == U'\u00B4' || c == U'\u2032' ||
           c == U'\u2019' || c == U'"' || c == U'\u2033' || c == U'\u201D';
}

enum class CharacterKind { Number, MarkSign, Other };

// Splits at blanks and between characters of different kinds, numbers, signs and the rest:
// "45°30'" gives 45, °, 30, '; "51°30'N" gives 51, °, 30, ', N, as people write the
// hemisphere letter right after the sign.
std::vector<std::string> tokensOf(std::u32string_view characters, char decimalSeparator)
{
    const auto kindOf = [decimalSeparator](char32_t c) {
        if (isDigit(c) || c == static_cast<unsigned char>(decimalSeparator))
            return CharacterKind::Number;
        return isMarkSign(c) ? CharacterKind::MarkSign : CharacterKind::Other;
    };
    std::vector<std::string> tokens;
    std::string token;
    CharacterKind tokenKind = CharacterKind::Other;
    for (const char32_t c : characters) {
        if (c == U' ' || isNoBreakSpace(c)) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
            continue;
        }
        if (!token.empty() && kindOf(c) != tokenKind) {
            tokens.push_back(std::move(token));
            token.clear();
        }
        tokenKind = kindOf(c);
        text::appendUtf8(token, c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

template <std::size_t N>
bool isOneOf(std::string_view token, const std::array<std::string_view, N>& list)
{
    for (const std::string_view entry : list) {
        if (token == entry)
            return true;
    }
    return false;
}

constexpr std::array<std::string_view, 3> kNorthWords{"N", "NO", "NORTH"};
constexpr std::array<std::string_view, 3> kSouthWords{"S", "SO", "SOUTH"};
constexpr std::array<std::string_view, 3> kEastWords{"E", "EA", "EAST"};
constexpr std::array<std::string_view, 3> kWestWords{"W", "WE", "WEST"};
constexpr std::array<std::string_view, 9> kDegreeMarkers{kDegreeSign, kMasculineOrdinal, kRingAbove, "O",     "D",
                                                         "DEG",       "DEGS",            "DEGREE",   "DEGREES"};
constexpr std::array<std::string_view, 9> kMinuteMarkers{"'",  kAcuteAccent, kPrime,   kRightSingleQuote, "M",
                                                         "MIN", "MINS",      "MINUTE", "MINUTES"};
constexpr std::array<std::string_view, 12> kSecondMarkers{"\"",
                                                          "''",
                                                          "\xC2\xB4\xC2\xB4",
                                                          kDoublePrime,
                                                          kRightDoubleQuote,
                                                          "\xE2\x80\xB2\xE2\x80\xB2",
                                                          "\xE2\x80\x99\xE2\x80\x99",
                                                          "S",
                                                          "SEC",
                                                          "SECS",
                                                          "SECOND",
                                                          "SECONDS"};

// A decimal number of digits and at most one separator; anything else, or an overflow, is none.
std::optional<double> numberOf(std::string_view token, char decimalSeparator)
{
    std::string plain(token);
    bool seenSeparator = false;
    bool seenDigit = false;
    for (char& c : plain) {
        if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            c = '.';
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The state of one reading: up to three numbers and which of them are degrees, minutes, seconds.
class CoordinateReader {
public:
    CoordinateReader(bool isLatitude, char decimalSeparator)
        : isLatitude_(isLatitude), decimalSeparator_(decimalSeparator)
    {
    }

    // False when the token makes the whole text unreadable.
    bool read(std::string_view token)
    {
        if (token == "S" && isLatitude_) {
            // "S" after a degree or minute marker marks the seconds ("10D 36S"), unless that
            // marker stands right before it: "33°52'S" is south.
            if ((degreesIndex_ != 0 || minutesIndex_ != 0) && secondsIndex_ == 0 && hasNumbers() &&
                degreesIndex_ != count_ && minutesIndex_ != count_)
                secondsIndex_ = count_;
            else
                negative_ = true;
        } else if (token == "+") {
            negative_ = false;
        } else if (token == "-") {
            negative_ = true;
        } else if (isLatitude_ && isOneOf(token, kNorthWords)) {
            negative_ = false;
        } else if (isLatitude_ && isOneOf(token, kSouthWords)) {
            negative_ = true;
        } else if (!isLatitude_ && isOneOf(token, kEastWords)) {
            negative_ = false;
        } else if (!isLatitude_ && isOneOf(token, kWestWords)) {
            negative_ = true;
        } else if (hasNumbers() && isOneOf(token, kDegreeMarkers)) {
            degreesIndex_ = count_;
        } else if (hasNumbers() && isOneOf(token, kMinuteMarkers)) {
            minutesIndex_ = count_;
        } else if (hasNumbers() && isOneOf(token, kSecondMarkers)) {
            secondsIndex_ = count_;
        } else {
            return readNumber(token);
        }
        return true;
    }

    std::optional<double> result() const
    {
        if (count_ == 0)
            return std::nullopt;
        int degrees = degreesIndex_;
        int minutes = minutesIndex_;
        int seconds = secondsIndex_;
        if (degrees == 0 && minutes == 0 && seconds == 0)
            degrees = 1;
        if (minutes == 0 && seconds == 0)
            minutes = degrees + 1;
        if (seconds == 0)
            seconds = minutes + 1;
        const double value = numberAt(degrees) + numberAt(minutes) / 60 + numberAt(seconds) / 3600;
        return negative_ ? -value : value;
    }

private:
    bool hasNumbers() const { return count_ >= 1 && count_ <= 3; }

    bool readNumber(std::string_view token)
    {
        const auto number = numberOf(token, decimalSeparator_);
        if (!number || count_ == 3)
            return false;
        numbers_[static_cast<std::size_t>(count_++)] = *number;
        return true;
    }

    // An index that is unset or names a slot without a number adds nothing.
    double numberAt(int index) const { return index >= 1 && index <= count_ ? numbers_[static_cast<std::size_t>(index - 1)] : 0; }

    bool isLatitude_;
    char decimalSeparator_;
    bool negative_ = false;
    std::array<double, 3> numbers_{};
    int count_ = 0;
    int degreesIndex_ = 0;
    int minutesIndex_ = 0;
    int secondsIndex_ = 0;
};

// A number written plainly, as nearly every table writes a coordinate: an optional sign, then
// digits with at most one separator among them. Read as the full reading reads it, without
// taking the text apart into words (an import of a million rows reads two million such
// texts). Nothing for any other text, which the full reading takes.
std::optional<double> plainNumberOf(std::string_view text, char decimalSeparator)
{
    constexpr std::size_t kLongest = 32;
    if (decimalSeparator == '-' || decimalSeparator == '+')
        return std::nullopt;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > kLongest)
        return std::nullopt;
    std::array<char, kLongest> plain{};
    bool seenSeparator = false;
    bool seenDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            c = '.';
        } else {
            return std::nullopt;
        }
        plain[i] = c;
    }
    if (!seenDigit)
        return std::nullopt;
    double value = 0;
    const char* const end = plain.data() + text.size();
    const auto result = std::from_chars(plain.data(), end, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// A number in exponent form, as spreadsheets write the largest and smallest numbers
// ("1.23456789012346E17", "-5E-5"), is a number, never a compass letter between two numbers: the
// text as from_chars reads it, its separator a '.'; nothing for a text of any other form.
std::optional<std::string> exponentFormOf(std::string_view text, char decimalSeparator)
{
    std::string plain;
    std::size_t at = 0;
    const auto copySign = [&] {
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            plain += text[at++];
    };
    const auto copyDigits = [&] {
        const std::size_t from = at;
        while (at < text.size() && isDigit(static_cast<unsigned char>(text[at])))
            plain += text[at++];
        return at - from;
    };
    copySign();
    std::size_t mantissaDigits = copyDigits();
    if (at < text.size() && text[at] == decimalSeparator) {
        plain += '.';
        ++at;
        mantissaDigits += copyDigits();
    }
    if (mantissaDigits == 0 || at == text.size() || (text[at] != 'E' && text[at] != 'e'))
        return std::nullopt;
    plain += text[at++];
    copySign();
    if (copyDigits() == 0 || at != text.size())
        return std::nullopt;
    // from_chars takes no '+' before the number.
    if (plain.front() == '+')
        plain.erase(0, 1);
    return plain;
}

// The value of a number in exponent form; nothing when it is too large for a double.
std::optional<double> exponentNumberOf(const std::string& plain)
{
    double value = 0;
    const char* const end = plain.data() + plain.size();
    const auto result = std::from_chars(plain.data(), end, value, std::chars_format::scientific);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// `text` (a view of bytes or of characters) without blanks and control characters at its ends.
template <typename TextView>
TextView trimmed(TextView text)
{
    while (!text.empty() && isBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> withinRange(std::optional<double> value, double limit)
{
    if (value && std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

}  // namespace

std::string LatLongToStr(bool isLatitude, CoordinateStringFormat stringFormat,
                         CoordinateDirectionFormat directionFormat, double value, char decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    std::string text = stringFormat == CoordinateStringFormat::DegreesMinutesSeconds
                           ? degreesMinutesSecondsText(magnitude, decimalSeparator)
                           : fixedText(magnitude, 7, 10, decimalSeparator);
    if (directionFormat == CoordinateDirectionFormat::Sign) {
        if (negative)
            text.insert(0, 1, '-');
    } else if (isLatitude) {
        text += negative ? " S" : " N";
    } else {
        text += negative ? " W" : " E";
    }
    return text;
}

std::string LatitudeToStr(CoordinateStringFormat stringFormat, CoordinateDirectionFormat directionFormat,
                          double value, char decimalSeparator)
{
    return LatLongToStr(true, stringFormat, directionFormat, value, decimalSeparator);
}

std::string LongitudeToStr(CoordinateStringFormat stringFormat, CoordinateDirectionFormat directionFormat,
                           double value, char decimalSeparator)
{
    return LatLongToStr(false, stringFormat, directionFormat, value, decimalSeparator);
}

std::optional<double> StrToLatLong(std::string_view text, bool isLatitude, char decimalSeparator)
{
    if (const std::optional<double> plain = plainNumberOf(text, decimalSeparator))
        return plain;
    const std::u32string characters = text::decodeUtf8(text);
    const std::u32string_view content = trimmed(std::u32string_view(characters));
    if (content.empty())
        return 0.0;
    if (const std::optional<std::string> exponentForm = exponentFormOf(trimmed(text), decimalSeparator))
        return exponentNumberOf(*exponentForm);
    CoordinateReader reader(isLatitude, decimalSeparator);
    for (const std::string& token : tokensOf(content, decimalSeparator)) {
        if (!reader.read(token))
            return std::nullopt;
    }
    return reader.result();
}

std::optional<double> StrToLatitude(std::string_view text, char decimalSeparator)
{
    return withinRange(StrToLatLong(text, true, decimalSeparator), 90);
}

std::optional<double> StrToLongitude(std::string_view text, char decimalSeparator)
{
    return withinRange(StrToLatLong(text, false, decimalSeparator), 180);
}

}  // namespace orvane::places
