/*
 * Checks the page cipher against an independent Block TEA that works on vectors of 32-bit words.
 * Every enciphered buffer must equal the reference coding of its little-endian words and must
 * decipher back to its input. Bytes past the last whole word must stay unchanged. The tests also
 * cover the digest, the header seal built on it, the recognition of "TEA:" key text, the parsing
 * of the four-integer key list, and the factory that makes a cipher only for such text.
 */
#include "engine/core/sdb/page_cipher.h"
#include "engine/core/sdb/sdb_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace orvane::engine {
namespace {

// Block TEA as Wheeler and Needham published it in 1997, written here from the paper's
// description on plain word arrays, as an oracle independent of the file code.
struct ReferenceBlockTea {
    std::uint32_t k[4];

    // Mixes the previous word z with the round sum and one of the four key words. The key word is
    // chosen by the low two bits of position p, xored with e.
    std::uint32_t mx(std::uint32_t z, std::uint32_t sum, long p, std::uint32_t e) const
    {
        return ((z << 4 ^ z >> 5) + z) ^ (k[(p & 3) ^ e] + sum);
    }

    // Enciphers in place with 6 + 52 / n rounds over n words; n must be at least 1. Each word adds
    // the mix of the word updated just before it, and the first word uses the last one. With 2
    // words that is 32 rounds; with the 2048 words of an 8192-byte page it is 6.
    void code(std::vector<std::uint32_t>& v) const
    {
        const long n = static_cast<long>(v.size());
        std::uint32_t z = v[n - 1], sum = 0;
        long q = 6 + 52 / n;
        while (q-- > 0) {
            sum += 0x9e3779b9;
            const std::uint32_t e = sum >> 2 & 3;
            for (long p = 0; p < n; p++)
                z = v[p] += mx(z, sum, p, e);
        }
    }

    // Runs the rounds in reverse. The sum starts at the round count times the constant, wrapping
    // in 32 bits. Each round first undoes positions n-1 down to 1, using the word before each, and
    // then position 0, using the last word. That way every subtraction sees the same z that the
    // matching coding step saw.
    void decode(std::vector<std::uint32_t>& v) const
    {
        const long n = static_cast<long>(v.size());
        const long q = 6 + 52 / n;
        std::uint32_t sum = static_cast<std::uint32_t>(q) * 0x9e3779b9;
        while (sum != 0) {
            const std::uint32_t e = sum >> 2 & 3;
            std::uint32_t z;
            for (long p = n - 1; p > 0; p--) {
                z = v[p - 1];
                v[p] -= mx(z, sum, p, e);
            }
            z = v[n - 1];
            v[0] -= mx(z, sum, 0, e);
            sum -= 0x9e3779b9;
        }
    }

    // Takes the words by value and returns only the final z.
    std::uint32_t digest(std::vector<std::uint32_t> v) const
    {
        // The coding loop whose results are not stored: each step mixes the unchanged input word.
        const long n = static_cast<long>(v.size());
        std::uint32_t z = v[n - 1], sum = 0;
        long q = 6 + 52 / n;
        while (q-- > 0) {
            sum += 0x9e3779b9;
            const std::uint32_t e = sum >> 2 & 3;
            for (long p = 0; p < n; p++)
                z = v[p] + mx(z, sum, p, e);
        }
        return z;
    }
};

// Packs each four bytes into one word with the first byte lowest, which is little-endian. The 1 to
// 3 bytes after the last whole word are dropped.
std::vector<std::uint32_t> wordsOf(const std::vector<std::byte>& bytes)
{
    std::vector<std::uint32_t> words(bytes.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 3; b >= 0; --b)
            words[i] = words[i] << 8 | std::to_integer<std::uint32_t>(bytes[4 * i + static_cast<std::size_t>(b)]);
    return words;
}

// Takes each byte from the low eight bits of one generator output.
std::vector<std::byte> randomBytes(std::mt19937& random, std::size_t count)
{
    std::vector<std::byte> bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::byte>(random() & 0xFF);
    return bytes;
}

class BlockTeaTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BlockTeaTest, MatchesThePublishedAlgorithmAndRoundTrips)
{
    // The generator is seeded with the size, so every instance repeats exactly, and each size gets
    // a different key and plaintext.
    std::mt19937 random(static_cast<std::uint32_t>(GetParam()));
    const auto next = [&random] { return static_cast<std::uint32_t>(random()); };
    const TGSDBTeaCrypt::Key key{next(), next(), next(), next()};
    const ReferenceBlockTea reference{{key[0], key[1], key[2], key[3]}};
    const TGSDBTeaCrypt cipher(key);

    const auto plain = randomBytes(random, GetParam());
    auto buffer = plain;
    cipher.Encrypt(buffer);
    auto expected = wordsOf(plain);
    reference.code(expected);
    EXPECT_EQ(wordsOf(buffer), expected);
    // For 11 and 39 bytes this loop checks the last 3 bytes; for 8, 100 and 8192 bytes it checks
    // none.
    for (std::size_t i = plain.size() / 4 * 4; i < plain.size(); ++i)
        EXPECT_EQ(buffer[i], plain[i]) << "a byte past the last whole word changed";
    EXPECT_NE(buffer, plain);

    auto decoded = wordsOf(buffer);
    reference.decode(decoded);
    EXPECT_EQ(decoded, wordsOf(plain));
    cipher.Decrypt(buffer);
    EXPECT_EQ(buffer, plain);

    // Digest works on the plaintext and must equal the reference loop that discards its results.
    EXPECT_EQ(cipher.Digest(plain), reference.digest(wordsOf(plain)));
}

// Two words, odd lengths with bytes past the last word, the header and a whole page.
INSTANTIATE_TEST_SUITE_P(Sizes, BlockTeaTest, ::testing::Values(8, 11, 39, 100, 8192),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

TEST(BlockTea, DigestOfANewEncipheredHeaderCoversNineWords)
{
    const TGSDBTeaCrypt::Key key{1, 2, 3, 4};
    const TGSDBTeaCrypt cipher(key);
    auto header = sdb::Header::ForNewFile(true);
    header.Seal(cipher);

    // Index 38 exists and the bytes give nine words, so the header is 39 bytes, and its last three
    // bytes fall outside the words. The reference digest is taken over the sealed bytes with bytes
    // 35 to 38 zeroed.
    std::vector<std::byte> zeroed(header.bytes().begin(), header.bytes().end());
    for (int i = 35; i < 39; ++i)
        zeroed[static_cast<std::size_t>(i)] = std::byte{0};
    const ReferenceBlockTea reference{{1, 2, 3, 4}};
    const auto words = wordsOf(zeroed);
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(header.HeaderDigest(), reference.digest(words));

    auto check = header;
    // Unsealing with the same key succeeds and clears the digest to 0. A key that differs in a
    // single word fails.
    EXPECT_TRUE(check.Unseal(cipher));
    EXPECT_EQ(check.HeaderDigest(), 0u);
    auto wrong = header;
    EXPECT_FALSE(wrong.Unseal(TGSDBTeaCrypt({1, 2, 3, 5})));
}

TEST(BlockTea, KeyTextNamesTheCipher)
{
    struct Case {
        const char* text;
        bool isCipherKey;
    };
    // Cipher key text is a case-insensitive "TEA:" prefix, optionally after leading spaces. A
    // missing colon, another prefix, or a space in place of the colon are all rejected.
    const Case cases[] = {
        {"TEA:1,2,3,4", true},   {"tea:1,2,3,4", true}, {"  Tea:1,2,3,4", true}, {"TEA", false},
        {"XTEA:1,2,3,4", false}, {"", false},           {"TEA 1,2,3,4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCipherKeyText(c.text), c.isCipherKey) << c.text;
}

TEST(BlockTea, KeyListNeedsFourIntegers)
{
    // Accepted: items that are negative, padded with spaces, decimal, or hex written with $ or 0x,
    // and items after the fourth. Rejected with the same error: fewer than four items, a
    // non-number, an empty item, a value of 2^32 or more, or a fraction.
    const char* valid[] = {"1,2,3,4", " -1, 2147483647 ,$FF,0x10", "1,2,3,4,extra"};
    for (const char* list : valid)
        EXPECT_NO_THROW(TGSDBTeaCrypt::FromKeyList(list)) << list;
    const char* invalid[] = {"1,2,3", "1,2,x,4", "", "1,,3,4", "1,2,3,4294967296", "1.5,2,3,4"};
    for (const char* list : invalid) {
        try {
            TGSDBTeaCrypt::FromKeyList(list);
            ADD_FAILURE() << list << " was accepted";
        } catch (const EGException& error) {
            EXPECT_STREQ(error.what(), "TGSDBTeaCrypt: Passed invalid Key");
        }
    }
    // A negative item keeps its two's-complement bits: it enciphers like its unsigned twin.
    std::vector<std::byte> a(16, std::byte{7}), b(16, std::byte{7});
    TGSDBTeaCrypt::FromKeyList("-1,0,0,0").Encrypt(a);
    TGSDBTeaCrypt({0xFFFFFFFF, 0, 0, 0}).Encrypt(b);
    EXPECT_EQ(a, b);
}

TEST(BlockTea, MakePageCipherOnlyForCipherKeys)
{
    // Text that is not cipher key text gets no cipher rather than an error. Cipher key text with a
    // bad key list throws.
    EXPECT_EQ(MakePageCipher(""), nullptr);
    EXPECT_EQ(MakePageCipher("secret"), nullptr);
    EXPECT_NE(MakePageCipher("TEA: 1, 2, 3, 4"), nullptr);
    EXPECT_THROW(MakePageCipher("TEA:1,2"), EGException);
}

}  // namespace
}  // namespace orvane::engine
