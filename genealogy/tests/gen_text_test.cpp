#include "genealogy/gen_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane::genealogy {
namespace {

// The hash reads texts a word at a time, with overlapping loads at the end: every byte of every
// length must count, and so must the length (texts that differ only by trailing zero bytes).
TEST(TextHash, DependsOnEveryByteAndOnTheLength)
{
    std::set<std::uint64_t> hashes;
    std::size_t texts = 0;
    const std::string base = "@I1234567890ABCDEFGHIJKLMN@";
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string text = base.substr(0, length);
        hashes.insert(HashText(text));
        hashes.insert(HashText(std::string(length, '\0')));
        texts += 2;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            hashes.insert(HashText(changed));
            ++texts;
        }
    }
    hashes.insert(HashText(std::string(25, '\0')));
    ++texts;
    EXPECT_EQ(hashes.size(), texts - 1);  // the empty text and no zero bytes are one text
    EXPECT_EQ(HashText(std::string_view(base).substr(3, 9)), HashText(std::string(base.substr(3, 9))));
}

// The comparison reads short texts by overlapping loads of a few sizes: at every length each
// byte must count, texts in different buffers must still be equal, and a text never equals a
// longer one that begins with it.
TEST(SameText, TellsTextsApartByEveryByteAndByTheLength)
{
    const std::string base = "@I1234567890ABCDEFGHIJKLMN@";
    for (std::size_t length = 0; length <= 24; ++length) {
        SCOPED_TRACE(length);
        const std::string text = base.substr(0, length);
        const std::string copy = text;
        EXPECT_TRUE(SameText(text, copy));
        EXPECT_FALSE(SameText(text, base.substr(0, length + 1)));
        EXPECT_FALSE(SameText(base.substr(0, length + 1), text));
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ 0x01);
            EXPECT_FALSE(SameText(text, changed)) << "byte " << at;
        }
    }
    EXPECT_TRUE(SameText(std::string_view{}, ""));
}

TEST(SlashName, SplitsGivenNamesFromTheSurnameBetweenSlashes)
{
    struct Case {
        std::string name;
        std::string given;
        std::string surname;
    };
    const Case cases[] = {
        {"John Henry /Smith/", "John Henry", "Smith"},
        {"  John  / Smith /  Jr", "John", "Smith"},
        {"John Henry", "John Henry", ""},  // without a slash all is given names, untrimmed
        {"/Smith/", "", "Smith"},
        {"John /Smith", "John", "Smith"},
        {"John /Smith/Jones/", "John", "Smith"},
        {"John //", "John", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSlashName split = SplitSlashName(c.name);
        EXPECT_EQ(split.Given, c.given);
        EXPECT_EQ(split.Surname, c.surname);
    }
}

TEST(SlashName, TakesAtMost255CharactersAfterTheSlashCountingUtf8CharactersAsOne)
{
    std::string longName = "Anna /";
    for (int i = 0; i < 300; ++i)
        longName += "\xC3\xBC";  // u with diaeresis, two bytes
    longName += "/";
    const TSlashName split = SplitSlashName(longName);
    EXPECT_EQ(split.Surname.size(), 255u * 2);
    EXPECT_EQ(SplitSlashName("Anna /" + std::string(254, 'x') + "/y").Surname, std::string(254, 'x'));
    EXPECT_EQ(SplitSlashName("Anna /" + std::string(256, 'x') + "/y").Surname, std::string(255, 'x'));
}

}  // namespace
}  // namespace orvane::genealogy
