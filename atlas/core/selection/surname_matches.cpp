#include "atlas/core/selection/surname_matches.h"

#include "engine/core/base/ascii_text.h"
#include "places/metaphone.h"

namespace orvane::atlas {

using genealogy::TGenIndiv;
using genealogy::TGenSurname;

namespace {

// The length the surnames' own keys are made with (TGenText::GetMetaphone).
constexpr int kSurnameKeyLength = 20;

void markBearers(const TGenSurname& surname, bool mode)
{
    for (TGenIndiv* person : surname.Individuals)
        person->SelectionTag = mode;
}

}  // namespace

TSurnameMatcher::TSurnameMatcher(const genealogy::TGenSurnameList& surnames)
{
    keyed_.reserve(surnames.GetCount());
    for (TGenSurname* surname : surnames)
        keyed_.push_back({surname, surname->GetMetaphone()});
}

TSurnameMatches TSurnameMatcher::Match(std::string_view text) const
{
    TSurnameMatches matches;
    if (text.empty())
        return matches;
    // A text without letters has an empty key, as have surnames without ASCII letters: they do
    // not sound alike.
    const std::string key = places::MetaphoneKey(text, kSurnameKeyLength);
    for (const Keyed& keyed : keyed_) {
        if (engine::EqualsIgnoringAsciiCase(keyed.Surname->Text, text))
            matches.Exact.push_back(keyed.Surname);
        else if (!key.empty() && keyed.Key == key)
            matches.Similar.push_back(keyed.Surname);
    }
    return matches;
}

void MarkSurnames(const TSurnameMatches& matches, bool mode)
{
    for (const TGenSurname* surname : matches.Exact)
        markBearers(*surname, mode);
    for (const TGenSurname* surname : matches.Similar)
        if (surname->SelectionTag)
            markBearers(*surname, mode);
}

}  // namespace orvane::atlas
