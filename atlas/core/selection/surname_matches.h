#pragma once

// Surname selection: the surnames of the atlas equal to a typed text without regard to ASCII
// case, and those that only sound alike (equal phonetic key). The keys of the atlas's surnames
// are made once, when the matcher is made, so that each keystroke only compares.

#include <string>
#include <string_view>
#include <vector>

#include "genealogy/gen_items.h"

namespace orvane::atlas {

struct TSurnameMatches {
    // Equal to the text: taken without being offered.
    std::vector<genealogy::TGenSurname*> Exact;
    // Sounding alike: offered for ticking, in the order of the atlas's surname list.
    std::vector<genealogy::TGenSurname*> Similar;
};

class TSurnameMatcher {
public:
    // Keys of the surnames in their list's present order; the list must outlive the matcher.
    explicit TSurnameMatcher(const genealogy::TGenSurnameList& surnames);

    // Nothing for an empty text.
    TSurnameMatches Match(std::string_view text) const;

private:
    struct Keyed {
        genealogy::TGenSurname* Surname;
        std::string Key;
    };
    std::vector<Keyed> keyed_;
};

// Tags := `mode` for every bearer of the exact surnames, then of the similar surnames whose own
// SelectionTag is set (the ones ticked in the list).
void MarkSurnames(const TSurnameMatches& matches, bool mode);

}  // namespace orvane::atlas
