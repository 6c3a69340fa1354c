/*
 * Builds the shared import warning sentences. Counts are grouped with commas by CountText rather
 * than by the locale, and pageList names at most kPagesNamed pages and summarises the rest as a
 * count. Verbs agree with the count: singular only for exactly one.
 */
#include "genealogy/import_warnings.h"

#include <algorithm>

namespace orvane::genealogy {
namespace {

constexpr std::size_t kPagesNamed = 5;

std::string pageList(const std::vector<std::uint32_t>& pages)
{
    // Example: {70, 71} gives "pages 70 and 71", and {70, 71, 90} gives "pages 70, 71 and 90".
    std::string text = pages.size() == 1 ? "page " : "pages ";
    const std::size_t named = std::min(pages.size(), kPagesNamed);
    for (std::size_t i = 0; i < named; ++i) {
        // "and" joins the last two only when every page is named. With seven pages the text is
        // "pages 1, 2, 3, 4, 5 and 2 more".
        if (i > 0)
            text += i + 1 == named && named == pages.size() ? " and " : ", ";
        text += std::to_string(pages[i]);
    }
    if (named < pages.size())
        text += " and " + CountText(pages.size() - named) + " more";
    return text;
}

}  // namespace

std::string CountText(std::size_t count)
{
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits from there to the
        // end: 1297 gives "1,297", and 1000000 gives "1,000,000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string EndsEarlyWarning(std::string_view what, std::size_t read, std::size_t declared, std::string_view things)
{
    return std::string(what) + " ends early: " + CountText(read) + " of " + CountText(declared) + " " +
           std::string(things) + " read";
}

std::string UnreadPagesWarning(std::string_view what, const std::vector<std::uint32_t>& pages, std::size_t read,
                               std::size_t declared, std::string_view things)
{
    return std::string(what) + ": " + pageList(pages) + " could not be read; " + CountText(read) + " of " + CountText(declared) + " " + std::string(things) + " read";
}

std::string ShortfallWarning(std::string_view what, std::size_t read, std::size_t held, std::string_view things)
{
    // "was" only when exactly one item was read; zero and any larger count take "were".
    return std::string(what) + " holds " + CountText(held) + " " + std::string(things) + "; " + CountText(read) +
           (read == 1 ? " was" : " were") + " read";
}

std::string ZeroedRecordsWarning(std::string_view what, std::size_t zeroed, std::size_t declared,
                                 std::string_view things)
{
    // Both verbs follow the zeroed count: "1 of 500 records holds ... and was", but "12 of 500
    // records hold ... and were".
    return std::string(what) + ": " + CountText(zeroed) + " of " + CountText(declared) + " " + std::string(things) +
           (zeroed == 1 ? " holds" : " hold") + " nothing but zeros (a damaged region) and " +
           (zeroed == 1 ? "was" : "were") + " not read";
}

std::string UnderstatedCountWarning(std::string_view what, std::size_t declared, std::size_t held,
                                    std::string_view things)
{
    return std::string(what) + " declares " + CountText(declared) + " " + std::string(things) + ", but the file holds " +
           CountText(held) + "; all were read";
}

}  // namespace orvane::genealogy
