#pragma once

// The page cipher of the spatial database file. Every page of an enciphered file passes through
// `Encrypt` on its way to the disk and `Decrypt` on its way back; the header carries a keyed
// digest so that a wrong or missing key is noticed at open. The cipher is part of the file
// format only: it keeps no secret from anyone who has the program.

#include "engine/core/base/exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orvane::engine {

// A wrong or missing key for an enciphered file, or a key for a file in clear.
class EGCryptException : public EGException {
public:
    using EGException::EGException;
};

// The page cipher's interface. Buffers are worked on in place as little-endian 32-bit words;
// bytes past the last whole word are left alone.
class TGSDBCrypt {
public:
    virtual ~TGSDBCrypt() = default;

    virtual std::uint32_t Digest(std::span<const std::byte> buffer) const = 0;
    virtual void Decrypt(std::span<std::byte> buffer) const = 0;
    virtual void Encrypt(std::span<std::byte> buffer) const = 0;
};

// Block TEA in its 1997 form with a key of four 32-bit words.
class TGSDBTeaCrypt final : public TGSDBCrypt {
public:
    using Key = std::array<std::uint32_t, 4>;

    explicit TGSDBTeaCrypt(const Key& key) : key_(key) {}

    // Reads the key from the text after the key text's first colon: a comma-separated list whose
    // first four items are 32-bit integers. Raises "TGSDBTeaCrypt: Passed invalid Key" otherwise.
    static TGSDBTeaCrypt FromKeyList(std::string_view list);

    std::uint32_t Digest(std::span<const std::byte> buffer) const override;
    void Decrypt(std::span<std::byte> buffer) const override;
    void Encrypt(std::span<std::byte> buffer) const override;

private:
    std::uint32_t Mix(std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e) const;

    Key key_;
};

// Whether an encryption-key text names the page cipher: its part up to and including the first
// colon, blanks trimmed, is "TEA:" in any case.
bool IsCipherKeyText(std::string_view keyText);

// The cipher a key text asks for, or none for a text that is not a cipher key.
std::unique_ptr<TGSDBCrypt> MakePageCipher(std::string_view keyText);

}  // namespace orvane::engine
