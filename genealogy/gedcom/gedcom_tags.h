#pragma once

// The GEDCOM tags the parser knows, each named by a one-byte code: its position (from 1) in an
// alphabetical table, 0 for a tag the table does not hold. Codes let a caller's choice of tags be
// a set of bits, so that the per-line test of the parser is a single bit test.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace orvane::genealogy {

using GedcomTagCode = std::uint8_t;

inline constexpr GedcomTagCode UnknownGedcomTag = 0;

// Sorted in ordinal order, so that codes follow the names' order; a static check in the source
// keeps the order from decaying when a tag is added.
inline constexpr std::array<std::string_view, 137> GedcomTagNames = {
    "ABBR", "ADDR", "ADOP", "ADR1", "ADR2", "AFN",  "AGE",  "AGNC", "ALIA", "ANCE", "ANCI", "ANUL",
    "ASSO", "AUTH", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BURI", "CALN", "CAST", "CAUS",
    "CENS", "CHAN", "CHAR", "CHIL", "CHR",  "CHRA", "CITY", "CONC", "CONF", "CONL", "CONT", "COPR",
    "CORP", "CREM", "CTRY", "DATA", "DATE", "DEAT", "DESC", "DESI", "DEST", "DIV",  "DIVF", "DSCR",
    "EDUC", "EMAI", "EMIG", "ENDL", "ENGA", "EVEN", "FACT", "FAM",  "FAMC", "FAMF", "FAMS", "FAX",
    "FCOM", "FILE", "FONE", "FORM", "GEDC", "GIVN", "GRAD", "HEAD", "HUSB", "IDNO", "IMMI", "INDI",
    "LANG", "LATI", "LEGA", "LONG", "MAP",  "MARB", "MARC", "MARL", "MARR", "MARS", "MEDI", "NAME",
    "NATI", "NATU", "NCHI", "NICK", "NMR",  "NOTE", "NPFX", "NSFX", "OBJE", "OCCU", "ORDI", "ORDN",
    "PAGE", "PEDI", "PHON", "PLAC", "POST", "PROB", "PROP", "PUBL", "QUAY", "REFN", "RELA", "RELI",
    "REPO", "RESI", "RESN", "RETI", "RFN",  "RIN",  "ROLE", "ROMN", "SEX",  "SLGC", "SLGS", "SOUR",
    "SPFX", "SSN",  "STAE", "STAT", "SUBM", "SUBN", "SURN", "TEMP", "TEXT", "TIME", "TITL", "TRLR",
    "TYPE", "VERS", "WIFE", "WILL", "WWW",
};

namespace detail {

// Turns the lower-case ASCII letters among four packed bytes into capitals, all four at once:
// a byte's top bit is set where it is at least 'a' and not past 'z' (bytes of 0x80 and above
// are left as they are, and no sum carries into the next byte).
constexpr std::uint32_t InCapitals(std::uint32_t packed)
{
    constexpr std::uint32_t eachByte = 0x01010101U;
    const std::uint32_t lowBits = packed & (eachByte * 0x7F);
    const std::uint32_t fromA = lowBits + eachByte * (0x80 - 'a');
    const std::uint32_t pastZ = lowBits + eachByte * (0x80 - 'z' - 1);
    const std::uint32_t lowerCase = fromA & ~pastZ & ~packed & (eachByte * 0x80);
    return packed - (lowerCase >> 2);  // 0x80 >> 2 is 'a' - 'A'
}

// A tag of at most four characters packed into one number, first character highest, in
// capitals. Packed names sort as the names do, so the table can be searched by numbers instead
// of texts.
constexpr std::uint32_t PackTag(std::string_view name)
{
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i)
        packed = (packed << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0U);
    return InCapitals(packed);
}

inline constexpr auto PackedTagNames = [] {
    std::array<std::uint32_t, GedcomTagNames.size()> packed{};
    for (std::size_t i = 0; i < GedcomTagNames.size(); ++i)
        packed[i] = PackTag(GedcomTagNames[i]);
    return packed;
}();

}  // namespace detail

namespace detail {

// The tags by their packed names in an open-addressing hash table, so that finding the tag of a
// line (millions of times in a large file) takes one or two probes of a table held in cache.
struct TagSlot {
    std::uint32_t packed = 0;
    GedcomTagCode code = 0;  // 0: a free slot
};

inline constexpr std::size_t TagSlotBits = 9;  // 512 slots for 137 tags

constexpr std::size_t TagSlotOf(std::uint32_t packed)
{
    return static_cast<std::uint32_t>(packed * 0x9E3779B1U) >> (32 - TagSlotBits);
}

inline constexpr auto TagSlots = [] {
    // (The table is not called "slots": Qt defines that word as a macro.)
    std::array<TagSlot, std::size_t{1} << TagSlotBits> table{};
    for (std::size_t i = 0; i < PackedTagNames.size(); ++i) {
        std::size_t at = TagSlotOf(PackedTagNames[i]);
        while (table[at].code != 0)
            at = (at + 1) % table.size();
        table[at] = {PackedTagNames[i], static_cast<GedcomTagCode>(i + 1)};
    }
    return table;
}();

}  // namespace detail

namespace detail {

// The code of a packed tag name (in capitals); 0 when the table does not hold it.
constexpr GedcomTagCode FindPackedTag(std::uint32_t key)
{
    for (std::size_t at = TagSlotOf(key);; at = (at + 1) % TagSlots.size()) {
        const TagSlot& slot = TagSlots[at];
        if (slot.code == UnknownGedcomTag || slot.packed == key)
            return slot.code;
    }
}

// The same for a packed name in any case. Files write their tags in capitals, which the table
// holds, so the name is put in capitals only when it is not found as it is.
constexpr GedcomTagCode FindPackedTagIgnoringCase(std::uint32_t key)
{
    const GedcomTagCode code = FindPackedTag(key);
    return code != UnknownGedcomTag ? code : FindPackedTag(InCapitals(key));
}

}  // namespace detail

// The code of a tag, ignoring ASCII case; 0 when the table does not hold it. Every table name
// has three or four characters.
constexpr GedcomTagCode TagCode(std::string_view text)
{
    if (text.size() < 3 || text.size() > 4)
        return UnknownGedcomTag;
    return detail::FindPackedTag(detail::PackTag(text));
}

// The table name of a code; empty for 0 and for codes beyond the table.
constexpr std::string_view GedcomTagName(GedcomTagCode code)
{
    return (code == UnknownGedcomTag || code > GedcomTagNames.size()) ? std::string_view{} : GedcomTagNames[code - 1];
}

// A set of tag codes. Built from tag names; a name that is not in the table is a programming
// error, reported at compile time when the set is a constant.
class TGedcomTagSet {
public:
    constexpr TGedcomTagSet() = default;

    constexpr TGedcomTagSet(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names)
            add(name);
    }

    constexpr void add(std::string_view name)
    {
        const GedcomTagCode code = TagCode(name);
        if (code == UnknownGedcomTag)
            throw std::invalid_argument("not a GEDCOM tag");
        add(code);
    }

    constexpr void add(GedcomTagCode code) { words_[code / 64] |= std::uint64_t{1} << (code % 64); }

    constexpr bool contains(GedcomTagCode code) const { return (words_[code / 64] >> (code % 64)) & 1U; }

private:
    std::array<std::uint64_t, 4> words_{};  // covers every byte code
};

}  // namespace orvane::genealogy
