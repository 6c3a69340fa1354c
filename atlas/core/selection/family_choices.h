#pragma once

// The families a person can be selected through, as the family selection lists them: first the
// families the person is a child in ("As a child of John Smith and Mary Jones"), then those the
// person is a spouse in ("As a husband of Mary Jones"), each in the person's own order.

#include <string>
#include <vector>

#include "genealogy/gen_items.h"

namespace orvane::atlas {

struct TFamilyChoice {
    std::string Text;
    genealogy::TGenFamily* Family;
};

std::vector<TFamilyChoice> FamilyChoices(const genealogy::TGenIndiv& person);

// Given names, a blank and the surname, trimmed of outer blanks.
std::string FamilyMemberName(const genealogy::TGenIndiv& person);

}  // namespace orvane::atlas
