/*
 * Builds small genealogy databases for tests. Free functions make dates of a year, a day, or a
 * range of years. FamilyFixture methods add people, families, places and events through builder_,
 * taking each new ID from one counter, nextID_, so IDs never repeat across kinds. Events name
 * their type as text, and Type finds an existing event type by that name or creates it once.
 */
#include "family_fixture.h"

#include <string>

namespace orvane::atlas::testing_support {

using namespace genealogy;

TFlexDate Year(int year)
{
    TFlexDate date;
    // Only the year is set; month and day are 0 and there is no qualifier.
    date.Date1 = {static_cast<std::int16_t>(year), 0, 0, TDateQualifier::None};
    return date;
}

TFlexDate Day(int year, int month, int day)
{
    TFlexDate date;
    date.Date1 = {static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
                  TDateQualifier::None};
    return date;
}

TFlexDate Between(int first, int last)
{
    // Date1 holds the first year and Date2 the last, marked as a between range.
    TFlexDate date = Year(first);
    date.Date2 = Year(last).Date1;
    date.Range = TDateRangeKind::Between;
    return date;
}

TGenIndiv* FamilyFixture::Person(std::string_view given, std::string_view surname, TGenSex sex)
{
    // nextID_ is shared by every Add call, so a person and a family never get the same ID.
    return builder_.AddIndividual(nextID_++, given, surname, sex);
}

TGenFamily* FamilyFixture::Family(TGenIndiv* husband, TGenIndiv* wife)
{
    return builder_.AddFamily(nextID_++, husband, wife);
}

TGenEventType* FamilyFixture::Type(std::string_view name)
{
    // A type with the same name is reused, so two births share one event type instead of creating
    // a duplicate.
    for (TGenEventType* type : database_.EventTypes)
        if (type->Name == name)
            return type;
    return builder_.AddEventType(nextID_++, name, "");
}

TGenPlace* FamilyFixture::Place(std::string_view name, double latitude, double longitude)
{
    return builder_.AddPlaceWithCoords(nextID_++, name, latitude, longitude, false, false);
}

TGenEvent* FamilyFixture::Event(TGenIndiv* person, std::string_view type, const TFlexDate& date, TGenPlace* place)
{
    return builder_.AddIndivEvent(Type(type), person, date, place, "", "", false, false, false, false);
}

TGenEvent* FamilyFixture::Event(TGenFamily* family, std::string_view type, const TFlexDate& date, TGenPlace* place)
{
    return builder_.AddFamilyEvent(Type(type), family, date, place, "", "", false);
}

TGenEvent* FamilyFixture::Birth(TGenIndiv* person, const TFlexDate& date, TGenPlace* place)
{
    // Differs from the person overload of Event only in the first boolean passed to the builder;
    // Death below sets the third instead.
    return builder_.AddIndivEvent(Type("Birth"), person, date, place, "", "", true, false, false, false);
}

TGenEvent* FamilyFixture::Death(TGenIndiv* person, const TFlexDate& date, TGenPlace* place)
{
    return builder_.AddIndivEvent(Type("Death"), person, date, place, "", "", false, false, true, false);
}

}  // namespace orvane::atlas::testing_support
