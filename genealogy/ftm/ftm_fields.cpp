/*
 * Turns the packed 32-bit date words of Family Tree Maker records into flexible dates, and holds
 * the constant tables of built-in event types and of the type IDs that need special handling.
 * DecodeFTMDate chooses a layout from the low three bits and reads the second word only for a
 * range; partOf unpacks day, month and year from either word. The lookups are linear scans of
 * small constant arrays, and the ID ranges accepted for user types hold none of the built-in IDs.
 */
#include "genealogy/ftm/ftm_fields.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orvane::genealogy {

namespace {

// Family begin kinds map to 4096 plus the kind and end kinds to 4112 plus the kind: begin kind 3
// is 4099 "Friends", end kind 6 is 4118 "Separation". IDs 15 and 19 have no entry, so a lookup of
// them finds no type.
constexpr auto kBuiltinTypes = std::to_array<TFtmEventType>({
    {0, "Birth", "[Name] was born"},
    {1, "Death", "[Name] died [Desc]"},
    {2, "Fact 1", ""},
    {3, "Fact 2", ""},
    {4, "Fact 3", ""},
    {5, "Fact 4", ""},
    {6, "Fact 5", ""},
    {7, "Fact 6", ""},
    {8, "Fact 7", ""},
    {9, "Fact 8", ""},
    {10, "Fact 9", ""},
    {11, "Fact 10", ""},
    {12, "Fact 11", ""},
    {13, "Fact 12", ""},
    {14, "Fact 13", ""},
    {16, "Family Begin Fact", ""},
    {17, "Family End Fact", ""},
    {18, "Marriage Fact", ""},
    {20, "Name", "[Name] was also known as [Desc]"},
    {2048, "Adoption", "[Name] was adopted"},
    {2049, "Excommunication", "[Name] was excommunicated"},
    {2050, "Baptism", "[Name] was baptized"},
    {2051, "First Communion", "[Name] received first communion"},
    {2052, "LDS Baptism", "[Name] [WasWere] baptized in The Church of Jesus Christ of Latter-day Saints"},
    {2053, "Graduated", "[Name] graduated"},
    {2054, "Bar Mitzvah", "[Name] celebrated his bar mitzvah"},
    {2055, "Immigration", "[Name] immigrated"},
    {2056, "Bas Mitzvah", "[Name] celebrated her bas mitzvah"},
    {2057, "Military Service", "[Name] served in the military"},
    {2058, "Blessing", "[Name] was blessed"},
    {2059, "LDS Mission", "[Name] served an LDS Mission"},
    {2060, "Namesake", "[Name] was named after [Desc]"},
    {2061, "Burial", "[Name] was buried"},
    {2062, "Nationality", "[Name] was [Desc]"},
    {2063, "Caste", "[Name] was associated with [Desc]"},
    {2064, "Naturalization", "[Name] was naturalized"},
    {2065, "Census", "[Name] appeared in the census"},
    {2066, "Occupation", "[Name] was [ADesc]"},
    {2067, "Christening", "[Name] was christened"},
    {2068, "Ordination", "[Name] was ordained"},
    {2069, "Confirmation", "[Name] was confirmed"},
    {2070, "Probate", "[Name] had [HisHer] estate probated"},
    {2071, "LDS Confirmation", "[Name] [WasWere] confirmed in The Church of Jesus Christ of Latter-day Saints"},
    {2072, "Property", "[Name] owned [Desc]"},
    {2073, "Cremation", "[Name] was cremated"},
    {2074, "Religion", "[Name] was [Desc]"},
    {2075, "Degree", "[Name] received a degree"},
    {2076, "Residence", "[Name] lived [Desc]"},
    {2077, "Retirement", "[Name] retired"},
    {2078, "Education", "[Name] was educated [Desc]"},
    {2079, "LDS Sealing to Parents",
     "[Name] [WasWere] sealed to [HisHer] parents in The Church of Jesus Christ of Latter-day Saints"},
    {2080, "Elected", "[Name] was elected as [Desc]"},
    {2081, "Social Security Number", "[Name] had Social Security Number [Desc]"},
    {2082, "Emigration", "[Name] emigrated"},
    {2083, "Temple", ""},
    {2084, "LDS Endowment", "[Name] [WasWere] endowed in The Church of Jesus Christ of Latter-day Saints"},
    {2085, "Will", "[Name] signed a will"},
    {3072, "Divorce Filed", "[Name] filed for divorce"},
    {3073, "Engagement", "[Name] were engaged"},
    {3074, "Marriage Bann", "[Name] had marriage banns published"},
    {3075, "Marriage Contract", "[Name] signed a marriage contract"},
    {3076, "Marriage License", "[Name] obtained a marriage license"},
    {3077, "Marriage Settlement", "[Name] obtained a marriage settlement"},
    {3078, "LDS Sealing to Spouse", "[Name] [WasWere] sealed to each other in The Church of Jesus Christ of Latter-day Saints"},
    {4097, "Unknown-Begin", ""},
    {4098, "Marriage", "[Name] were married"},
    {4099, "Friends", "[Name] were friends"},
    {4100, "Partners", "[Name] were partners"},
    {4101, "Single", "[Name] were single"},
    {4102, "Other-Begin", ""},
    {4103, "Private-Begin", ""},
    {4112, "Annulment", "[Name] had their marriage annulled"},
    {4113, "Death of One Spouse", ""},
    {4114, "Divorce", "[Name] were divorced"},
    {4115, "None-Ending", ""},
    {4116, "Ongoing-Ending", ""},
    {4117, "Other-Ending", ""},
    {4118, "Separation", "[Name] were separated"},
    {4119, "Unknown-Ending", ""},
    {4120, "Private-Ending", ""},
    {65521, "Description", "[Name] was described as [Desc]"},
    {65522, "Medical Information", ""},
});

// Each listed type's sentence shows [Desc] or [ADesc]. Death's sentence does too, but it is not
// listed: the reader takes its description from a chain of its own and keeps its text as a place.
constexpr std::array<std::int32_t, 12> kDescriptiveTypes{20,   2060, 2062, 2063, 2066, 2072,
                                                         2074, 2076, 2078, 2080, 2081, 65521};
// Four of the LDS types (Baptism, Sealing to Parents, Endowment, Sealing to Spouse); LDS
// Confirmation, 2071, is not among them.
constexpr std::array<std::int32_t, 4> kTempleTypes{2052, 2079, 2084, 3078};

TFlexDatePart partOf(std::uint32_t word, TDateQualifier qualifier)
{
    TFlexDatePart part;
    // Day takes 6 bits (0 to 63) and month 7 bits (0 to 127), so values beyond the calendar pass
    // on to NormalizeFlexDate. The year, at most 65535, is clamped to 32767 to fit int16. Example:
    // 0x07D00C5A has kind 2, day 11, month 6, year 2000, a plain 11 June 2000.
    part.Day = static_cast<std::uint8_t>((word >> 3) & 0x3F);
    part.Month = static_cast<std::uint8_t>((word >> 9) & 0x7F);
    part.Year = static_cast<std::int16_t>(std::min<std::uint32_t>(word >> 16, std::numeric_limits<std::int16_t>::max()));
    part.Qualifier = qualifier;
    return part;
}

}  // namespace

TFlexDate DecodeFTMDate(std::uint32_t word, std::uint32_t second)
{
    TFlexDate date;
    // The low three bits choose the layout; the other bits are read differently per kind.
    switch (word & 7) {
    case 0:
        date.Date1 = partOf(word, TDateQualifier::Before);
        break;
    case 1:
        date.Date1 = partOf(word, TDateQualifier::About);
        break;
    case 3:
        date.Date1 = partOf(word, TDateQualifier::After);
        break;
    case 4:
        // Two 12-bit years and no day or month: the word (1900 << 20) | (1910 << 4) | 4 gives
        // between 1900 and 1910.
        date.Date1.Year = static_cast<std::int16_t>(word >> 20);
        date.Date1.Qualifier = TDateQualifier::None;
        date.Date2.Year = static_cast<std::int16_t>((word >> 4) & 0xFFF);
        date.Date2.Qualifier = TDateQualifier::None;
        date.Range = TDateRangeKind::Between;
        break;
    case 6:
        date.Date1 = partOf(word, TDateQualifier::None);
        date.Date2 = partOf(second, TDateQualifier::None);
        // A first word of 3 May 1890 and a second of 20 May with year 0 give 3 to 20 May 1890.
        if (date.Date2.Year == 0)
            date.Date2.Year = date.Date1.Year;
        date.Range = TDateRangeKind::Through;
        break;
    default:  // 2, 5 and 7
        date.Date1 = partOf(word, TDateQualifier::None);
        break;
    }
    // Normalisation runs for every kind, after all parts are set.
    NormalizeFlexDate(date);
    return date;
}

std::span<const TFtmEventType> FtmBuiltinEventTypes()
{
    return kBuiltinTypes;
}

bool IsFtmDescriptiveType(std::int32_t id)
{
    return std::ranges::find(kDescriptiveTypes, id) != kDescriptiveTypes.end();
}

bool IsFtmTempleType(std::int32_t id)
{
    return std::ranges::find(kTempleTypes, id) != kTempleTypes.end();
}

bool IsFtmUserTypeID(std::int32_t id)
{
    // 2086 and 4096 are accepted; 2085, 3078 and 4097 are rejected, as are IDs below 2048.
    return (id >= 2086 && id <= 3071) || (id >= 3079 && id <= 4096);
}

}  // namespace orvane::genealogy
