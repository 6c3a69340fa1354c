#pragma once

// The items of the genealogy database: people, families, events, event types, places and the
// name parts behind the name indexes. Links between items never own what they point to; the
// database owns every item (gen_database.h) and the reader base keeps the links both ways
// (gen_reader.h).

#include "genealogy/flex_date.h"
#include "genealogy/gen_list.h"
#include "genealogy/memory/gen_compact_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::genealogy {

class TGenIndiv;
class TGenFamily;
class TGenEvent;
class TGenEventType;
class TGenPlace;
class TGenGivenName;
class TGenSurname;
class TGenPlaceName;

using TGenIndivList = TGenIDList<TGenIndiv>;
using TGenFamilyList = TGenIDList<TGenFamily>;
using TGenEventTypeList = TGenIDList<TGenEventType>;
using TGenGivenNameList = TGenTextList<TGenGivenName>;
using TGenSurnameList = TGenTextList<TGenSurname>;
using TGenPlaceNameList = TGenTextList<TGenPlaceName>;

class TGenPlaceList : public TGenIDList<TGenPlace> {
public:
    // Searches by the places' full names ("London, England"), sorting by them first when the
    // list is in another order.
    TGenFindResult FindFullName(std::string_view name);
    TGenPlace* FindByFullName(std::string_view name);
    void SortByName();
};

class TGenEventList : public TGenList<TGenEvent> {
public:
    // By date, ties by event type name; leaves SortedBy as it was.
    void SortByDate();
};

inline constexpr std::string_view kDefaultSentence = "[Name]: [Event]";

enum class TGenSex : std::uint8_t { Unknown = 0, Male = 1, Female = 2 };

// "Unknown", "Male", "Female"; GenDB.xml stores their first letters.
std::string_view SexName(TGenSex sex);
// "M" or "m" male, "F" or "f" female, any other letter unknown: as genealogy files mark sex.
TGenSex SexFromLetter(char letter);

class TGenItem {
public:
    TGenItem() = default;
    TGenItem(const TGenItem&) = delete;
    TGenItem& operator=(const TGenItem&) = delete;
    virtual ~TGenItem() = default;

    // Scratch selection state of the marker editors and selection frames. Named apart from the
    // tag codes of genealogy files, which it has nothing to do with.
    bool SelectionTag = false;
};

class TGenIDItem : public TGenItem {
public:
    std::int32_t ID = 0;
};

class TGenText : public TGenItem {
public:
    std::string Text;

    // The phonetic key, for finding names that sound alike.
    std::string GetMetaphone() const;
};

class TGenName : public TGenText {
public:
    TGenIndivList Individuals;  // who bears this name
};

class TGenGivenName final : public TGenName {};

class TGenSurname final : public TGenName {};

class TGenPlaceName final : public TGenText {
public:
    TGenPlaceList Places;  // the places whose full name holds this part
};

class TGenIndiv final : public TGenIDItem {
public:
    // A large file has hundreds of thousands of people: the sex takes the room the list leaves
    // at its end instead of padding of its own (168 bytes a person rather than 176).
    [[no_unique_address]] TGenGivenNameList GivenNames;  // in the order of the name
    TGenSex Sex = TGenSex::Unknown;
    TGenSurname* Surname = nullptr;
    TGenEvent* Birth = nullptr;  // one of Events, chosen by the reader
    TGenEvent* Death = nullptr;
    TGenFamilyList ParentFamilies;  // families in which this person is a child
    TGenFamilyList SpouseFamilies;
    TGenEventList Events;

    std::string GetGivenNames() const;
    std::string GetSurnameText() const;
    std::string GetFullName() const;
    std::string GetReverseName() const;  // "Smith, John"; ", John" without surname
    TFlexDate GetBirthDate() const;
    TFlexDate GetDeathDate() const;
};

class TGenFamily final : public TGenIDItem {
public:
    TGenIndiv* Husband = nullptr;
    TGenIndiv* Wife = nullptr;
    TGenEvent* Marriage = nullptr;
    TGenIndivList Children;
    TGenEventList Events;

    std::string GetDisplayName() const;  // "John Smith and Mary Jones"
    TFlexDate GetMarriageDate() const;
};

class TGenEventType final : public TGenIDItem {
public:
    TGenEventList Events;
    std::string Name;
    std::string Sentence{kDefaultSentence};
};

class TGenPlace final : public TGenIDItem {
public:
    TGenEventList Events;
    TGenPlaceNameList Names;  // the parts of the name in text order
    std::string Standardized;
    // Degrees times 10,000,000; 0 and 0 together mean not geocoded.
    std::int32_t Latitude = 0;
    std::int32_t Longitude = 0;

    std::string GetFullName() const;
    std::string GetLastPart() const;
    bool IsGeocoded() const { return Latitude != 0 || Longitude != 0; }
    double GetLatitude() const;
    double GetLongitude() const;
    // Round to the nearest stored unit; a value that is not finite or lies outside the stored
    // range is taken as 0, the value of an unknown coordinate.
    void SetLatitude(double degrees);
    void SetLongitude(double degrees);
};

// Fills in the name text of a sentence: called with the principal, the second person (either may
// be null) and the pronoun chosen so far, which it may replace.
using TGenNameProc = std::function<void(const TGenIndiv* principal, const TGenIndiv* second, std::string& nameText)>;

// A large file has millions of events, so an event is kept small: the date fills the room the
// base leaves, and the description, which few events have, takes one pointer.
class TGenEvent final : public TGenItem {
public:
    TFlexDate Date;
    TGenEventType* EventType = nullptr;
    TGenIDItem* Owner = nullptr;  // the individual or family it belongs to, or null
    TGenPlace* Place = nullptr;
    TGenCompactText Description;

    TGenIndiv* OwnerIndiv() const;
    TGenFamily* OwnerFamily() const;
    std::string GetTypeName() const;
    std::string GetPlaceLastPart() const;
    // The event as a sentence, from its type's template.
    std::string GetSentence(const TGenNameProc& nameProc = {}) const;
};

// Degrees as places store them: times 10,000,000 rounded to the nearest unit; a value that is
// not finite or lies outside the stored range gives 0, the value of an unknown coordinate.
std::int32_t DegreesToStored(double degrees);
// The stored value in degrees.
double StoredToDegrees(std::int32_t stored);

// Joins name parts with ", ", trimming after each step, as people and places show them.
std::string JoinNameParts(const std::vector<std::string_view>& parts);

}  // namespace orvane::genealogy
