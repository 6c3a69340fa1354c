#include "places/national_grid.h"

#include <cmath>
#include <cstdint>

namespace orvane::places {
namespace {

constexpr std::int64_t kSquareMetres = 100000;   // one lettered square, each way
constexpr std::int64_t kBlockMetres = 500000;    // one first letter of a British reference
constexpr int kMostDigitsPerAxis = 5;            // whole metres

// The 100 km letters: A to Z without I, five to a row, the northernmost row first.
constexpr std::string_view kSquareLetters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";

struct GridSquare {
    std::int64_t column;  // 0 to 4, west to east
    std::int64_t row;     // 0 to 4, south to north
};

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<GridSquare> squareOfLetter(char letter)
{
    const auto index = kSquareLetters.find(upperAscii(letter));
    if (index == std::string_view::npos)
        return std::nullopt;
    return GridSquare{static_cast<std::int64_t>(index % 5), 4 - static_cast<std::int64_t>(index / 5)};
}

char letterOfSquare(std::int64_t column, std::int64_t row)
{
    return kSquareLetters[static_cast<std::size_t>((4 - row) * 5 + column)];
}

// The British 500 km blocks (first letter): S and T in the south, N and O above, H on top.
struct Block {
    char letter;
    std::int64_t east;
    std::int64_t north;
};
constexpr Block kBlocks[] = {{'S', 0, 0}, {'T', 1, 0}, {'N', 0, 1}, {'O', 1, 1}, {'H', 0, 2}};

// Reads `count` digits as metres within a square: "123" with three digits is 12,300 m.
// More than five digits would be finer than a metre and no reference the program writes.
std::optional<std::int64_t> metresOfDigits(std::string_view digits)
{
    if (digits.empty() || digits.size() > kMostDigitsPerAxis)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    for (auto scale = digits.size(); scale < kMostDigitsPerAxis; ++scale)
        value *= 10;
    return value;
}

// The digits after the letters: the first half the easting, the second the northing.
std::optional<TEastNorth> offsetWithinSquare(std::string_view digits)
{
    const std::size_t perAxis = digits.size() / 2;
    const auto east = metresOfDigits(digits.substr(0, perAxis));
    const auto north = metresOfDigits(digits.substr(perAxis));
    if (!east || !north)
        return std::nullopt;
    return TEastNorth{static_cast<double>(*east), static_cast<double>(*north)};
}

// The position's whole metres, if it lies inside a grid of the given size.
struct WholeMetres {
    std::int64_t easting;
    std::int64_t northing;
};

std::optional<WholeMetres> wholeMetres(int digits, double easting, double northing, double width, double height)
{
    if (digits < 1 || digits > 10 || !std::isfinite(easting) || !std::isfinite(northing))
        return std::nullopt;
    const double east = std::nearbyint(easting);
    const double north = std::nearbyint(northing);
    if (!(east >= 0 && north >= 0 && east < width && north < height))
        return std::nullopt;
    return WholeMetres{static_cast<std::int64_t>(east), static_cast<std::int64_t>(north)};
}

// k digits of the metres within a square, truncated to the digit step and padded with zeros.
std::string digitsOf(std::int64_t metresInSquare, int perAxis)
{
    std::int64_t value = metresInSquare;
    for (int scale = perAxis; scale < kMostDigitsPerAxis; ++scale)
        value /= 10;
    if (perAxis == 0)
        return {};
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(perAxis) - text.size(), '0') + text;
}

std::string digitsOf(const WholeMetres& metres, int digits)
{
    return digitsOf(metres.easting % kSquareMetres, digits / 2) + digitsOf(metres.northing % kSquareMetres, digits / 2);
}

}  // namespace

std::optional<TEastNorth> BritishGridRefToEastNorth(std::string_view text)
{
    if (text.size() <= 5 || text.size() % 2 != 0)
        return std::nullopt;
    auto position = offsetWithinSquare(text.substr(2));
    const auto square = squareOfLetter(text[1]);
    const char first = upperAscii(text[0]);
    for (const Block& block : kBlocks) {
        if (block.letter == first && square && position) {
            position->Easting += static_cast<double>(block.east * kBlockMetres + square->column * kSquareMetres);
            position->Northing += static_cast<double>(block.north * kBlockMetres + square->row * kSquareMetres);
            return position;
        }
    }
    return std::nullopt;
}

std::optional<TEastNorth> IrishGridRefToEastNorth(std::string_view text)
{
    if (text.size() <= 4 || text.size() % 2 != 1)
        return std::nullopt;
    auto position = offsetWithinSquare(text.substr(1));
    const auto square = squareOfLetter(text[0]);
    if (!square || !position)
        return std::nullopt;
    position->Easting += static_cast<double>(square->column * kSquareMetres);
    position->Northing += static_cast<double>(square->row * kSquareMetres);
    return position;
}

std::string EastNorthToBritishGridRef(int digits, double easting, double northing)
{
    const auto metres = wholeMetres(digits, easting, northing, 2 * kBlockMetres, 3 * kBlockMetres);
    if (!metres)
        return {};
    const std::int64_t blockEast = metres->easting / kBlockMetres;
    const std::int64_t blockNorth = metres->northing / kBlockMetres;
    for (const Block& block : kBlocks) {
        if (block.east == blockEast && block.north == blockNorth) {
            const char square = letterOfSquare((metres->easting % kBlockMetres) / kSquareMetres,
                                               (metres->northing % kBlockMetres) / kSquareMetres);
            return std::string{block.letter, square} + digitsOf(*metres, digits);
        }
    }
    return {};  // the empty block north of T
}

std::string EastNorthToIrishGridRef(int digits, double easting, double northing)
{
    const auto metres = wholeMetres(digits, easting, northing, 5 * kSquareMetres, 5 * kSquareMetres);
    if (!metres)
        return {};
    return letterOfSquare(metres->easting / kSquareMetres, metres->northing / kSquareMetres) + digitsOf(*metres, digits);
}

std::optional<TLatLong> BritishGridRefToLatLong(std::string_view text)
{
    const auto position = BritishGridRefToEastNorth(text);
    if (!position)
        return std::nullopt;
    return EastNorthToLatLong(BritishNationalGrid, position->Easting, position->Northing);
}

std::optional<TLatLong> IrishGridRefToLatLong(std::string_view text)
{
    const auto position = IrishGridRefToEastNorth(text);
    if (!position)
        return std::nullopt;
    return EastNorthToLatLong(IrishGrid, position->Easting, position->Northing);
}

std::string LatLongToBritishGridRef(int digits, double latitude, double longitude)
{
    const TEastNorth position = LatLongToEastNorth(BritishNationalGrid, latitude, longitude);
    return EastNorthToBritishGridRef(digits, position.Easting, position.Northing);
}

std::string LatLongToIrishGridRef(int digits, double latitude, double longitude)
{
    const TEastNorth position = LatLongToEastNorth(IrishGrid, latitude, longitude);
    return EastNorthToIrishGridRef(digits, position.Easting, position.Northing);
}

}  // namespace orvane::places
