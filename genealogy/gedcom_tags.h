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

// Sorted in ordinal order: `TagCode` finds a tag by binary search, and a static check in the
// source keeps the order from decaying when a tag is added.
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

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// -1, 0 or 1 as the upper-cased text sorts before, equal to or after a table name.
constexpr int CompareUpperCased(std::string_view text, std::string_view tableName)
{
    const std::size_t common = text.size() < tableName.size() ? text.size() : tableName.size();
    for (std::size_t i = 0; i < common; ++i) {
        const char a = UpperAscii(text[i]);
        if (a != tableName[i])
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(tableName[i]) ? -1 : 1;
    }
    return text.size() == tableName.size() ? 0 : (text.size() < tableName.size() ? -1 : 1);
}

}  // namespace detail

// The code of a tag, ignoring ASCII case; 0 when the table does not hold it.
constexpr GedcomTagCode TagCode(std::string_view text)
{
    std::size_t low = 0;
    std::size_t high = GedcomTagNames.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        const int order = detail::CompareUpperCased(text, GedcomTagNames[mid]);
        if (order == 0)
            return static_cast<GedcomTagCode>(mid + 1);
        if (order < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return UnknownGedcomTag;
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
