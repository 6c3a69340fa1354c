/*
 * Decodes the date and sentence-template fields of PAF records. DecodePAFDate takes the form and
 * the two part kinds from byte 0 and decodes each five-byte part by its kind. A part stored as
 * text is fetched through the caller's TPafShortTextSource. The date's qualifier is then applied
 * and the result normalised. ConvertPAFSentence rewrites the file's percent placeholders in a
 * single pass.
 */
#include "genealogy/paf/paf_fields.h"

#include <algorithm>

#include "engine/core/base/byte_io.h"
#include "genealogy/gen_text.h"

namespace orvane::genealogy {

namespace {

constexpr std::size_t kDateSize = 12;
constexpr std::size_t kFirstDateAt = 2;
// The second part directly follows the first: 2 + 5.
constexpr std::size_t kSecondDateAt = 7;
constexpr std::size_t kPartSize = 5;

enum class PartKind { None, DayNumber, Text };

// Kinds 0 and 3 hold no date.
PartKind partKind(std::uint8_t bits)
{
    switch (bits) {
    case 1:
        return PartKind::DayNumber;
    case 2:
        return PartKind::Text;
    default:
        return PartKind::None;
    }
}

std::uint8_t byteAt(std::span<const std::byte> bytes, std::size_t at)
{
    return std::to_integer<std::uint8_t>(bytes[at]);
}

TFlexDatePart decodePart(PartKind kind, std::span<const std::byte> e, const TPafShortTextSource& shortText)
{
    TFlexDatePart part;
    switch (kind) {
    case PartKind::DayNumber: {
        const std::uint8_t flags = byteAt(e, 1);
        part.Qualifier = (flags & 0x10) != 0 ? TDateQualifier::Calculated : TDateQualifier::None;
        // The day number is 24 bits, little-endian. For example, e2..e4 = 0x10, 0x27, 0x25 give 16
        // + 39 × 256 + 37 × 65,536 = 2,434,832.
        const std::int32_t julianDay = byteAt(e, 2) | byteAt(e, 3) << 8 | byteAt(e, 4) << 16;
        JulianDayToFlexDatePart(julianDay, part);
        // The flags clear parts after the conversion, so a date flagged "no day, no month" keeps
        // only the year that the day number gave.
        if ((flags & 0x20) != 0)
            part.Day = 0;
        if ((flags & 0x40) != 0)
            part.Month = 0;
        if ((flags & 0x80) != 0)
            part.Year = 0;
        break;
    }
    case PartKind::Text:
        // The text record's position is in e0..e3. Whatever part StrToFlexDatePart produced is
        // kept, and its error report is dropped.
        part = StrToFlexDatePart(shortText(engine::readLittleEndian<std::int32_t>(e.data()))).part;
        break;
    case PartKind::None:
        break;
    }
    return part;
}

// The file's qualifier codes; 4 and 5 are the other way round from TDateQualifier.
bool fileQualifier(std::uint8_t code, TDateQualifier& qualifier)
{
    switch (code) {
    case 1:
        qualifier = TDateQualifier::About;
        return true;
    case 2:
        qualifier = TDateQualifier::After;
        return true;
    case 3:
        qualifier = TDateQualifier::Before;
        return true;
    case 4:
        qualifier = TDateQualifier::Estimated;
        return true;
    case 5:
        qualifier = TDateQualifier::Calculated;
        return true;
    default:
        return false;
    }
}

}  // namespace

TFlexDate DecodePAFDate(std::span<const std::byte> date, const TPafShortTextSource& shortText)
{
    TFlexDate result;
    // The span must hold at least twelve bytes; anything after the twelfth is ignored.
    date = date.first(kDateSize);
    const std::uint8_t form = byteAt(date, 0) & 0x0F;
    // An all-zero field has form 0, so it leaves the result empty.
    if (form <= 1)
        return result;
    result.Date1 = decodePart(partKind((byteAt(date, 0) >> 4) & 3), date.subspan(kFirstDateAt, kPartSize), shortText);
    if (form >= 3) {
        result.Date2 = decodePart(partKind(byteAt(date, 0) >> 6), date.subspan(kSecondDateAt, kPartSize), shortText);
        // Forms run up to 15, and every form from 5 upwards is read as "through".
        result.Range = form == 3 ? TDateRangeKind::Or : form == 4 ? TDateRangeKind::To : TDateRangeKind::Through;
    }
    // A recognised file qualifier replaces the Calculated qualifier that a kind-1 part took from
    // its flags.
    if (TDateQualifier qualifier{}; fileQualifier(byteAt(date, 1), qualifier)) {
        result.Date1.Qualifier = qualifier;
        result.Date2.Qualifier = qualifier;
    }
    NormalizeFlexDate(result);
    return result;
}

std::string ConvertPAFSentence(std::string_view text)
{
    std::string converted;
    // A placeholder can grow from two characters to six, so a little room is reserved beyond the
    // input's size.
    converted.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' that ends the text is copied unchanged.
        if (text[i] != '%' || i + 1 == text.size()) {
            converted += text[i];
            continue;
        }
        switch (text[i + 1]) {
        case '1':
        case '2':
        case '7':
        case '9':
            converted += "[Name]";
            ++i;
            break;
        case '6':
            converted += "[Desc]";
            ++i;
            break;
        case '3':
        case '4':
        case '5':
        case '8':
            ++i;
            break;
        default:
            // Only the '%' is copied here, and the character after it is handled on the next pass,
            // so "%%1" becomes "%[Name]". Example of the whole: "%1 was born %5" gives "[Name] was
            // born ", which is trimmed to "[Name] was born".
            converted += text[i];
        }
    }
    return std::string(TrimBlanks(converted));
}

}  // namespace orvane::genealogy
