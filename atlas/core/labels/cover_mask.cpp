/*
 * Keeps a bitmap of covered pixels: Reset sizes each row to whole 64-bit words and clears it, Add
 * sets the bits of a rectangle row by row, and Meets tests the same bits for another. Both first
 * go through Clip, so rows stay below height_ and columns below width_. Each splits a row's span
 * into a partial first word, full middle words and a partial last word.
 */
#include "atlas/core/labels/cover_mask.h"

#include <algorithm>

namespace orvane::atlas {
namespace {

constexpr int kWordBits = 64;

// The bits of columns first .. last (both within one word) of a word.
std::uint64_t ColumnBits(int first, int last)
{
    // The modulo lets callers pass pixel columns. For first 3 and last 10, fromFirst keeps bits 3
    // and up, toLast shifts by 53 to keep bits 0..10, leaving bits 3..10.
    const std::uint64_t fromFirst = ~std::uint64_t{0} << (first % kWordBits);
    const std::uint64_t toLast = ~std::uint64_t{0} >> (kWordBits - 1 - last % kWordBits);
    return fromFirst & toLast;
}

}  // namespace

void TOVCoverMask::Reset(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up: a width of 100 takes two words. The last 28 bits are never set, since Clip stops
    // spans at width_.
    rowWords_ = (static_cast<std::size_t>(width_) + kWordBits - 1) / kWordBits;
    bits_.assign(rowWords_ * static_cast<std::size_t>(height_), 0);
}

bool TOVCoverMask::Clip(const engine::TRect& rect, engine::TRect& clipped) const
{
    clipped = {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width_),
               std::min(rect.Bottom, height_)};
    return clipped.Left < clipped.Right && clipped.Top < clipped.Bottom;
}

void TOVCoverMask::Add(const engine::TRect& rect)
{
    engine::TRect r;
    if (!Clip(rect, r))
        return;
    const int firstWord = r.Left / kWordBits;
    const int lastWord = (r.Right - 1) / kWordBits;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * rowWords_;
        if (firstWord == lastWord) {
            row[firstWord] |= ColumnBits(r.Left, r.Right - 1);
            continue;
        }
        row[firstWord] |= ColumnBits(r.Left, kWordBits - 1);
        for (int word = firstWord + 1; word < lastWord; ++word)
            row[word] = ~std::uint64_t{0};
        row[lastWord] |= ColumnBits(0, r.Right - 1);
    }
}

bool TOVCoverMask::Meets(const engine::TRect& rect) const
{
    engine::TRect r;
    if (!Clip(rect, r))
        return false;
    const int firstWord = r.Left / kWordBits;
    const int lastWord = (r.Right - 1) / kWordBits;
    // The masks are worked out once per call, not once per row. lastBits is used only when the
    // span crosses words.
    const std::uint64_t firstBits = firstWord == lastWord ? ColumnBits(r.Left, r.Right - 1)
                                                          : ColumnBits(r.Left, kWordBits - 1);
    const std::uint64_t lastBits = ColumnBits(0, r.Right - 1);
    for (int y = r.Top; y < r.Bottom; ++y) {
        const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * rowWords_;
        if (row[firstWord] & firstBits)
            return true;
        if (firstWord == lastWord)
            continue;
        for (int word = firstWord + 1; word < lastWord; ++word)
            if (row[word])
                return true;
        if (row[lastWord] & lastBits)
            return true;
    }
    return false;
}

}  // namespace orvane::atlas
