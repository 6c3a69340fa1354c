#include "genealogy/gedcom/gedcom_text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

using Table = TGedcomTextTable<std::size_t>;

// Texts that differ only at their ends or in their length, on both sides of the length kept
// in a slot, with an embedded NUL, and enough of them for many growths.
std::vector<std::string> Texts()
{
    const std::string longest(Table::InlineText, 'p');
    std::vector<std::string> texts{"", "a", "b", "ab", "ba", "a ", " a", std::string("a\0b", 3), std::string("a\0c", 3),
                                   longest, longest.substr(1) + "q", longest + "p", longest + "q", longest + "pp",
                                   std::string(300, 'z')};
    for (int i = 0; i < 5000; ++i)
        texts.push_back("St Place " + std::to_string(i) + ", County " + std::to_string(i % 37) + ", Land");
    return texts;
}

TEST(GedcomTextTable, FindsWhatWasAddedByItsWholeTextThroughEveryGrowth)
{
    std::vector<std::string> texts = Texts();
    Table table;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(table.Find(texts[i]), nullptr) << '"' << texts[i] << '"';
        EXPECT_EQ(table.Add(texts[i], i), i);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t* found = table.Find(texts[i]);
        ASSERT_NE(found, nullptr) << '"' << texts[i] << '"';
        EXPECT_EQ(*found, i) << '"' << texts[i] << '"';
    }
    // Texts never added are not found, however near they come to added ones.
    for (const std::string& absent : {std::string("c"), std::string("a\0", 2), std::string(Table::InlineText - 1, 'p'),
                                      std::string(301, 'z'), std::string("St Place 5000, County 5, Land")})
        EXPECT_EQ(table.Find(absent), nullptr) << '"' << absent << '"';
}

TEST(GedcomTextTable, KeepsAValueChangedThroughFindUntilTheNextAdd)
{
    std::vector<std::string> texts = Texts();
    std::shuffle(texts.begin(), texts.end(), std::mt19937(3));
    Table table;
    // Each value is changed through Find right after its Add, then outlives every later growth.
    for (const std::string& text : texts) {
        table.Add(text, 0);
        std::size_t* value = table.Find(text);
        ASSERT_NE(value, nullptr) << '"' << text << '"';
        *value = text.size() + 1;
    }
    for (const std::string& text : texts) {
        const std::size_t* found = table.Find(text);
        ASSERT_NE(found, nullptr) << '"' << text << '"';
        EXPECT_EQ(*found, text.size() + 1) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace orvane::genealogy
