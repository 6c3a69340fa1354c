// Feeds arbitrary text to the date, coordinate and sentence functions of the Legacy and Velquist
// importers: every text must give a value, never a crash, and the date codes must keep their
// fields inside their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "genealogy/import_text.h"
#include "genealogy/legacy/legacy_reader.h"
#include "genealogy/legacy/legacy_rows.h"
#include "genealogy/velquist/velquist3_reader.h"
#include "genealogy/velquist/velquist4_reader.h"
#include "genealogy/velquist/velquist_dates.h"

using namespace orvane::genealogy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)DecodeLegacyDate(text);
    (void)ConvertLegacySentence(text);
    const double legacyDegrees = LegacyDMSToDegrees(LegacyNumberFromText(text));
    if (!std::isfinite(legacyDegrees))
        __builtin_trap();  // numbers from text are finite, and so are their degrees

    (void)DecodeVelquist3Date(text);
    (void)ConvertVelquist3Sentence(text);
    if (const auto coordinates = Velquist3NoteCoordinates(text))
        if (!IsValidCoordinatePair(coordinates->first, coordinates->second))
            __builtin_trap();

    const TVelquistDate date = DecodeVelquistDate(text);
    const std::string shown = VelquistDateToStr(date);
    const TFlexDate flex = VelquistDateToFlexDate(date);
    if (flex.Date1.Month > 12 || flex.Date2.Month > 12)
        __builtin_trap();
    (void)Velquist4TempleName(text);
    if (CheckedUtf8(CheckedUtf8(text)) != CheckedUtf8(text))
        __builtin_trap();  // checking is idempotent
    return 0;
}
