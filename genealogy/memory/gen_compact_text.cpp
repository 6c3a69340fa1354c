/*
 * Keeps a compact text in one heap block: a 32-bit length, the bytes and a closing null character,
 * with a null pointer for the empty text. assign builds a whole new block before it frees the old
 * one, release frees the block, and sizeOf reads the length back. Copies duplicate the block, and
 * moves hand the pointer over and leave the source empty.
 */
#include "genealogy/memory/gen_compact_text.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace orvane::genealogy {

TGenCompactText& TGenCompactText::operator=(const TGenCompactText& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

TGenCompactText& TGenCompactText::operator=(TGenCompactText&& other) noexcept
{
    if (this != &other) {
        // The target frees its own block before it takes the other's. The other is left empty, so
        // it frees nothing.
        clear();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void TGenCompactText::release() noexcept
{
    std::free(block_);
    block_ = nullptr;
}

void TGenCompactText::assign(std::string_view text)
{
    if (text.empty()) {
        clear();
        return;
    }
    // The length must fit the 32-bit prefix, so a longer text throws instead of being cut.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("TGenCompactText: text too long");
    // The new block is filled before the old one goes, since the text may be a view of it.
    const auto size = static_cast<std::uint32_t>(text.size());
    auto* block = static_cast<char*>(std::malloc(sizeof size + text.size() + 1));
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), text.size());
    block[sizeof size + text.size()] = '\0';
    std::free(block_);
    block_ = block;
}

std::uint32_t TGenCompactText::sizeOf(const char* block) noexcept
{
    std::uint32_t size = 0;
    // The length is copied out byte by byte, so reading it needs no aligned or typed access to the
    // char block.
    std::memcpy(&size, block, sizeof size);
    return size;
}

std::string operator+(std::string_view text, const TGenCompactText& more)
{
    std::string joined;
    // Both parts are reserved for at once, so the join allocates only once.
    joined.reserve(text.size() + more.size());
    joined.append(text).append(more.view());
    return joined;
}

std::string operator+(const TGenCompactText& text, std::string_view more)
{
    std::string joined;
    joined.reserve(text.size() + more.size());
    joined.append(text.view()).append(more);
    return joined;
}

std::ostream& operator<<(std::ostream& out, const TGenCompactText& text) { return out << text.view(); }

}  // namespace orvane::genealogy
