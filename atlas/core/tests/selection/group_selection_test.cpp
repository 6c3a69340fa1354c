/*
 * Runs the group selection rules on small family trees built in memory. The walks go up or down a
 * pedigree and set or clear each reached person's SelectionTag, and other tests cover the family
 * choices offered for a person, surname matches by equal name and by sound, and the helpers that
 * count tags and rewrite select/unselect wording. The Pedigree fixture builds one fixed tree, and
 * each case clears the tags before it walks. marked() reads the result back as a set of given
 * names. The tests outside the fixture build their own databases for a cycle, a 200,000-generation
 * line and the texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "atlas/core/selection/family_choices.h"
#include "atlas/core/selection/relative_walks.h"
#include "atlas/core/selection/selection_rules.h"
#include "atlas/core/selection/surname_matches.h"
#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"
#include "places/metaphone.h"

namespace orvane::atlas {
namespace {

using genealogy::TGenFamily;
using genealogy::TGenIndiv;
using genealogy::TGenSex;

// A pedigree with a cousin marriage (Dan and Ella share the grandparents Adam and Eve), a second
// wife of an ancestor and a sibling of the person the ancestor walks start from:
//
//   Adam + Eve ─┬─ Bob + Beth ─┬─ Dan ─┐            Bob + Beatrix (no children)
//               │              └─ Dora │
//               └─ Carl + Cora ── Ella ┴─ Finn + Gina ── Hal + Ivy ── Jack
//                                        └ Fay
class Pedigree : public ::testing::Test {
protected:
    // Every person gets the next ID and the surname Stone, so given names alone tell them apart in
    // marked().
    TGenIndiv* person(const char* given, TGenSex sex = TGenSex::Unknown)
    {
        return reader_.AddIndividual(nextID_++, given, "Stone", sex);
    }
    // The family takes the next ID too, and the children are added to it in the order given.
    TGenFamily* family(TGenIndiv* husband, TGenIndiv* wife, std::vector<TGenIndiv*> children = {})
    {
        TGenFamily* made = reader_.AddFamily(nextID_++, husband, wife);
        for (TGenIndiv* child : children)
            reader_.AddChild(made, child);
        return made;
    }

    // Collects the given names of every individual whose SelectionTag is set. A set is used, so
    // the walk's order does not matter.
    std::set<std::string> marked() const
    {
        std::set<std::string> names;
        for (const TGenIndiv* person : database_.Individuals)
            if (person->SelectionTag)
                names.insert(person->GetGivenNames());
        return names;
    }

    genealogy::TGenDatabase database_;
    genealogy::TGenReader reader_{database_};
    // Members initialise in declaration order, so database_, reader_ and nextID_ must stay above
    // the people and families that use them.
    int nextID_ = 1;

    TGenIndiv* adam = person("Adam", TGenSex::Male);
    TGenIndiv* eve = person("Eve", TGenSex::Female);
    TGenIndiv* bob = person("Bob", TGenSex::Male);
    TGenIndiv* beth = person("Beth", TGenSex::Female);
    TGenIndiv* beatrix = person("Beatrix", TGenSex::Female);
    TGenIndiv* carl = person("Carl", TGenSex::Male);
    TGenIndiv* cora = person("Cora", TGenSex::Female);
    TGenIndiv* dan = person("Dan", TGenSex::Male);
    TGenIndiv* dora = person("Dora", TGenSex::Female);
    TGenIndiv* ella = person("Ella", TGenSex::Female);
    TGenIndiv* finn = person("Finn", TGenSex::Male);
    TGenIndiv* fay = person("Fay", TGenSex::Female);
    TGenIndiv* gina = person("Gina", TGenSex::Female);
    TGenIndiv* hal = person("Hal", TGenSex::Male);
    TGenIndiv* ivy = person("Ivy", TGenSex::Female);
    TGenIndiv* jack = person("Jack", TGenSex::Male);
    // bobBeatrix has no children, so a walk reaches Beatrix only as Bob's spouse.
    TGenFamily* adamEve = family(adam, eve, {bob, carl});
    TGenFamily* bobBeth = family(bob, beth, {dan, dora});
    TGenFamily* bobBeatrix = family(bob, beatrix);
    TGenFamily* carlCora = family(carl, cora, {ella});
    TGenFamily* danElla = family(dan, ella, {finn, fay});
    TGenFamily* finnGina = family(finn, gina, {hal});
    TGenFamily* halIvy = family(hal, ivy, {jack});
};

TEST_F(Pedigree, DescendantWalksMarkTheGenerationsAskedForButNeverTheRoot)
{
    struct Case {
        TDescendantOptions options;
        std::set<std::string> expected;
    };
    // Walking down from Bob, generation 1 is Dan and Dora. With spouses, Ella joins as Dan's wife,
    // while Bob's own wives Beth and Beatrix stay unmarked. Zero generations marks nobody.
    const std::vector<Case> cases = {
        // The children only; with spouses the children's spouses, never the root's own wife.
        {{1, false}, {"Dan", "Dora"}},
        {{1, true}, {"Dan", "Dora", "Ella"}},
        {{2, false}, {"Dan", "Dora", "Finn", "Fay"}},
        {{kAllGenerations, false}, {"Dan", "Dora", "Finn", "Fay", "Hal", "Jack"}},
        {{kAllGenerations, true}, {"Dan", "Dora", "Ella", "Finn", "Fay", "Gina", "Hal", "Ivy", "Jack"}},
        {{0, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("generations " + std::to_string(c.options.Generations));
        // The walk only sets tags, so marks from the previous case would remain without this
        // clear.
        database_.ClearTags();
        MarkDescendants(bob, c.options, true);
        EXPECT_EQ(marked(), c.expected);
    }
}

TEST_F(Pedigree, AncestorWalksTakeSiblingsAndSpousesOfAncestorsOnly)
{
    struct Case {
        TAncestorOptions options;
        std::set<std::string> expected;
    };
    // Walking up from Finn, generation 1 is his parents Dan and Ella. Gina and Fay are never
    // marked even with the options on.
    const std::vector<Case> cases = {
        {{1, false, false}, {"Dan", "Ella"}},
        // Adam and Eve are reached through both parents: marked once, nothing more.
        {{kAllGenerations, false, false}, {"Dan", "Ella", "Bob", "Beth", "Carl", "Cora", "Adam", "Eve"}},
        // Bob's second wife, but not Finn's own wife.
        {{kAllGenerations, true, false}, {"Dan", "Ella", "Bob", "Beth", "Beatrix", "Carl", "Cora", "Adam", "Eve"}},
        // Dan's sister Dora, but not Finn's own sister Fay.
        {{kAllGenerations, false, true}, {"Dan", "Dora", "Ella", "Bob", "Beth", "Carl", "Cora", "Adam", "Eve"}},
        {{2, false, true}, {"Dan", "Dora", "Ella", "Bob", "Beth", "Carl", "Cora"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("generations " + std::to_string(c.options.Generations));
        database_.ClearTags();
        MarkAncestors(finn, c.options, true);
        EXPECT_EQ(marked(), c.expected);
    }
}

TEST_F(Pedigree, UnselectModeClearsWhatTheWalkReachesAndNothingElse)
{
    SetAllTags(database_.Individuals, true);
    // Unselect mode clears Finn's parents. The spouse option adds nobody here because Dan and Ella
    // are each other's spouse, so Finn and the grandparents keep their tags.
    MarkAncestors(finn, {1, true, false}, false);
    EXPECT_FALSE(dan->SelectionTag);
    EXPECT_FALSE(ella->SelectionTag);
    EXPECT_TRUE(finn->SelectionTag);
    EXPECT_TRUE(bob->SelectionTag);

    // MarkFamily clears Hal, Ivy and their child Jack. Hal's mother Gina keeps her tag.
    MarkFamily(*halIvy, false);
    EXPECT_EQ(marked(), (std::set<std::string>{"Adam", "Eve", "Bob", "Beth", "Beatrix", "Carl", "Cora", "Dora", "Finn",
                                               "Fay", "Gina"}));
}

TEST_F(Pedigree, WalksWithoutAPersonMarkNobody)
{
    // A null person is accepted and marks nothing.
    MarkAncestors(nullptr, {kAllGenerations, true, true}, true);
    MarkDescendants(nullptr, {kAllGenerations, true}, true);
    EXPECT_TRUE(marked().empty());
}

TEST(RelativeWalks, CorruptLinksThatFormACycleEndAndLeaveTheRootUnmarked)
{
    genealogy::TGenDatabase database;
    genealogy::TGenReader reader(database);
    TGenIndiv* first = reader.AddIndividual(1, "First", "Loop", TGenSex::Male);
    TGenIndiv* second = reader.AddIndividual(2, "Second", "Loop", TGenSex::Male);
    // Each is the other's father.
    reader.AddChild(reader.AddFamily(3, first, nullptr), second);
    // The walk still ends here and marks second. The root stays unmarked even though the cycle
    // leads back to it.
    reader.AddChild(reader.AddFamily(4, second, nullptr), first);

    MarkAncestors(first, {kAllGenerations, true, true}, true);
    EXPECT_TRUE(second->SelectionTag);
    EXPECT_FALSE(first->SelectionTag);

    database.ClearTags();
    MarkDescendants(first, {kAllGenerations, false}, true);
    EXPECT_TRUE(second->SelectionTag);
    EXPECT_FALSE(first->SelectionTag);
}

TEST(RelativeWalks, AVeryLongLineIsWalkedWithoutRecursion)
{
    genealogy::TGenDatabase database;
    genealogy::TGenReader reader(database);
    // The walk must finish this deep line and tag every child, which is every individual but the
    // root.
    constexpr int kGenerations = 200000;
    TGenIndiv* root = reader.AddIndividual(1, "Root", "Line", TGenSex::Male);
    TGenIndiv* parent = root;
    for (int i = 0; i < kGenerations; ++i) {
        TGenIndiv* child = reader.AddIndividual(2 * i + 2, "Child", "Line", TGenSex::Male);
        // Children take IDs 2i+2 and families 2i+3, so no ID repeats after the root's 1.
        reader.AddChild(reader.AddFamily(2 * i + 3, parent, nullptr), child);
        parent = child;
    }
    MarkDescendants(root, {kAllGenerations, true}, true);
    EXPECT_EQ(CountTagged(database.Individuals), static_cast<std::size_t>(kGenerations));
    EXPECT_TRUE(parent->SelectionTag);
}

TEST(FamilyChoices, ListChildFamiliesThenSpouseFamiliesWithTheirTexts)
{
    genealogy::TGenDatabase database;
    genealogy::TGenReader reader(database);
    TGenIndiv* john = reader.AddIndividual(1, "John Henry", "Smith", TGenSex::Male);
    TGenIndiv* mary = reader.AddIndividual(2, "Mary", "Jones", TGenSex::Female);
    TGenIndiv* anne = reader.AddIndividual(3, "Anne", "", TGenSex::Female);
    TGenIndiv* child = reader.AddIndividual(4, "Kit", "Smith", TGenSex::Unknown);
    // Kit has four child families: both parents, mother only, father only, neither. The texts
    // follow that order, then the spouse families.
    reader.AddChild(reader.AddFamily(5, john, mary), child);
    reader.AddChild(reader.AddFamily(6, nullptr, mary), child);
    reader.AddChild(reader.AddFamily(7, john, nullptr), child);
    reader.AddChild(reader.AddFamily(8, nullptr, nullptr), child);

    TGenIndiv* ned = reader.AddIndividual(13, "Ned", "Hall", TGenSex::Male);
    TGenFamily* withWife = reader.AddFamily(9, ned, anne);
    TGenFamily* alone = reader.AddFamily(10, ned, nullptr);
    TGenFamily* asWife = reader.AddFamily(11, ned, mary);
    // A family that lists the person as a spouse without naming them husband or wife.
    TGenFamily* unnamed = reader.AddFamily(12, nullptr, nullptr);
    // unnamed is put straight into Kit's spouse families with neither husband nor wife set, and
    // gives the bare "As a spouse".
    child->SpouseFamilies.Add(unnamed);

    std::vector<std::string> texts;
    for (const TFamilyChoice& choice : FamilyChoices(*child))
        texts.push_back(choice.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"As a child of John Henry Smith and Mary Jones", "As a child of Mary Jones",
                                               "As a child of John Henry Smith", "As a child", "As a spouse"}));

    texts.clear();
    for (const TFamilyChoice& choice : FamilyChoices(*ned))
        texts.push_back(choice.Text);
    // Ned is husband in all three families. The wife's full name is added when there is a wife,
    // and Anne, with an empty surname, shows as just Anne.
    EXPECT_EQ(texts, (std::vector<std::string>{"As a husband of Anne", "As a husband", "As a husband of Mary Jones"}));
    texts.clear();
    // Only Mary's choice for asWife is kept, since she belongs to other families too.
    for (const TFamilyChoice& choice : FamilyChoices(*mary))
        if (choice.Family == asWife)
            texts.push_back(choice.Text);
    EXPECT_EQ(texts, std::vector<std::string>{"As a wife of Ned Hall"});
    // Each choice also carries its family: Anne's first is withWife, and Ned's second is the
    // family without a wife.
    EXPECT_EQ(FamilyChoices(*anne).front().Family, withWife);
    EXPECT_EQ(FamilyChoices(*ned)[1].Family, alone);
}

TEST(SurnameMatches, EqualNamesAreTakenAndSoundAlikesOffered)
{
    genealogy::TGenDatabase database;
    genealogy::TGenReader reader(database);
    TGenIndiv* smith = reader.AddIndividual(1, "Al", "Smith", TGenSex::Male);
    TGenIndiv* smyth = reader.AddIndividual(2, "Bo", "Smyth", TGenSex::Male);
    TGenIndiv* jones = reader.AddIndividual(3, "Cy", "Jones", TGenSex::Male);
    // Unless Smyth and SMITH share a metaphone key, the Similar check below cannot hold.
    ASSERT_EQ(places::MetaphoneKey("Smyth", 20), places::MetaphoneKey("SMITH", 20));

    const TSurnameMatcher matcher(database.Surnames);
    // Exact ignores case, so "SMITH" finds Smith. Smyth, equal only by sound, goes to Similar.
    const TSurnameMatches matches = matcher.Match("SMITH");
    ASSERT_EQ(matches.Exact.size(), 1U);
    EXPECT_EQ(matches.Exact.front(), smith->Surname);
    ASSERT_EQ(matches.Similar.size(), 1U);
    EXPECT_EQ(matches.Similar.front(), smyth->Surname);
    EXPECT_TRUE(matcher.Match("").Exact.empty());
    // An empty text matches nothing, either by name or by sound.
    EXPECT_TRUE(matcher.Match("").Similar.empty());
    // No letters, no key: nothing sounds like it.
    EXPECT_TRUE(matcher.Match("123").Similar.empty());

    // Bearers of the equal surname always; of a similar one only when it is ticked.
    database.Surnames.ClearTags();
    MarkSurnames(matches, true);
    EXPECT_TRUE(smith->SelectionTag);
    EXPECT_FALSE(smyth->SelectionTag);
    // Ticking the Smyth surname record and matching again brings its bearer in. Jones is in
    // neither list.
    smyth->Surname->SelectionTag = true;
    MarkSurnames(matcher.Match("SMITH"), true);
    EXPECT_TRUE(smyth->SelectionTag);
    EXPECT_FALSE(jones->SelectionTag);
}

TEST(SelectionRules, EveryoneTickedCountsAnEmptyListAsAll)
{
    genealogy::TGenDatabase database;
    // An empty list counts as all tagged.
    EXPECT_TRUE(AllTagged(database.Individuals));
    genealogy::TGenReader reader(database);
    TGenIndiv* first = reader.AddIndividual(1, "A", "B", TGenSex::Male);
    TGenIndiv* second = reader.AddIndividual(2, "C", "D", TGenSex::Male);
    EXPECT_FALSE(AllTagged(database.Individuals));
    second->SelectionTag = true;
    // TaggedItems returns the tagged entries themselves, here just second.
    EXPECT_EQ(TaggedItems(database.Individuals), std::vector<TGenIndiv*>{second});
    first->SelectionTag = true;
    EXPECT_TRUE(AllTagged(database.Individuals));
    EXPECT_EQ(CountTagged(database.Individuals), 2U);
}

TEST(SelectionRules, SelectModeRewritesBothWordsBothWays)
{
    struct Case {
        const char* select;
        const char* unselect;
    };
    // The word is also rewritten at the very start of a text and keeps its capital letter, as the
    // first and third cases show.
    const Case cases[] = {
        {"Select Family", "Unselect Family"},
        {" What families do you want to select? ", " What families do you want to unselect? "},
        {"Select; select", "Unselect; unselect"},
        {"selected", "selected"},  // only " select" after a blank changes
        {"Name : John", "Name : John"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewriteSelectMode(c.select, false), c.unselect);
        // Both directions are checked on every pair, so the rewriting undoes itself exactly for
        // these texts.
        EXPECT_EQ(RewriteSelectMode(c.unselect, true), c.select);
    }
    EXPECT_EQ(SelectedCountText(2), "2 selected");
}

}  // namespace
}  // namespace orvane::atlas
