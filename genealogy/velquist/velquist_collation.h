#pragma once

// "VQNOCASE", the collation that the text columns of version 4 family files declare. SQLite
// refuses a query on such a column until a collation of that name is registered.

#include <string_view>

struct sqlite3;

namespace orvane::genealogy {

// Compares two texts as a locale-aware string sort that ignores case: accents count, case does
// not, punctuation counts as in a string sort ("co-op" is not "coop"). Mode 0 uses US English,
// mode 1 the default locale. Returns -1, 0 or 1. Throws std::runtime_error when no collator can
// be made for the locale.
int CompareUnicode(std::u16string_view a, std::u16string_view b, int mode);

// Registers "VQNOCASE" for UTF-16 text on the connection, comparing with CompareUnicode mode 0.
// Returns the SQLite result code.
int RegisterVelquistCollation(sqlite3* database);

}  // namespace orvane::genealogy
