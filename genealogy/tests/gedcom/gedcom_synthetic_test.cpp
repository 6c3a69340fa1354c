/*
 * Tests the synthetic GEDCOM writer by generating text into a string and reading it back with the
 * GEDCOM parser. Generate is the single way in: it writes a file for a person count and a seed,
 * and it can hand back the counts the writer reports. The tests check three things. The text
 * depends only on the seed. The parsed record counts match the reported ones, and every family and
 * individual link resolves. Birth years span the centuries, and at least one couple shares
 * grandparents.
 */
#include "genealogy/gedcom/gedcom_synthetic.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "genealogy/gedcom/gedcom_parser.h"

namespace orvane::genealogy {
namespace {

// Returns the whole generated text. When counts is given, it receives the writer's own tally, so a
// test can set it against what the parser finds.
std::string Generate(std::int32_t people, std::uint64_t seed, TSyntheticGedcomCounts* counts = nullptr)
{
    std::ostringstream out;
    const auto made = WriteSyntheticGedcom(out, {people, seed});
    if (counts != nullptr)
        *counts = made;
    return out.str();
}

TEST(SyntheticGedcom, IsTheSameForTheSameSeedAndDiffersForAnother)
{
    // Two runs with seed 5 must give identical text, and seed 6 must change at least one byte of a
    // 300-person file.
    EXPECT_EQ(Generate(300, 5), Generate(300, 5));
    EXPECT_NE(Generate(300, 5), Generate(300, 6));
}

TEST(SyntheticGedcom, HoldsExactlyTheRequestedPeopleAndOnlyLinksThatResolve)
{
    // Counts 0 to 3 cover files with too few people to form many couples or children; 2000 covers
    // the general case.
    for (const std::int32_t people : {0, 1, 2, 3, 2000}) {
        SCOPED_TRACE(people);
        TSyntheticGedcomCounts counts;
        std::istringstream input(Generate(people, 11, &counts));
        TGedcomFile file;
        // The tag set holds only record and link tags, which lets the loops below treat every sub
        // of a family or an individual as a pointer.
        file.LoadFromStream(input, TGedcomTagSet{"HEAD", "TRLR", "INDI", "FAM", "HUSB", "WIFE", "CHIL", "FAMC", "FAMS"});
        EXPECT_TRUE(file.Warnings().empty());
        EXPECT_EQ(counts.individuals, people);
        // ASSERT stops this count at a mismatch, so the link checks never run over records that do
        // not add up.
        ASSERT_EQ(static_cast<std::int32_t>(file.Individuals().size()), people);
        ASSERT_EQ(static_cast<std::int32_t>(file.Families().size()), counts.families);

        // XRefs of both record kinds are collected first, so each link target can be checked with
        // a set lookup.
        std::set<std::string> individuals, families;
        for (const TGedcomItem* record : file.Individuals())
            individuals.emplace(record->XRef());
        for (const TGedcomItem* record : file.Families())
            families.emplace(record->XRef());
        // Every family sub must name a loaded individual, and every individual sub must name a
        // loaded family.
        for (const TGedcomItem* record : file.Families())
            for (const TGedcomItem* link : record->Subs())
                EXPECT_TRUE(individuals.contains(std::string(link->Pointer()))) << record->XRef();
        for (const TGedcomItem* record : file.Individuals())
            for (const TGedcomItem* link : record->Subs())
                EXPECT_TRUE(families.contains(std::string(link->Pointer()))) << record->XRef();
    }
}

TEST(SyntheticGedcom, SpansTheCenturiesAndHasPedigreeCollapses)
{
    std::istringstream input(Generate(10000, 3));
    TGedcomFile file;
    file.LoadFromStream(input, TGedcomTagSet{"HEAD", "TRLR", "INDI", "FAM", "HUSB", "WIFE", "FAMC", "BIRT", "DATE"});

    int earliest = 9999, latest = 0;
    for (const TGedcomItem* record : file.Individuals()) {
        const TGedcomItem* birth = record->FindSub(TagCode("BIRT"));
        const TGedcomItem* date = birth == nullptr ? nullptr : birth->FindSub(TagCode("DATE"));
        if (date == nullptr)
            continue;
        const std::string_view value = date->Value();
        // The year is read from the last four characters of the date value, so "12 MAR 1643" gives
        // 1643; the test relies on every generated date ending that way.
        const int year = std::stoi(std::string(value.substr(value.size() - 4)));
        earliest = std::min(earliest, year);
        latest = std::max(latest, year);
    }
    // The earliest birth must fall in 1600–1649 and the latest in 1901–2000.
    EXPECT_GE(earliest, 1600);
    EXPECT_LT(earliest, 1650);
    EXPECT_LE(latest, 2000);
    EXPECT_GT(latest, 1900);

    // A pedigree collapse: husband and wife share a grandparent couple.
    std::map<std::string, const TGedcomItem*> familyOf, parentsOf;
    // familyOf maps a family XRef to its record; parentsOf maps an individual's XRef to the family
    // its FAMC link names.
    for (const TGedcomItem* record : file.Families())
        familyOf[std::string(record->XRef())] = record;
    for (const TGedcomItem* record : file.Individuals())
        if (const TGedcomItem* famc = record->FindSub(TagCode("FAMC")))
            parentsOf[std::string(record->XRef())] = familyOf[std::string(famc->Pointer())];
    // Returns the parent families of a person's father and mother, that is, the families in which
    // the grandparents are spouses; a person without FAMC, or a parent without one, adds nothing.
    const auto grandparentFamilies = [&](std::string_view person) {
        std::set<const TGedcomItem*> found;
        const auto parents = parentsOf.find(std::string(person));
        if (parents == parentsOf.end())
            return found;
        for (const char* spouse : {"HUSB", "WIFE"}) {
            const TGedcomItem* link = parents->second->FindSub(TagCode(spouse));
            const auto grand = link == nullptr ? parentsOf.end() : parentsOf.find(std::string(link->Pointer()));
            if (grand != parentsOf.end())
                found.insert(grand->second);
        }
        return found;
    };
    // Counts families whose husband and wife have a grandparent family in common; the break keeps
    // each family counted once.
    int collapses = 0;
    for (const TGedcomItem* record : file.Families()) {
        const TGedcomItem* husband = record->FindSub(TagCode("HUSB"));
        const TGedcomItem* wife = record->FindSub(TagCode("WIFE"));
        if (husband == nullptr || wife == nullptr)
            continue;
        const auto his = grandparentFamilies(husband->Pointer());
        for (const TGedcomItem* family : grandparentFamilies(wife->Pointer()))
            if (his.contains(family)) {
                ++collapses;
                break;
            }
    }
    EXPECT_GT(collapses, 0);
}

}  // namespace
}  // namespace orvane::genealogy
