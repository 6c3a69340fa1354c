#pragma once

// What the fields of Family Tree Maker records mean: the packed date and the built-in event
// types with the facts they stand for.
//
// The packed date, a 32-bit word W: bits 0-2 the kind, 3-8 the day, 9-15 the month, 16-31 the
// year. Kinds: 0 before, 1 about, 3 after, 2, 5 and 7 a plain date; 4 a span of the years in
// bits 20-31 and 4-15 (no day or month); 6 a range whose second date is a second word W2 of
// the same layout (its year, when 0, taken from W).

#include <cstdint>
#include <span>
#include <string_view>

#include "genealogy/flex_date.h"

namespace orvane::genealogy {

// The date of a word and, for kind 6, its second word; normalised.
TFlexDate DecodeFTMDate(std::uint32_t word, std::uint32_t second);

struct TFtmEventType {
    std::int32_t ID;
    std::string_view Name;
    std::string_view Sentence;  // empty: the default sentence
};

// The event types every import starts with.
std::span<const TFtmEventType> FtmBuiltinEventTypes();

namespace ftm_type {
inline constexpr std::int32_t kBirth = 0;
inline constexpr std::int32_t kDeath = 1;
inline constexpr std::int32_t kFirstNumberedFact = 2;  // "Fact 1" .. "Fact 13" are 2..14
inline constexpr std::int32_t kFamilyBegin = 16;
inline constexpr std::int32_t kFamilyEnd = 17;
inline constexpr std::int32_t kMarriageFact = 18;
inline constexpr std::int32_t kChristening = 2067;
inline constexpr std::int32_t kBurial = 2061;
inline constexpr std::int32_t kMarriage = 4098;
inline constexpr std::int32_t kDivorce = 4114;
// A family's begin and end facts take the type of this base plus their kind.
inline constexpr std::int32_t kBeginKindBase = 4096;
inline constexpr std::int32_t kEndKindBase = 4112;
}  // namespace ftm_type

// Types whose text is the event's description rather than its place.
bool IsFtmDescriptiveType(std::int32_t id);
// Types whose place text is a temple code.
bool IsFtmTempleType(std::int32_t id);
// Whether a fact-type block may define a type with this ID (the ranges the built-in types
// leave free).
bool IsFtmUserTypeID(std::int32_t id);

}  // namespace orvane::genealogy
