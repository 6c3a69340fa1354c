#pragma once

// TGenHTML: the Family Explorer's page generator. Each page is made whole, in one pass and
// without line breaks, from the genealogy database handed in, for a page name and parameter as
// ParseRequest splits an address (explorer_request.h). Pages are never stored; the same
// address asked twice is generated twice. Every text taken from the database, and the
// parameter that the name pages echo, reaches the page made safe for HTML.
//
// Eighteen page kinds: WELCOME, HOME, the eight list pages INDIVS, FAMILIES, EVENTTYPES,
// EVENTS, PLACES, PLACENAMES, GIVENS and SURNAMES, and the item pages INDIV, FAMILY, EVENTTYPE
// and PLACE (by id), EVENT (by position in the database's event list) and PLACENAME, GIVEN and
// SURNAME (by text). Page names compare without regard to case. A list page shows 500 rows at
// a time: "indivs?2" is its second page, with Previous and Next links below the table.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "genealogy/gen_database.h"

namespace orvane::atlas {

// The page's header with its style sheet, written before every body.
extern const std::string_view kExplorerPageHeader;
inline constexpr std::string_view kExplorerPageFooter = "</body></html>";
// How every table of a page opens, before its header cells.
inline constexpr std::string_view kExplorerTableOpen =
    "<table width=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" class=\"List\"><tr>";

// The number at the start of a parameter: leading blanks, an optional sign, digits up to the
// first other character ("12abc" is 12); 0 without digits; nothing when it does not fit 32 bits.
std::optional<std::int32_t> ReadParamNumber(std::string_view param);

class TGenHTML {
public:
    static constexpr std::size_t kListPageRows = 500;

    // The database is read for each page, in the state it has then. Lookups by id and name may
    // sort its lists (as they always do); nothing else in it changes.
    explicit TGenHTML(genealogy::TGenDatabase& database);

    // Appends one complete page to `out`.
    void GenerateExplorerPage(std::string_view page, std::string_view param, std::string& out);

    // Rows of one list page; 0 shows every row on one page (for measuring what paging saves).
    void SetListPageRows(std::size_t rows) { listPageRows_ = rows; }

private:
    using Indivs = std::span<genealogy::TGenIndiv* const>;
    using Families = std::span<genealogy::TGenFamily* const>;
    using Events = std::span<genealogy::TGenEvent* const>;
    using Places = std::span<genealogy::TGenPlace* const>;
    using EventTypes = std::span<genealogy::TGenEventType* const>;

    void WriteText(std::string_view text);
    void writeBody(const std::string& page, std::string_view param);

    void writeWelcome();
    void writeHome();
    // pageRows(first, count) gives the rows at those positions of the list's order.
    template <typename T, typename PageRows, typename WriteTable>
    void writeListPage(std::string_view page, std::string_view title, const genealogy::TGenList<T>& list,
                       PageRows pageRows, std::string_view singular, std::string_view plural, std::string_view param,
                       WriteTable writeTable);
    void writeIndiv(std::optional<std::int32_t> id);
    void writeFamily(std::optional<std::int32_t> id);
    void writeEventType(std::optional<std::int32_t> id);
    void writeEvent(std::optional<std::int32_t> position);
    void writePlace(std::optional<std::int32_t> id);
    void writeSurname(std::string_view text);
    void writeGivenName(std::string_view text);
    void writePlaceName(std::string_view text);
    void writeCount(std::size_t count, std::string_view singular, std::string_view plural, std::string_view ending);

    void WriteIndivTable(Indivs indivs);
    void WriteFamilyTable(Families families);
    void WriteEventTable(Events events, bool showName, bool showEvent, bool showPlace);
    void WritePlaceTable(Places places);
    void WriteEventTypeTable(EventTypes types);
    template <typename T>
    void WriteNameTable(std::span<T* const> names, std::string_view linkPage, std::string_view heading1,
                        std::string_view heading2);

    // The position of each of the events in the database's event list (its first, for an event
    // listed twice), -1 for one not listed: one walk over the list, whatever the number of rows.
    std::vector<std::int64_t> eventPositions(Events events) const;

    genealogy::TGenDatabase& database_;
    std::size_t listPageRows_ = kListPageRows;
    std::string* out_ = nullptr;
};

// One page as a new string.
std::string GenerateExplorerPage(genealogy::TGenDatabase& database, std::string_view page, std::string_view param);

}  // namespace orvane::atlas
