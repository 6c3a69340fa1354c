/*
 * Runs the arena through both page settings, given as the test parameter: texts from store() and
 * aligned numbers from allocate() must keep their bytes while many more allocations follow, and
 * rewind() must leave the arena usable for later rounds. ArenaCase carries a label that PrintTo
 * and the name generator show in place of the raw enum.
 */
#include "genealogy/memory/gedcom_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::genealogy {
namespace {

// One test parameter: the label gtest prints and the pages setting the arena is built with.
struct ArenaCase {
    const char* name;
    TGedcomArena::Pages pages;
};

void PrintTo(const ArenaCase& c, std::ostream* out) { *out << c.name; }

class GedcomArenaPages : public testing::TestWithParam<ArenaCase> {};

// Short texts of every size, over megabytes (many blocks of the largest size), with long texts
// that take blocks of their own in between and objects that need their alignment.
TEST_P(GedcomArenaPages, KeepsEveryTextInPlaceThroughEveryBlockSize)
{
    TGedcomArena arena(GetParam().pages);
    std::vector<std::pair<const char*, std::string>> stored;
    std::vector<std::pair<std::uint64_t*, std::uint64_t>> numbers;
    for (std::uint64_t i = 0; i < 200'000; ++i) {
        // Lengths vary with i, so every block size gets used. For example, i = 30 gives 30 % 29 =
        // 1 copy of 'a' + 30 % 26 = 'e', which makes "30e".
        std::string text = std::to_string(i) + std::string(i % 29, static_cast<char>('a' + i % 26));
        // This holds for ten values of i (7, 20'007, … 180'007), each giving a text over 5'000
        // bytes.
        if (i % 20'000 == 7)
            text += std::string(5'000, 'L');
        stored.emplace_back(arena.store(text), text);
        if (i % 7 == 0) {
            // Every seventh text is followed by an 8-byte allocation, so alignment padding falls
            // between texts.
            auto* number = static_cast<std::uint64_t*>(arena.allocate(sizeof(std::uint64_t), alignof(std::uint64_t)));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(number) % alignof(std::uint64_t), 0u);
            *number = i;
            numbers.emplace_back(number, i);
        }
    }
    // The check runs only after all stores are done, so a text moved or overwritten by a later
    // block would show.
    for (const auto& [at, text] : stored)
        ASSERT_EQ(std::string_view(at, text.size()), text);
    for (const auto& [at, number] : numbers)
        ASSERT_EQ(*at, number);
    // The empty text is expected to give nullptr rather than a place in a block.
    EXPECT_EQ(arena.store(""), nullptr);
}

TEST_P(GedcomArenaPages, RewindKeepsTheNewestBlockForWhatComesNext)
{
    TGedcomArena arena(GetParam().pages);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<const char*, std::string>> stored;
        for (int i = 0; i < 60'000; ++i) {
            std::string text = std::to_string(round) + ":" + std::to_string(i);
            stored.emplace_back(arena.store(text), text);
        }
        for (const auto& [at, text] : stored)
            ASSERT_EQ(std::string_view(at, text.size()), text);
        // The arena is rewound only after the round's texts have been checked, since those
        // pointers are not used after it.
        arena.rewind();
    }
}

// The generator names each instance after ArenaCase::name, e.g. ".../Huge".
INSTANTIATE_TEST_SUITE_P(Pages, GedcomArenaPages,
                         testing::Values(ArenaCase{"Huge", TGedcomArena::Pages::Huge},
                                         ArenaCase{"Small", TGedcomArena::Pages::Small}),
                         [](const testing::TestParamInfo<ArenaCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::genealogy
