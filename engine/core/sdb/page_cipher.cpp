/*
 * Turns a "TEA:" key text into four 32-bit key words, and enciphers, deciphers or digests page
 * buffers in place as little-endian words. MakePageCipher checks the prefix with IsCipherKeyText,
 * then FromKeyList splits the rest on commas and parses each item with parseKeyWord. Encrypt and
 * Digest run the same rounds forward; Decrypt runs them backwards from the final sum.
 */
#include "engine/core/sdb/page_cipher.h"

#include "engine/core/base/ascii_text.h"
#include "engine/core/base/byte_io.h"

#include <charconv>
#include <vector>

namespace orvane::engine {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

// One key item: a decimal 32-bit integer with an optional sign, or a hexadecimal one written
// with "$" or "0x". Negative values keep their two's-complement bits.
bool parseKeyWord(std::string_view item, std::uint32_t& word)
{
    // The sign is taken before the base prefix, so "-$10" parses, while "$-10" fails because
    // from_chars into an unsigned type rejects the '-'. A bare "0x" is not a prefix: from_chars
    // reads only "0" and the leftover fails.
    item = TrimBlanks(item);
    int base = 10;
    bool negative = false;
    if (!item.empty() && (item.front() == '-' || item.front() == '+')) {
        negative = item.front() == '-';
        item.remove_prefix(1);
    }
    if (!item.empty() && item.front() == '$') {
        base = 16;
        item.remove_prefix(1);
    } else if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
        base = 16;
        item.remove_prefix(2);
    }
    if (item.empty())
        return false;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), magnitude, base);
    if (error != std::errc{} || end != item.data() + item.size())
        return false;
    // Decimal items must lie from -2147483648 to 2147483647; hex items go up to 0xFFFFFFFF, and a
    // sign on them still negates, so "-$1" becomes 0xFFFFFFFF.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (magnitude > limit)
        return false;
    word = static_cast<std::uint32_t>(negative ? (0 - magnitude) : magnitude);
    return true;
}

// Callers guarantee words >= 2. For example, a 4096-byte page has 1024 words and gets 6 rounds; a
// two-word buffer gets 32.
std::size_t roundsFor(std::size_t words) { return 6 + 52 / words; }

std::uint32_t wordAt(std::span<const std::byte> buffer, std::size_t index)
{
    return readLittleEndian<std::uint32_t>(buffer.data() + 4 * index);
}

}  // namespace

TGSDBTeaCrypt TGSDBTeaCrypt::FromKeyList(std::string_view list)
{
    Key key{};
    std::size_t item = 0;
    // Items after the fourth are never parsed, so "1,2,3,4,junk" is accepted. An empty item such
    // as "1,,3,4" fails to parse and throws, and so do fewer than four items.
    while (item < key.size()) {
        const auto comma = list.find(',');
        const auto text = list.substr(0, comma);
        if (!parseKeyWord(text, key[item]))
            throw EGException("TGSDBTeaCrypt: Passed invalid Key");
        ++item;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    if (item < key.size())
        throw EGException("TGSDBTeaCrypt: Passed invalid Key");
    return TGSDBTeaCrypt(key);
}

std::uint32_t TGSDBTeaCrypt::Mix(std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e) const
{
    return (((z << 4) ^ (z >> 5)) + z) ^ (key_[(p & 3) ^ e] + sum);
}

std::uint32_t TGSDBTeaCrypt::Digest(std::span<const std::byte> buffer) const
{
    const std::size_t n = buffer.size() / 4;
    if (n < 2)
        return 0;
    std::uint32_t z = wordAt(buffer, n - 1);
    std::uint32_t sum = 0;
    // Each round reads the untouched buffer words, so the buffer never changes and the result is
    // not the last word Encrypt would write.
    for (std::size_t round = roundsFor(n); round > 0; --round) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        for (std::size_t p = 0; p < n; ++p)
            z = wordAt(buffer, p) + Mix(z, sum, p, e);
    }
    return z;
}

void TGSDBTeaCrypt::Encrypt(std::span<std::byte> buffer) const
{
    const std::size_t n = buffer.size() / 4;
    if (n < 2)
        return;
    std::uint32_t z = wordAt(buffer, n - 1);
    std::uint32_t sum = 0;
    for (std::size_t round = roundsFor(n); round > 0; --round) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        for (std::size_t p = 0; p < n; ++p) {
            z = wordAt(buffer, p) + Mix(z, sum, p, e);
            writeLittleEndian(buffer.data() + 4 * p, z);
        }
    }
}

void TGSDBTeaCrypt::Decrypt(std::span<std::byte> buffer) const
{
    const std::size_t n = buffer.size() / 4;
    if (n < 2)
        return;
    // This is the final Encrypt sum, wrapped modulo 2^32, so stepping down by kDelta reaches
    // exactly zero. Words are undone from last to first because each was mixed with its
    // predecessor's new value. Word 0 comes last because it was mixed with the last word's value
    // from the round before.
    std::uint32_t sum = static_cast<std::uint32_t>(roundsFor(n) * kDelta);
    while (sum != 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        for (std::size_t p = n - 1; p > 0; --p) {
            const std::uint32_t z = wordAt(buffer, p - 1);
            writeLittleEndian(buffer.data() + 4 * p, wordAt(buffer, p) - Mix(z, sum, p, e));
        }
        const std::uint32_t z = wordAt(buffer, n - 1);
        writeLittleEndian(buffer.data(), wordAt(buffer, 0) - Mix(z, sum, 0, e));
        sum -= kDelta;
    }
}

bool IsCipherKeyText(std::string_view keyText)
{
    const auto colon = keyText.find(':');
    if (colon == std::string_view::npos)
        return false;
    // The colon is kept in the compared part, so " tea:1,2,3,4" matches through its trimmed
    // leading blank.
    return EqualsIgnoringAsciiCase(TrimBlanks(keyText.substr(0, colon + 1)), "TEA:");
}

std::unique_ptr<TGSDBCrypt> MakePageCipher(std::string_view keyText)
{
    if (!IsCipherKeyText(keyText))
        return nullptr;
    return std::make_unique<TGSDBTeaCrypt>(TGSDBTeaCrypt::FromKeyList(keyText.substr(keyText.find(':') + 1)));
}

}  // namespace orvane::engine
