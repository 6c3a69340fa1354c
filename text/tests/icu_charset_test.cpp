/*
 * Checks the charset layer. TCharsetConverter is opened by name and turns bytes of a single-byte
 * or multi-byte set into UTF-8, and Unreadable reports the characters it could not map.
 * CodePageCharsetName maps numeric code pages to set names, and GuessCharsets ranks candidate sets
 * for a text. Open refuses unknown and empty names, and it refuses sets whose bytes would not read
 * plain ASCII text as ASCII.
 */
#include "text/icu_charset.h"

#include <gtest/gtest.h>

namespace orvane::text {
namespace {

TEST(CharsetConverter, ReadsTheSetAndCountsWhatItCannot)
{
    auto cyrillic = TCharsetConverter::Open("windows-1251");
    ASSERT_TRUE(cyrillic.has_value());
    EXPECT_EQ(cyrillic->ToUtf8("\xC8\xE2\xE0\xED Ivan"), "Иван Ivan");
    EXPECT_EQ(cyrillic->Unreadable(), 0u);
    // ISO-8859-8 leaves 0xA1 undefined.
    auto hebrew = TCharsetConverter::Open("ISO-8859-8");
    ASSERT_TRUE(hebrew.has_value());
    // The undefined byte becomes U+FFFD in place, and conversion goes on with the letters after
    // it.
    EXPECT_EQ(hebrew->ToUtf8("a\xA1z\xE0"), "a\xEF\xBF\xBDz\xD7\x90");
    EXPECT_EQ(hebrew->Unreadable(), 1u);
    // A multi-byte set: a character cut at the end of the text is one lost.
    auto japanese = TCharsetConverter::Open("Shift_JIS");
    ASSERT_TRUE(japanese.has_value());
    EXPECT_EQ(japanese->ToUtf8("\x93\xFA\x96\x7B"), "日本");
    // A lone lead byte, cut by the end of the input, yields one replacement character rather than
    // being dropped.
    EXPECT_EQ(japanese->ToUtf8("\x93"), "\xEF\xBF\xBD");
    // One: the earlier two-character text converted whole, so only the cut character counts.
    EXPECT_EQ(japanese->Unreadable(), 1u);
}

TEST(CharsetConverter, OffersOnlySetsThatKeepAscii)
{
    for (const char* name : {"windows-1250", "cp866", "ISO-8859-5", "KOI8-R", "Big5", "GB18030"})
        EXPECT_TRUE(TCharsetConverter::Open(name).has_value()) << name;
    // Refused here: UTF-16 and UTF-7, a stateful escape set, EBCDIC pages, and names that match no
    // set at all.
    for (const char* name : {"UTF-16LE", "UTF-7", "ISO-2022-JP", "ibm-37", "IBM420", "no such set", ""})
        EXPECT_FALSE(TCharsetConverter::Open(name).has_value()) << name;
}

TEST(CharsetConverter, NamesCodePagesByNumber)
{
    EXPECT_EQ(CodePageCharsetName(1251), "windows-1251");
    EXPECT_EQ(CodePageCharsetName(874), "windows-874");
    EXPECT_TRUE(CodePageCharsetName(866).has_value());
    EXPECT_EQ(CodePageCharsetName(37), std::nullopt);  // EBCDIC
    EXPECT_EQ(CodePageCharsetName(4242), std::nullopt);
    EXPECT_EQ(CodePageCharsetName(-1), std::nullopt);
}

TEST(CharsetGuesses, NameTheSetOfAText)
{
    // Polish names in windows-1250.
    const auto guesses = GuessCharsets("Stanis\xB3" "aw W\xF3jcik \xA3\xF3" "d\x9F Krak\xF3w Zofia Wi\x9Cniewska "
                                       "Grzegorz Brz\xEA" "czyszczykiewicz");
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(guesses.front().name, "windows-1250");
    for (const TCharsetGuess& guess : guesses)
        EXPECT_TRUE(guess.name == "UTF-8" || TCharsetConverter::Open(guess.name).has_value()) << guess.name;
    // Empty text yields no guesses at all, not an empty or default name.
    EXPECT_TRUE(GuessCharsets("").empty());
}

}  // namespace
}  // namespace orvane::text
