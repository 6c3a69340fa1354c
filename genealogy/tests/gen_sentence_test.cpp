/*
 * Checks how an event's sentence is built from its type's template and how individuals and
 * families report their names. The Sentences fixture adds a man, a woman and a person of unknown
 * sex, then makes one event owned as an Owner value says. The table test clears the database
 * before each case, so those people start fresh every time. Fields in square brackets are filled
 * from the owner's sex or count, the event type's name and the description, and a name proc passed
 * to GetSentence can supply names in place of pronouns.
 */
#include "genealogy/gen_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane::genealogy {
namespace {

// Who owns the event: one individual by sex, a family with both, one or neither spouse, or no one;
// UnknownSexWifeOnly puts the person of unknown sex in the wife's place.
enum class Owner { Man, Woman, UnknownSex, Couple, WifeOnly, HusbandOnly, UnknownSexWifeOnly, NoSpouses, Nobody };

// One row of the table: a label for the failure trace, the owner, the template, the description
// and the sentence GetSentence() must return.
struct SentenceCase {
    const char* what;
    Owner owner;
    const char* sentence;  // the event type's template; null for an event without type
    const char* description;
    const char* expected;
};

class Sentences : public testing::Test {
protected:
    // Adds people with ids 1 to 3 and, when a template is given, event type 1 on every call, then
    // one event with an empty date, no place and an empty note, owned as owner says.
    TGenEvent* makeEvent(Owner owner, const char* sentence, const char* description)
    {
        TGenIndiv* man = reader.AddIndividual(1, "John", "Smith", TGenSex::Male);
        TGenIndiv* woman = reader.AddIndividual(2, "Mary", "Jones", TGenSex::Female);
        TGenIndiv* unknown = reader.AddIndividual(3, "Pat", "Doe", TGenSex::Unknown);
        // Without a template no event type is made, which the "no type" case expects to give an
        // empty sentence.
        TGenEventType* type = sentence ? reader.AddEventType(1, "Birth", sentence) : nullptr;
        const auto familyEvent = [&](TGenIndiv* husband, TGenIndiv* wife) {
            // Family 1 is added with whichever spouses are passed, so null spouses exercise the
            // pronoun fallbacks.
            return reader.AddFamilyEvent(type, reader.AddFamily(1, husband, wife), {}, nullptr, description, "", false);
        };
        const auto indivEvent = [&](TGenIndiv* indiv) {
            return reader.AddIndivEvent(type, indiv, {}, nullptr, description, "", false, false, false, false);
        };
        switch (owner) {
        case Owner::Man: return indivEvent(man);
        case Owner::Woman: return indivEvent(woman);
        case Owner::UnknownSex: return indivEvent(unknown);
        case Owner::Couple: return familyEvent(man, woman);
        case Owner::WifeOnly: return familyEvent(nullptr, woman);
        case Owner::HusbandOnly: return familyEvent(man, nullptr);
        case Owner::UnknownSexWifeOnly: return familyEvent(nullptr, unknown);
        case Owner::NoSpouses: return familyEvent(nullptr, nullptr);
        case Owner::Nobody: return indivEvent(nullptr);
        }
        // Reached only for a value outside the enumerators.
        return nullptr;
    }

    TGenDatabase db;
    // Declared after db, so db is constructed before the reader that adds into it.
    TGenReader reader{db};
};

TEST_F(Sentences, FillEveryFieldForMenWomenUnknownSexAndFamilies)
{
    // Worked example: for the man, [Name] gives "He", [WasWere] "was", [HisHer] "his" and [HimHer]
    // "him"; for a couple [Name] [WasWere] give "They were" while [HisHer] and [HimHer] stay "his"
    // and "him". A template with no description field gets "; " and the trimmed description
    // appended unless it is blank, [ADesc] puts "an" before a description starting with a vowel of
    // either case and "a" before others, and unknown, miscased or unclosed fields stay as written.
    const SentenceCase cases[] = {
        {"man", Owner::Man, "[Name] [WasWere] born; [HisHer] mother saw [HimHer]", "", "He was born; his mother saw him"},
        {"woman", Owner::Woman, "[Name] [WasWere] born; [HisHer] mother saw [HimHer]", "", "She was born; her mother saw her"},
        {"unknown sex", Owner::UnknownSex, "[Name] [WasWere] born; [HisHer] mother saw [HimHer]", "",
         "He/She was born; his/her mother saw him/her"},
        {"couple", Owner::Couple, "[Name] [WasWere] married; [HisHer] [HimHer]", "", "They were married; his him"},
        {"wife only", Owner::WifeOnly, "[Name] [WasWere] married; [HisHer]", "", "She was married; her"},
        {"husband only", Owner::HusbandOnly, "[Name] [WasWere] married; [HisHer]", "", "He was married; his"},
        {"wife of unknown sex", Owner::UnknownSexWifeOnly, "[Name] [WasWere] married", "", "He/She was married"},
        {"no spouses", Owner::NoSpouses, "[Name] [WasWere] married", "", "He/She was married"},
        {"no owner", Owner::Nobody, "[Name] [WasWere] born", "", "He/She was born"},
        {"event name", Owner::Man, "[Name] had a [Event]", "", "He had a Birth"},
        {"default template", Owner::Man, "[Name]: [Event]", "at home", "Birth; at home"},
        {"no type", Owner::Man, nullptr, "", ""},
        {"desc", Owner::Man, "[Name] was a [Desc].", "  farmer ", "He was a farmer."},
        {"desc and adesc", Owner::Man, "[Desc] [ADesc]", "farmer", "farmer [ADesc]"},
        {"adesc apple", Owner::Man, "[Name] ate [ADesc]", "Apple", "He ate an Apple"},
        {"adesc orange", Owner::Man, "[Name] ate [ADesc]", "orange", "He ate an orange"},
        {"adesc umbrella", Owner::Man, "[Name] had [ADesc]", "Umbrella", "He had an Umbrella"},
        {"adesc house", Owner::Man, "[Name] built [ADesc]", "house", "He built a house"},
        {"adesc empty", Owner::Man, "[Name] built [ADesc]", "", "He built "},
        {"appended", Owner::Man, "[Name] was born", "in a barn", "He was born; in a barn"},
        {"blank not appended", Owner::Man, "[Name] was born", "   ", "He was born"},
        {"prepositions", Owner::Man, "[Name] lived[AtDesc][InDesc]", "Leeds", "He livedat Leedsin Leeds"},
        {"at", Owner::Man, "[Name] died [AtDesc]", "home", "He died at home"},
        {"in", Owner::Man, "[Name] lived [InDesc]", "Leeds", "He lived in Leeds"},
        {"on", Owner::Man, "[Name] served [OnDesc]", "HMS Victory", "He served on HMS Victory"},
        {"from", Owner::Man, "[Name] came [FromDesc]", "Cork", "He came from Cork"},
        {"to", Owner::Man, "[Name] went [ToDesc]", "Boston", "He went to Boston"},
        {"preposition without description", Owner::Man, "[Name] moved [ToDesc]", "", "He moved "},
        {"unknown field stays", Owner::Man, "[Name] [Foo]", "", "He [Foo]"},
        {"fields are case-sensitive", Owner::Man, "[name] [Name]", "", "[name] He"},
        {"values are not read as fields", Owner::Man, "[Name]: [Desc]", "[Name] [Event]", "He: [Name] [Event]"},
        {"unclosed bracket", Owner::Man, "[Name] [WasWere", "", "He [WasWere"},
        {"nested bracket", Owner::Man, "[[Name]]", "", "[He]"},
    };
    // Each case starts from an empty database, and the trace names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.Clear();
        const TGenEvent* event = makeEvent(c.owner, c.sentence, c.description);
        EXPECT_EQ(event->GetSentence(), c.expected);
    }
}

TEST_F(Sentences, NameProcSuppliesTheNames)
{
    // Joins both full names with " and ", uses the one that is present, and leaves name untouched
    // when both are null, so the pronoun stays.
    const TGenNameProc fullNames = [](const TGenIndiv* principal, const TGenIndiv* second, std::string& name) {
        if (principal && second)
            name = principal->GetFullName() + " and " + second->GetFullName();
        else if (principal || second)
            name = (principal ? principal : second)->GetFullName();
    };
    EXPECT_EQ(makeEvent(Owner::Man, "[Name]: [Event]", "")->GetSentence(fullNames), "John Smith: Birth");
    EXPECT_EQ(makeEvent(Owner::Couple, "[Name] [WasWere] married", "")->GetSentence(fullNames),
              "John Smith and Mary Jones were married");
    EXPECT_EQ(makeEvent(Owner::WifeOnly, "[Name] [WasWere] married", "")->GetSentence(fullNames),
              "Mary Jones was married");
    // With no owner and no type, this call with a proc gives "He/She: ", unlike the empty sentence
    // the table expects from the call without one.
    EXPECT_EQ(makeEvent(Owner::Nobody, nullptr, "")->GetSentence(fullNames), "He/She: ");
}

// Full names join given names and surname with a space only when both are present, the reverse
// form keeps ", " even with no surname, and a family's display name joins its spouses with " and
// ", shows a lone spouse alone and is empty with none.
TEST(GenNames, FullReverseAndFamilyNames)
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenIndiv* john = reader.AddIndividual(1, "John Henry", "Smith", TGenSex::Male);
    TGenIndiv* nameless = reader.AddIndividual(2, "Ann", "", TGenSex::Female);
    TGenIndiv* empty = reader.AddIndividual(3, "", "", TGenSex::Female);
    EXPECT_EQ(john->GetFullName(), "John Henry Smith");
    EXPECT_EQ(john->GetReverseName(), "Smith, John Henry");
    EXPECT_EQ(nameless->GetReverseName(), ", Ann");
    EXPECT_EQ(nameless->GetFullName(), "Ann");
    EXPECT_EQ(empty->GetFullName(), "");
    EXPECT_EQ(reader.AddFamily(1, john, nameless)->GetDisplayName(), "John Henry Smith and Ann");
    EXPECT_EQ(reader.AddFamily(2, nullptr, nameless)->GetDisplayName(), "Ann");
    EXPECT_EQ(reader.AddFamily(3, nullptr, nullptr)->GetDisplayName(), "");
    EXPECT_TRUE(FlexDateIsEmpty(john->GetBirthDate()));
    EXPECT_EQ(SexName(TGenSex::Female), "Female");
    // The metaphone of the individual's surname equals that of the surname found by its text in
    // the database, and is not empty.
    EXPECT_EQ(john->Surname->GetMetaphone(), db.Surnames.FindName("Smith")->GetMetaphone());
    EXPECT_FALSE(john->Surname->GetMetaphone().empty());
}

}  // namespace
}  // namespace orvane::genealogy
