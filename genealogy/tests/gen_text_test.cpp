#include "genealogy/gen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::genealogy {
namespace {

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
