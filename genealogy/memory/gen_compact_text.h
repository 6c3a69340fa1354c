#pragma once

// A text member for items that hold a great many texts which are nearly always empty (the
// description of an event): it takes one pointer, and an empty text takes no allocation.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace orvane::genealogy {

class TGenCompactText {
public:
    TGenCompactText() noexcept = default;
    explicit TGenCompactText(std::string_view text) { assign(text); }
    TGenCompactText(const TGenCompactText& other) { assign(other); }
    TGenCompactText(TGenCompactText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    TGenCompactText& operator=(const TGenCompactText& other);
    TGenCompactText& operator=(TGenCompactText&& other) noexcept;
    // Inline for the empty text, which most items' texts are: neither a call nor a free.
    TGenCompactText& operator=(std::string_view text)
    {
        if (text.empty())
            clear();
        else
            assign(text);
        return *this;
    }
    ~TGenCompactText() { clear(); }

    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept { return block_ == nullptr ? 0 : sizeOf(block_); }
    // The text, followed by a null character.
    const char* data() const noexcept { return block_ == nullptr ? "" : block_ + sizeof(std::uint32_t); }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as the text
    std::string str() const { return std::string(view()); }
    void clear() noexcept
    {
        if (block_ != nullptr)
            release();
    }

    friend bool operator==(const TGenCompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TGenCompactText& a, const TGenCompactText& b) noexcept { return a.view() == b.view(); }

private:
    void assign(std::string_view text);
    void release() noexcept;
    static std::uint32_t sizeOf(const char* block) noexcept;

    // Null for the empty text; otherwise the size as 32 bits, the bytes and a null character.
    char* block_ = nullptr;
};

// Joins as std::string joins, so that code building texts from an item reads as before.
std::string operator+(std::string_view text, const TGenCompactText& more);
std::string operator+(const TGenCompactText& text, std::string_view more);
std::ostream& operator<<(std::ostream& out, const TGenCompactText& text);

}  // namespace orvane::genealogy
