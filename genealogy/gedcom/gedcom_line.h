#pragma once

// One GEDCOM line split into its fields: level, optional cross-reference identifier, tag and
// value ("1 HUSB @I1@", "0 @F2@ FAM"). The fields are views into the line.

#include <optional>
#include <string_view>

#include "genealogy/gedcom/gedcom_tags.h"

namespace orvane::genealogy {

// Deeper levels are read as this one: a tree is never deeper than 100 lines, so walking and
// freeing it stays cheap whatever a file claims.
inline constexpr int MaxGedcomLevel = 99;

struct TGedcomLine {
    int level = 0;
    std::string_view xref;     // without the enclosing at signs
    GedcomTagCode tag = UnknownGedcomTag;
    std::string_view tagText;  // as written, for tags the table does not know
    std::string_view value;    // trimmed; empty when the value is a pointer
    std::string_view pointer;  // a value enclosed in at signs, without them
    bool isPointer = false;
};

// Splits one line. Blanks and tabs may lead the line and may repeat between the fields. Returns
// nothing for a blank line and for a line that does not begin with a level number (such a line
// is malformed). A cross-reference without its closing at sign leaves the tag unknown, so the
// line is dropped like any line with an unknown tag.
std::optional<TGedcomLine> ParseGedcomLine(std::string_view line);

// The same in three steps, for a reader that drops most lines by their level or tag alone, so
// that a dropped line is read no further than needed. The level step gives NoGedcomLevel exactly
// where ParseGedcomLine gives nothing (a plain number, as a returned optional costs a stall in
// the hot loop) and sets `rest` to the trimmed text after the level; the tag step splits the
// identifier and tag off `rest` and leaves the value's text in it; the value step fills the
// value fields from that text. Each step sets every field it reads, so one TGedcomLine can serve
// line after line.
inline constexpr int NoGedcomLevel = -1;
int ParseGedcomLineLevel(std::string_view line, std::string_view& rest);
void ParseGedcomLineTag(std::string_view& rest, TGedcomLine& fields);
void ParseGedcomLineValue(std::string_view rest, TGedcomLine& fields);

}  // namespace orvane::genealogy
