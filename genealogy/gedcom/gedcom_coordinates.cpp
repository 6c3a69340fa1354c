/*
 * Turns the LATI and LONG texts of a GEDCOM place into signed degrees. readDegrees trims blanks,
 * takes a hemisphere letter at either end as the sign, reads a lone comma as the decimal point and
 * parses the rest with std::from_chars; ReadGedcomCoordinates reads both axes against their
 * limits.
 */
#include "genealogy/gedcom/gedcom_coordinates.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orvane::genealogy {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Degrees of one axis: `positive` and `negative` are its hemisphere letters.
std::optional<double> readDegrees(std::string_view text, char positive, char negative, double limit)
{
    text = trimmed(text);
    int sign = 0;  // from a hemisphere letter
    if (!text.empty() && (upper(text.front()) == positive || upper(text.front()) == negative)) {
        sign = upper(text.front()) == positive ? 1 : -1;
        text = trimmed(text.substr(1));
    } else if (!text.empty() && (upper(text.back()) == positive || upper(text.back()) == negative)) {
        sign = upper(text.back()) == positive ? 1 : -1;
        text = trimmed(text.substr(0, text.size() - 1));
    }
    if (sign != 0 && !text.empty() && (text.front() == '-' || text.front() == '+'))
        return std::nullopt;  // a letter and a sign: which one is meant is not known
    std::string number(text);
    // A comma counts only when there is no point: "51,5" becomes 51.5, while "1,234.5" keeps its
    // comma and fails the end check below.
    if (number.find('.') == std::string::npos)
        if (const auto comma = number.find(','); comma != std::string::npos)
            number[comma] = '.';
    std::string_view digits = number;
    // std::from_chars takes a leading '-' but not a '+', so the plus is dropped here.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects trailing text such as "51.5x"; a letter alone ("N") leaves no digits.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    if (sign != 0)
        value *= sign;
    // The limit applies after the sign: "S90.5" gives -90.5 and is refused.
    if (std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<TGedcomCoordinates> ReadGedcomCoordinates(std::string_view latitude, std::string_view longitude)
{
    const auto north = readDegrees(latitude, 'N', 'S', 90);
    const auto east = readDegrees(longitude, 'E', 'W', 180);
    // Either axis failing fails both.
    if (!north || !east || (*north == 0 && *east == 0))
        return std::nullopt;
    return TGedcomCoordinates{*north, *east};
}

}  // namespace orvane::genealogy
