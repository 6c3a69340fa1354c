#include "genealogy/velquist/velquist_collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvane::genealogy {
namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPointer = std::unique_ptr<UCollator, CollatorCloser>;

CollatorPointer openCollator(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorPointer collator(ucol_open(locale, &status));
    if (U_FAILURE(status) || !collator)
        throw std::runtime_error(std::string("No text collator is available for the locale ") + locale + ": " +
                                 u_errorName(status));
    // Secondary strength: letters and accents count, case does not. Punctuation stays
    // significant (the default "non-ignorable"), as in a string sort.
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    return collator;
}

// Made once and only read afterwards, which ICU allows from any thread.
const UCollator& collatorFor(int mode)
{
    static const CollatorPointer english = openCollator("en_US");
    static const CollatorPointer user = openCollator(uloc_getDefault());
    return mode == 1 ? *user : *english;
}

// SQLite hands UTF-16 text without promising alignment for char16_t; copy when it is not.
std::u16string_view unitsOf(const void* text, int bytes, std::u16string& copy)
{
    const auto units = static_cast<std::size_t>(bytes < 0 ? 0 : bytes) / 2;
    if (reinterpret_cast<std::uintptr_t>(text) % alignof(char16_t) == 0)
        return {static_cast<const char16_t*>(text), units};
    copy.resize(units);
    std::memcpy(copy.data(), text, units * 2);
    return copy;
}

int compareCallback(void* /*argument*/, int length1, const void* text1, int length2, const void* text2)
{
    std::u16string copy1, copy2;
    try {
        return CompareUnicode(unitsOf(text1, length1, copy1), unitsOf(text2, length2, copy2), 0);
    } catch (const std::exception&) {
        // No exception may cross SQLite's C frames; without a collator the code units decide.
        const auto a = unitsOf(text1, length1, copy1);
        const auto b = unitsOf(text2, length2, copy2);
        return a < b ? -1 : (a == b ? 0 : 1);
    }
}

}  // namespace

int CompareUnicode(std::u16string_view a, std::u16string_view b, int mode)
{
    const UCollationResult result =
        ucol_strcoll(&collatorFor(mode), reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

int RegisterVelquistCollation(sqlite3* database)
{
    return sqlite3_create_collation_v2(database, "VQNOCASE", SQLITE_UTF16_ALIGNED, nullptr, compareCallback, nullptr);
}

}  // namespace orvane::genealogy
