#pragma once

// A small genealogy built through the reader base, for the marker-set tests: people, families,
// event types and places are added with a line each.

#include <memory>
#include <string_view>

#include "genealogy/gen_database.h"
#include "genealogy/gen_reader.h"

namespace orvane::atlas::testing_support {

// A date of the year alone, or of one day.
genealogy::TFlexDate Year(int year);
genealogy::TFlexDate Day(int year, int month, int day);
genealogy::TFlexDate Between(int first, int last);

class FamilyFixture {
public:
    FamilyFixture() : builder_(database_) {}

    genealogy::TGenDatabase& Database() { return database_; }

    genealogy::TGenIndiv* Person(std::string_view given, std::string_view surname,
                                 genealogy::TGenSex sex = genealogy::TGenSex::Unknown);
    genealogy::TGenFamily* Family(genealogy::TGenIndiv* husband, genealogy::TGenIndiv* wife);
    // The type of that name, added on first use.
    genealogy::TGenEventType* Type(std::string_view name);
    // A place with coordinates in degrees (0, 0 is not geocoded).
    genealogy::TGenPlace* Place(std::string_view name, double latitude = 0, double longitude = 0);
    genealogy::TGenEvent* Event(genealogy::TGenIndiv* person, std::string_view type, const genealogy::TFlexDate& date,
                                genealogy::TGenPlace* place);
    genealogy::TGenEvent* Event(genealogy::TGenFamily* family, std::string_view type,
                                const genealogy::TFlexDate& date, genealogy::TGenPlace* place);
    // "Birth" and "Death" events that also become the person's birth and death.
    genealogy::TGenEvent* Birth(genealogy::TGenIndiv* person, const genealogy::TFlexDate& date,
                                genealogy::TGenPlace* place = nullptr);
    genealogy::TGenEvent* Death(genealogy::TGenIndiv* person, const genealogy::TFlexDate& date,
                                genealogy::TGenPlace* place = nullptr);

private:
    genealogy::TGenDatabase database_;
    genealogy::TGenReader builder_;
    int nextID_ = 1;
};

}  // namespace orvane::atlas::testing_support
