/*
 * Turns a person's parent and spouse families into labelled choices, each holding its label and a
 * pointer to its family; the labels name the other members through FamilyMemberName.
 */
#include "atlas/core/selection/family_choices.h"

#include "genealogy/gen_text.h"

namespace orvane::atlas {

using genealogy::TGenFamily;
using genealogy::TGenIndiv;

std::string FamilyMemberName(const TGenIndiv& person)
{
    // Trimming covers a missing part: a person without given names gives just the surname, with no
    // leading blank.
    return std::string(genealogy::TrimBlanks(person.GetGivenNames() + " " + person.GetSurnameText()));
}

namespace {

std::string childText(const TGenFamily& family)
{
    if (family.Husband && family.Wife)
        return "As a child of " + FamilyMemberName(*family.Husband) + " and " + FamilyMemberName(*family.Wife);
    if (family.Husband)
        return "As a child of " + FamilyMemberName(*family.Husband);
    if (family.Wife)
        return "As a child of " + FamilyMemberName(*family.Wife);
    return "As a child";
}

std::string spouseText(const TGenIndiv& person, const TGenFamily& family)
{
    // Compared by address, so the person must be the very object the family points to; a person in
    // neither role gets "As a spouse".
    if (family.Husband == &person)
        return family.Wife ? "As a husband of " + FamilyMemberName(*family.Wife) : "As a husband";
    if (family.Wife == &person)
        return family.Husband ? "As a wife of " + FamilyMemberName(*family.Husband) : "As a wife";
    return "As a spouse";
}

}  // namespace

std::vector<TFamilyChoice> FamilyChoices(const TGenIndiv& person)
{
    std::vector<TFamilyChoice> choices;
    for (TGenFamily* family : person.ParentFamilies)
        choices.push_back({childText(*family), family});
    for (TGenFamily* family : person.SpouseFamilies)
        choices.push_back({spouseText(person, *family), family});
    return choices;
}

}  // namespace orvane::atlas
