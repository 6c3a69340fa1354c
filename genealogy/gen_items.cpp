/*
 * Gives the genealogy items their derived names, dates and coordinates, and gives the place and
 * event lists their name search and date order. Names are built by joining parts and trimming
 * after each step. Coordinates are kept as whole units of 1e-7 degree in an int32 and turned back
 * into degrees when read. Places are found by full name through a binary search over a list first
 * sorted by that same full name.
 */
#include "genealogy/gen_items.h"

#include "genealogy/gen_text.h"
#include "places/metaphone.h"

#include <array>
#include <cmath>
#include <limits>

namespace orvane::genealogy {
namespace {

// Trims in place what TrimBlanks would cut, so that joining names needs no temporary per step.
void trimBlanksInPlace(std::string& text)
{
    // TrimBlanks gives a view into text itself, so its offset from text.data() is the number of
    // leading bytes to cut.
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.size() == text.size())
        return;
    // The size is taken before the erase, because the erase moves the characters the view points
    // at.
    const auto size = trimmed.size();
    text.erase(0, static_cast<std::size_t>(trimmed.data() - text.data()));
    text.resize(size);
}

// Joins the texts with the separator into `joined` (emptied first), trimming after each step: a
// blank or empty part leaves no stray separator at either end.
template <typename Range, typename TextOf>
void joinTrimmedInto(std::string& joined, const Range& parts, std::string_view separator, TextOf textOf)
{
    joined.clear();
    bool first = true;
    for (const auto& part : parts) {
        if (!first)
            joined.append(separator);
        joined.append(textOf(part));
        // Trimming after each part takes what TrimBlanks cuts off the end of one part before the
        // next separator goes in, and off the front of the first part.
        trimBlanksInPlace(joined);
        first = false;
    }
}

template <typename Range, typename TextOf>
std::string joinTrimmed(const Range& parts, std::string_view separator, TextOf textOf)
{
    std::string joined;
    joinTrimmedInto(joined, parts, separator, textOf);
    return joined;
}

// A place's full name, into a string a caller may reuse for many places.
void fullNameInto(std::string& name, const TGenPlace& place)
{
    // The parts are joined in the order of place.Names, with a comma and a space between them.
    joinTrimmedInto(name, place.Names, ", ", [](const TGenPlaceName* part) { return std::string_view(part->Text); });
}

// A missing event gives a default-constructed date.
TFlexDate dateOf(const TGenEvent* event) { return event ? event->Date : TFlexDate{}; }

}  // namespace

std::int32_t DegreesToStored(double degrees)
{
    // Example: 48.8566 degrees scales to 488566000. The int32 range covers about ±214.7 degrees,
    // so every latitude and longitude fits; NaN, infinities and values beyond that range store 0.
    const double scaled = degrees * 10'000'000.0;
    if (!std::isfinite(scaled) || scaled < std::numeric_limits<std::int32_t>::min() ||
        scaled > std::numeric_limits<std::int32_t>::max())
        return 0;
    // nearbyint rounds by the current rounding mode, which is round-to-nearest by default.
    return static_cast<std::int32_t>(std::nearbyint(scaled));
}

double StoredToDegrees(std::int32_t stored) { return stored / 10'000'000.0; }

std::string JoinNameParts(const std::vector<std::string_view>& parts)
{
    return joinTrimmed(parts, ", ", [](std::string_view part) { return part; });
}

std::string_view SexName(TGenSex sex)
{
    constexpr std::array<std::string_view, 3> names{"Unknown", "Male", "Female"};
    const auto index = static_cast<std::size_t>(sex);
    // A value beyond the three known ones is named Unknown.
    return index < names.size() ? names[index] : names[0];
}

TGenSex SexFromLetter(char letter)
{
    // Only M and F, in either case, are recognized; any other letter, a blank included, gives
    // Unknown.
    switch (letter) {
    case 'M':
    case 'm':
        return TGenSex::Male;
    case 'F':
    case 'f':
        return TGenSex::Female;
    default:
        return TGenSex::Unknown;
    }
}

std::string TGenText::GetMetaphone() const { return places::MetaphoneKey(Text, 20); }

std::string TGenIndiv::GetGivenNames() const
{
    return joinTrimmed(GivenNames, " ", [](const TGenGivenName* name) { return std::string_view(name->Text); });
}

std::string TGenIndiv::GetSurnameText() const { return Surname ? Surname->Text : std::string(); }

std::string TGenIndiv::GetFullName() const
{
    // Trimming removes the joining space when the given names or the surname are empty, so a
    // surname on its own comes back without a leading space.
    return std::string(TrimBlanks(GetGivenNames() + " " + GetSurnameText()));
}

std::string TGenIndiv::GetReverseName() const
{
    return std::string(TrimBlanks(GetSurnameText() + ", " + GetGivenNames()));
}

TFlexDate TGenIndiv::GetBirthDate() const { return dateOf(Birth); }

TFlexDate TGenIndiv::GetDeathDate() const { return dateOf(Death); }

std::string TGenFamily::GetDisplayName() const
{
    // Both spouses give "A and B"; one spouse gives that spouse's name; none gives an empty
    // string.
    if (Husband && Wife)
        return Husband->GetFullName() + " and " + Wife->GetFullName();
    if (Husband)
        return Husband->GetFullName();
    if (Wife)
        return Wife->GetFullName();
    return {};
}

TFlexDate TGenFamily::GetMarriageDate() const { return dateOf(Marriage); }

std::string TGenPlace::GetFullName() const
{
    std::string name;
    fullNameInto(name, *this);
    return name;
}

// The last part of Names, or empty when the place has no parts.
std::string TGenPlace::GetLastPart() const { return Names.IsEmpty() ? std::string() : Names.GetItem(Names.GetCount() - 1)->Text; }

double TGenPlace::GetLatitude() const { return StoredToDegrees(Latitude); }

double TGenPlace::GetLongitude() const { return StoredToDegrees(Longitude); }

void TGenPlace::SetLatitude(double degrees) { Latitude = DegreesToStored(degrees); }

void TGenPlace::SetLongitude(double degrees) { Longitude = DegreesToStored(degrees); }

// dynamic_cast gives null when the owner is null or is not an individual; OwnerFamily works the
// same way for families.
TGenIndiv* TGenEvent::OwnerIndiv() const { return dynamic_cast<TGenIndiv*>(Owner); }

TGenFamily* TGenEvent::OwnerFamily() const { return dynamic_cast<TGenFamily*>(Owner); }

std::string TGenEvent::GetTypeName() const { return EventType ? EventType->Name : std::string(); }

std::string TGenEvent::GetPlaceLastPart() const { return Place ? Place->GetLastPart() : std::string(); }

TGenFindResult TGenPlaceList::FindFullName(std::string_view name)
{
    // Sorts first when the list is in any other order, because the binary search below needs
    // full-name order. SortByName sorts by GetFullName, which builds the same text as the key used
    // here.
    if (sortedBy_ != TGenSortOrder::ByText)
        SortByName();
    // One string for every name the search compares, rather than one allocated per step.
    std::string fullName;
    return binarySearch(
        [&fullName](const TGenPlace* place) {
            // Each call overwrites fullName, so a view returned by this lambda is valid only until
            // it runs again.
            fullNameInto(fullName, *place);
            return std::string_view(fullName);
        },
        name);
}

TGenPlace* TGenPlaceList::FindByFullName(std::string_view name)
{
    const TGenFindResult result = FindFullName(name);
    // Index points into the list as it is now sorted by full name.
    return result.Found ? data()[result.Index] : nullptr;
}

void TGenPlaceList::SortByName()
{
    sortByKey([](const TGenPlace* place) { return place->GetFullName(); });
    // Recording the order lets the next FindFullName skip the sort.
    sortedBy_ = TGenSortOrder::ByText;
}

void TGenEventList::SortByDate()
{
    // Stable, so events with the same date and type name keep their order; an event with no type
    // sorts by an empty name, ahead of named types on the same date.
    std::stable_sort(data(), mutableEnd(), [](const TGenEvent* a, const TGenEvent* b) {
        if (const int byDate = CompareFlexDates(a->Date, b->Date); byDate != 0)
            return byDate < 0;
        return a->GetTypeName() < b->GetTypeName();
    });
}

}  // namespace orvane::genealogy
