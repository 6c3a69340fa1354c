/*
 * Writes the Family Explorer's HTML pages from a genealogy database into a string.
 * GenerateExplorerPage points out_ at the caller's string for the length of one call: it writes
 * the header, lets writeBody pick a page by its upper-cased name, and writes the footer. Every
 * WriteText appends through out_, so the writers work only inside that call. List pages show one
 * page of rows sorted through the range functions; item pages look up an item by id, event
 * position or name text. The Write...Table methods lay out the rows that both kinds of page share.
 */
#include "atlas/core/explorer/gen_html.h"

#include "atlas/core/explorer/explorer_html_text.h"
#include "atlas/core/explorer/explorer_sort.h"
#include "engine/core/base/ascii_text.h"
#include "genealogy/flex_date.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace orvane::atlas {

using namespace genealogy;

// Opens every page, and carries the styles for the List tables, their Alt rows, and the Desc spans
// that the writers below use.
const std::string_view kExplorerPageHeader =
    "<html><head><style type=\"text/css\">BODY { margin-left: 5px; margin-top: 5px } BODY, P, TD { font-family: "
    "Arial, helvetica, sans-serif; font-size: 10pt; } H1 { font-size: 14pt; color: #003399 } .Desc, H1 A { color: "
    "#FF7F00 } A { color: #003399 } A:Hover { color: #FF7F00 } TABLE.List { border-collapse: collapse } TABLE.List "
    "TD { padding: 1px 3px 1px 3px; border: 1px solid #CCEBFF } TABLE.List TH { background-color: #003399; color: "
    "#FFFFFF; font-size: 10pt } TABLE.List TR.Alt { background-color: #CCEBFF } </style></head><body "
    "color=\"#FFFFFF\">";

namespace {

// Numbers and years sit in right-aligned cells.
constexpr std::string_view kRightCell = "<td align=\"right\">";

// Rows count from 0 below the header; every odd row is shaded.
std::string_view rowOpen(std::size_t row) { return row % 2 == 1 ? "<tr class=\"Alt\">" : "<tr>"; }

// The year of an event's first date when it is known ("1850", "44 BC"), else empty.
std::string yearOf(const TGenEvent* event)
{
    // A missing event, such as an individual with no birth recorded, or an event with an empty
    // first date part, leaves the cell empty.
    if (event == nullptr || FlexDatePartIsEmpty(event->Date.Date1))
        return {};
    return FlexYearToStr(event->Date.Date1.Year);
}

// The place text is escaped here because it goes straight into a cell rather than through a link.
std::string placeLastPartOf(const TGenEvent* event) { return event ? HTMLText(event->GetPlaceLastPart()) : std::string(); }

// Who an event's sentence names: the individual, or the husband and the wife joined by " and ".
void eventPersonNames(const TGenIndiv* principal, const TGenIndiv* second, std::string& nameText)
{
    const std::string first = principal ? principal->GetFullName() : std::string();
    const std::string other = second ? second->GetFullName() : std::string();
    // " and " appears only when both names are there. Husband "John Roe" and wife "Ann Lee" give
    // "John Roe and Ann Lee"; a family with only a wife gives "Ann Lee"; no names give an empty
    // text.
    nameText = first + (!first.empty() && !other.empty() ? " and " : "") + other;
}

// Fills WriteNameTable's second column, chosen by overload: individuals for a given name or
// surname, places for a place name.
std::size_t bearersOf(const TGenName& name) { return name.Individuals.GetCount(); }
std::size_t bearersOf(const TGenPlaceName& name) { return name.Places.GetCount(); }

}  // namespace

std::optional<std::int32_t> ReadParamNumber(std::string_view param)
{
    // Reads leniently: leading blanks and control characters are skipped, one sign is taken, and
    // digits are read up to the first other byte, with the rest ignored. No digits at all, as with
    // an empty parameter, gives 0, not nullopt.
    std::size_t at = 0;
    while (at < param.size() && engine::IsBlankOrControl(param[at]))
        ++at;
    bool negative = false;
    if (at < param.size() && (param[at] == '-' || param[at] == '+'))
        negative = param[at++] == '-';
    std::int64_t value = 0;
    // Reading stops once the value passes 2^31, so the int64 never overflows. The limit is one
    // above the int32 maximum so that "-2147483648" still fits once the sign is applied, while
    // "2147483648" fails the check after the loop.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < param.size() && param[at] >= '0' && param[at] <= '9'; ++at) {
        value = value * 10 + (param[at] - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

TGenHTML::TGenHTML(TGenDatabase& database) : database_(database) {}

void TGenHTML::WriteText(std::string_view text) { out_->append(text); }

void TGenHTML::GenerateExplorerPage(std::string_view page, std::string_view param, std::string& out)
{
    // out_ points at the caller's string only until the footer is written. The page name is
    // upper-cased so that link names such as "indivs" match the dispatch in writeBody.
    out_ = &out;
    WriteText(kExplorerPageHeader);
    writeBody(engine::ToUpperAscii(page), param);
    WriteText(kExplorerPageFooter);
    out_ = nullptr;
}

namespace {

// The rows of a list page, the list sorted by its key.
template <typename T, typename KeyOf>
auto rowsBy(const TGenList<T>& list, KeyOf keyOf)
{
    // The list is captured by reference, so the callable must not outlive it.
    return [&list, keyOf](std::size_t first, std::size_t count) { return SortedItemsRange(list, keyOf, first, count); };
}

}  // namespace

void TGenHTML::writeBody(const std::string& page, std::string_view param)
{
    // Parsed once for the item pages; list pages read param again as their page number, and name
    // pages take it as text.
    const std::optional<std::int32_t> number = ReadParamNumber(param);
    const auto eventsByDate = [this](std::size_t first, std::size_t count) {
        return SortedEventsByDateRange(database_.Events, first, count);
    };
    // An unknown page name writes nothing between header and footer.
    if (page == "WELCOME")
        writeWelcome();
    else if (page == "HOME")
        writeHome();
    else if (page == "INDIVS")
        writeListPage("indivs", "Individuals", database_.Individuals, [this](std::size_t first, std::size_t count) {
                          // Individuals and events use their own range functions, which fold each
                          // surname or event type once; the other lists use SortedItemsRange
                          // through rowsBy.
                          return SortedIndivsByNameRange(database_.Individuals, first, count);
                      }, "is [COUNT] individual",
                      "are [COUNT] individuals", param, [this](Indivs rows) { WriteIndivTable(rows); });
    else if (page == "FAMILIES")
        writeListPage("families", "Families", database_.Families, rowsBy(database_.Families, FamilyNameKey), "is [COUNT] family",
                      "are [COUNT] families", param, [this](Families rows) { WriteFamilyTable(rows); });
    else if (page == "EVENTTYPES")
        writeListPage("eventtypes", "Event Types", database_.EventTypes, rowsBy(database_.EventTypes, EventTypeNameKey), "is [COUNT] event type",
                      "are [COUNT] event types", param, [this](EventTypes rows) { WriteEventTypeTable(rows); });
    else if (page == "EVENTS")
        writeListPage("events", "Events", database_.Events, eventsByDate, "is [COUNT] event", "are [COUNT] events",
                      param, [this](Events rows) { WriteEventTable(rows, true, true, true); });
    else if (page == "PLACES")
        writeListPage("places", "Places", database_.Places, rowsBy(database_.Places, PlaceNameKey), "is [COUNT] place", "are [COUNT] places",
                      param, [this](Places rows) { WritePlaceTable(rows); });
    else if (page == "PLACENAMES")
        writeListPage("placenames", "Place Names", database_.PlaceNames, rowsBy(database_.PlaceNames, NameTextKey), "is [COUNT] place name",
                      "are [COUNT] place names", param, [this](std::span<TGenPlaceName* const> rows) {
                          WriteNameTable(rows, "placename", "Place Name", "# of Places");
                      });
    else if (page == "GIVENS")
        writeListPage("givens", "Given Names", database_.GivenNames, rowsBy(database_.GivenNames, NameTextKey), "is [COUNT] given name",
                      "are [COUNT] given names", param, [this](std::span<TGenGivenName* const> rows) {
                          WriteNameTable(rows, "given", "Given Name", "# of Individuals");
                      });
    else if (page == "SURNAMES")
        writeListPage("surnames", "Surnames", database_.Surnames, rowsBy(database_.Surnames, NameTextKey), "is [COUNT] surname",
                      "are [COUNT] surnames", param, [this](std::span<TGenSurname* const> rows) {
                          WriteNameTable(rows, "surname", "Surname", "# of Individuals");
                      });
    else if (page == "INDIV")
        writeIndiv(number);
    else if (page == "FAMILY")
        writeFamily(number);
    else if (page == "EVENTTYPE")
        writeEventType(number);
    else if (page == "EVENT")
        writeEvent(number);
    else if (page == "PLACE")
        writePlace(number);
    else if (page == "PLACENAME")
        writePlaceName(param);
    else if (page == "GIVEN")
        writeGivenName(param);
    else if (page == "SURNAME")
        writeSurname(param);
}

void TGenHTML::writeWelcome() { WriteText("<h1>Welcome to Orvane!</h1>"); }

void TGenHTML::writeHome()
{
    WriteText("<h1>Home</h1><p>Click on one of the following links to explore this family tree.</p>");
    WriteText(kExplorerTableOpen);
    WriteText("<th>Record Type</th><th># of Records</th></tr>");
    // Each row links to a list page and gives its record count; the index in this array decides
    // the row shading.
    const std::pair<std::string, std::size_t> rows[] = {
        {PageLink("indivs", "Individuals"), database_.Individuals.GetCount()},
        {PageLink("families", "Families"), database_.Families.GetCount()},
        {PageLink("eventtypes", "Event Types"), database_.EventTypes.GetCount()},
        {PageLink("events", "Events"), database_.Events.GetCount()},
        {PageLink("places", "Places"), database_.Places.GetCount()},
        {PageLink("givens", "Given Names"), database_.GivenNames.GetCount()},
        {PageLink("surnames", "Surnames"), database_.Surnames.GetCount()},
        {PageLink("placenames", "Place Names"), database_.PlaceNames.GetCount()},
    };
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        WriteText(rowOpen(row));
        WriteText("<td>" + rows[row].first + "</td>" + std::string(kRightCell) + std::to_string(rows[row].second) +
                  "</td></tr>");
    }
    WriteText("</table>");
}

template <typename T, typename PageRows, typename WriteTable>
void TGenHTML::writeListPage(std::string_view page, std::string_view title, const TGenList<T>& list, PageRows pageRows,
                             std::string_view singular, std::string_view plural, std::string_view param,
                             WriteTable writeTable)
{
    WriteText("<h1>" + std::string(title) + "</h1>");
    const std::size_t size = list.GetCount();
    writeCount(size, singular, plural, " in this family tree.</p>");

    // A listPageRows_ of 0 puts the whole list on one page; the max with 1 keeps an empty list
    // from giving zero rows per page and dividing by zero below.
    const std::size_t rows = listPageRows_ == 0 ? std::max<std::size_t>(1, size) : listPageRows_;
    // Rounds up: 1234 items at 500 rows give 3 pages, and an empty list still has page 1.
    const std::size_t pages = std::max<std::size_t>(1, (size + rows - 1) / rows);
    const std::int32_t asked = ReadParamNumber(param).value_or(1);
    // A missing, unparsable, zero or negative page number shows page 1, and one past the end shows
    // the last page. With 1234 items in 3 pages, "7" shows page 3, and the range clips it to rows
    // 1000 to 1233.
    const std::size_t shown = asked < 1 ? 1 : std::min<std::size_t>(pages, static_cast<std::size_t>(asked));
    const std::vector<T*> shownRows = pageRows((shown - 1) * rows, rows);
    writeTable(std::span<T* const>(shownRows));
    // A single page needs no Previous or Next links.
    if (pages == 1)
        return;
    WriteText("<p>");
    // Previous and Next link back to the same list page with the neighbouring page number,
    // separated by a blank only when both are present.
    if (shown > 1)
        WriteText(IDLink(page, static_cast<std::int64_t>(shown - 1), "Previous"));
    if (shown > 1 && shown < pages)
        WriteText(" ");
    if (shown < pages)
        WriteText(IDLink(page, static_cast<std::int64_t>(shown + 1), "Next"));
    WriteText("</p>");
}

void TGenHTML::writeCount(std::size_t count, std::string_view singular, std::string_view plural,
                          std::string_view ending)
{
    // The paragraph opened here is closed by the ending, which must therefore end with "</p>".
    WriteText("<p class=\"Note\">There " + CountPhrase(static_cast<std::int64_t>(count), singular, plural));
    WriteText(ending);
}

void TGenHTML::writeIndiv(std::optional<std::int32_t> id)
{
    // A missing or unparsable id, or one not in the list, leaves the body empty.
    const TGenIndiv* indiv = id ? database_.Individuals.FindByID(*id) : nullptr;
    if (indiv == nullptr)
        return;
    WriteText("<h1>Individual: ");
    // Each given name and the surname link to their own name pages by their text; each given name
    // is followed by a blank.
    for (const TGenGivenName* given : indiv->GivenNames)
        WriteText(ParamLink("given", given->Text, given->Text) + " ");
    if (indiv->Surname != nullptr)
        WriteText(ParamLink("surname", indiv->Surname->Text, indiv->Surname->Text));
    WriteText("</h1>");
    WriteText("<p><b>Sex:</b> " + std::string(SexName(indiv->Sex)) + "</p>");

    if (!indiv->ParentFamilies.IsEmpty()) {
        // Parent and spouse families are listed by marriage date, and the events by date.
        const auto families = SortedItems(indiv->ParentFamilies, FamilyDateKey);
        WriteText("<p class=\"Note\">This individual is a child in " +
                  CountPhrase(static_cast<std::int64_t>(families.size()), "[COUNT] family", "[COUNT] families") +
                  ".</p>");
        WriteFamilyTable(families);
    }
    if (!indiv->SpouseFamilies.IsEmpty()) {
        const auto families = SortedItems(indiv->SpouseFamilies, FamilyDateKey);
        WriteText("<p class=\"Note\">This individual is a spouse in " +
                  CountPhrase(static_cast<std::int64_t>(families.size()), "[COUNT] family", "[COUNT] families") +
                  ".</p>");
        WriteFamilyTable(families);
    }
    if (!indiv->Events.IsEmpty()) {
        const auto events = SortedItems(indiv->Events, EventDateKey);
        writeCount(events.size(), "is [COUNT] event", "are [COUNT] events", " for this individual.</p>");
        WriteEventTable(events, false, true, true);
    }
}

void TGenHTML::writeFamily(std::optional<std::int32_t> id)
{
    const TGenFamily* family = id ? database_.Families.FindByID(*id) : nullptr;
    if (family == nullptr)
        return;
    // The heading uses FamilyCaption, so a family without spouse names still gets a title.
    WriteText("<h1>Family: <span class=\"Desc\">" + HTMLText(FamilyCaption(family->GetDisplayName())) +
              "</span></h1>");
    if (family->Husband != nullptr)
        WriteText("<p><b>Father:</b> " + IDLink("indiv", family->Husband->ID, family->Husband->GetFullName()) +
                  "</p>");
    if (family->Wife != nullptr)
        WriteText("<p><b>Mother:</b> " + IDLink("indiv", family->Wife->ID, family->Wife->GetFullName()) + "</p>");
    if (!family->Children.IsEmpty()) {
        // Children are ordered by name: surname, then given names.
        const auto children = SortedItems(family->Children, IndivNameKey);
        writeCount(children.size(), "is [COUNT] child", "are [COUNT] children", " in this family.</p>");
        WriteIndivTable(children);
    }
    if (!family->Events.IsEmpty()) {
        const auto events = SortedItems(family->Events, EventDateKey);
        writeCount(events.size(), "is [COUNT] event", "are [COUNT] events", " for this family.</p>");
        WriteEventTable(events, false, true, true);
    }
}

void TGenHTML::writeEventType(std::optional<std::int32_t> id)
{
    const TGenEventType* type = id ? database_.EventTypes.FindByID(*id) : nullptr;
    if (type == nullptr)
        return;
    WriteText("<h1>Event Type: <span class=\"Desc\">" + HTMLText(type->Name) + "</span></h1>");
    if (!type->Events.IsEmpty()) {
        const auto events = SortedItems(type->Events, EventDateKey);
        writeCount(events.size(), "is [COUNT] event", "are [COUNT] events", " of this type.</p>");
        // The event type column is dropped, since the page is about that type.
        WriteEventTable(events, true, false, true);
    }
}

void TGenHTML::writeEvent(std::optional<std::int32_t> position)
{
    // The parameter is the event's index in database_.Events, as ExplorerAddressOf and
    // eventPositions give it, and it is bounds-checked before GetItem.
    if (!position || *position < 0 || static_cast<std::size_t>(*position) >= database_.Events.GetCount())
        return;
    const TGenEvent* event = database_.Events.GetItem(static_cast<std::size_t>(*position));
    WriteText("<h1>Event: <span class=\"Desc\">" + HTMLText(event->GetSentence(eventPersonNames)) + "</span></h1>");
    // An event owned by an individual links to that individual; a family owner is looked for only
    // otherwise.
    if (const TGenIndiv* indiv = event->OwnerIndiv())
        WriteText("<p><b>Individual:</b> " + IDLink("indiv", indiv->ID, indiv->GetFullName()) + "</p>");
    else if (const TGenFamily* family = event->OwnerFamily())
        WriteText("<p><b>Family:</b> " + IDLink("family", family->ID, FamilyCaption(family->GetDisplayName())) +
                  "</p>");
    if (event->EventType != nullptr)
        WriteText("<p><b>Event Type:</b> " + IDLink("eventtype", event->EventType->ID, event->EventType->Name) +
                  "</p>");
    // An empty date text leaves out the Date line.
    if (const std::string date = FlexDateToStr(event->Date, true, true); !date.empty())
        WriteText("<p><b>Date:</b> " + HTMLText(date) + "</p>");
    if (event->Place != nullptr)
        WriteText("<p><b>Place:</b> " + IDLink("place", event->Place->ID, event->Place->GetFullName()) + "</p>");
}

void TGenHTML::writePlace(std::optional<std::int32_t> id)
{
    const TGenPlace* place = id ? database_.Places.FindByID(*id) : nullptr;
    if (place == nullptr)
        return;
    WriteText("<h1>Place: ");
    // Each part of the place name links to its place-name page and is followed by a blank.
    for (const TGenPlaceName* part : place->Names)
        WriteText(ParamLink("placename", part->Text, part->Text) + " ");
    WriteText("</h1>");
    if (!place->Events.IsEmpty()) {
        const auto events = SortedItems(place->Events, EventDateKey);
        writeCount(events.size(), "is [COUNT] event", "are [COUNT] events", " that happened here.</p>");
        // The place column is dropped, since every event here happened at this place.
        WriteEventTable(events, true, true, false);
    }
}

namespace {

// Every other item of the list whose phonetic key is the found item's, in the list's order.
template <typename T>
std::vector<T*> similarItems(const TGenList<T>& list, const T& found)
{
    // The found item's key is computed once, but every other item's key is computed again on each
    // call, in one pass over the whole list; the found item is skipped by address.
    const std::string key = found.GetMetaphone();
    std::vector<T*> similar;
    for (T* item : list)
        if (item != &found && item->GetMetaphone() == key)
            similar.push_back(item);
    return similar;
}

}  // namespace

void TGenHTML::writeSurname(std::string_view text)
{
    // The asked text appears in the heading whether or not the surname exists.
    WriteText("<h1>Surname: <span class=\"Desc\">" + HTMLText(text) + "</span></h1>");
    const TGenSurname* surname = database_.Surnames.FindName(text);
    if (surname == nullptr) {
        WriteText("<p>This surname was not found in the family tree.</p>");
        return;
    }
    const auto indivs = SortedItems(surname->Individuals, IndivNameKey);
    writeCount(indivs.size(), "is [COUNT] individual", "are [COUNT] individuals", " with this surname.</p>");
    WriteIndivTable(indivs);
    // The search above left the surname list in text order, which the similar names keep.
    const auto similar = similarItems(database_.Surnames, *surname);
    if (similar.empty())
        return;
    WriteText("<p class=\"Note\">There " +
              CountPhrase(static_cast<std::int64_t>(similar.size()), "is [COUNT] surname that is",
                          "are [COUNT] surnames that are") +
              " similar to \"" + HTMLText(text) + "\".</p><ul>");
    for (const TGenSurname* name : similar)
        WriteText("<li>" + ParamLink("surname", name->Text, name->Text) + "</li>");
    WriteText("</ul>");
}

void TGenHTML::writeGivenName(std::string_view text)
{
    WriteText("<h1>Given Name: <span class=\"Desc\">" + HTMLText(text) + "</span></h1>");
    const TGenGivenName* given = database_.GivenNames.FindName(text);
    if (given == nullptr) {
        WriteText("<p>This given name was not found in the family tree.</p>");
        return;
    }
    const auto indivs = SortedItems(given->Individuals, IndivNameKey);
    writeCount(indivs.size(), "is [COUNT] individual", "are [COUNT] individuals", " with this given name.</p>");
    WriteIndivTable(indivs);
    // Unlike similar place names, similar given names are listed in the list's own order.
    const auto similar = similarItems(database_.GivenNames, *given);
    if (similar.empty())
        return;
    WriteText("<p class=\"Note\">There " +
              CountPhrase(static_cast<std::int64_t>(similar.size()), "is [COUNT] given name that is",
                          "are [COUNT] given names that are") +
              " similar to \"" + HTMLText(text) + "\".</p><ul>");
    for (const TGenGivenName* name : similar)
        WriteText("<li>" + ParamLink("given", name->Text, name->Text) + "</li>");
    WriteText("</ul>");
}

void TGenHTML::writePlaceName(std::string_view text)
{
    WriteText("<h1>Place Name: <span class=\"Desc\">" + HTMLText(text) + "</span></h1>");
    const TGenPlaceName* placeName = database_.PlaceNames.FindName(text);
    if (placeName == nullptr) {
        WriteText("<p class=\"Note\">This place name was not found in the family tree.</p>");
        return;
    }
    // Places are ordered by full name, and the count's ending repeats the asked text, escaped.
    const auto places = SortedItems(placeName->Places, PlaceNameKey);
    writeCount(places.size(), "is [COUNT] place", "are [COUNT] places",
               " that contain \"" + HTMLText(text) + "\".</p>");
    WritePlaceTable(places);
    auto similar = similarItems(database_.PlaceNames, *placeName);
    if (similar.empty())
        return;
    // Similar place names are sorted by text; the sort is stable, so equal texts keep the list's
    // order.
    std::stable_sort(similar.begin(), similar.end(),
                     [](const TGenPlaceName* a, const TGenPlaceName* b) { return CompareNamesByText(a, b) < 0; });
    WriteText("<p class=\"Note\">There " +
              CountPhrase(static_cast<std::int64_t>(similar.size()), "is [COUNT] place name that is",
                          "are [COUNT] place names that are") +
              " similar to \"" + HTMLText(text) + "\".</p><ul>");
    for (const TGenPlaceName* name : similar)
        WriteText("<li>" + ParamLink("placename", name->Text, name->Text) + "</li>");
    WriteText("</ul>");
}

void TGenHTML::WriteIndivTable(Indivs indivs)
{
    WriteText(kExplorerTableOpen);
    WriteText("<th>Name</th><th colspan=\"2\">Born</th><th colspan=\"2\">Died</th></tr>");
    for (std::size_t row = 0; row < indivs.size(); ++row) {
        const TGenIndiv& indiv = *indivs[row];
        WriteText(rowOpen(row));
        // The link text is GetReverseName. The Born and Died cells give the year and the last part
        // of the place, and are empty when the event is missing.
        WriteText("<td>" + IDLink("indiv", indiv.ID, indiv.GetReverseName()) + "</td>");
        WriteText(std::string(kRightCell) + yearOf(indiv.Birth) + "</td><td>" + placeLastPartOf(indiv.Birth) +
                  "</td>");
        WriteText(std::string(kRightCell) + yearOf(indiv.Death) + "</td><td>" + placeLastPartOf(indiv.Death) +
                  "</td></tr>");
    }
    WriteText("</table>");
}

void TGenHTML::WriteFamilyTable(Families families)
{
    WriteText(kExplorerTableOpen);
    WriteText("<th>Parents</th><th colspan=\"2\">Married</th><th># of Children</th></tr>");
    for (std::size_t row = 0; row < families.size(); ++row) {
        const TGenFamily& family = *families[row];
        WriteText(rowOpen(row));
        WriteText("<td>" + IDLink("family", family.ID, family.GetDisplayName()) + "</td>");
        // The Married cells follow the Born cells' pattern; the last cell counts the children.
        WriteText(std::string(kRightCell) + yearOf(family.Marriage) + "</td><td>" + placeLastPartOf(family.Marriage) +
                  "</td>");
        WriteText(std::string(kRightCell) + std::to_string(family.Children.GetCount()) + "</td></tr>");
    }
    WriteText("</table>");
}

void TGenHTML::WriteEventTable(Events events, bool showName, bool showEvent, bool showPlace)
{
    WriteText(kExplorerTableOpen);
    // The three flags drop columns that the calling page already shows; Date is always present.
    if (showName)
        WriteText("<th>Name</th>");
    if (showEvent)
        WriteText("<th>Event</th>");
    WriteText("<th>Date</th>");
    if (showPlace)
        WriteText("<th>Place</th>");
    WriteText("</tr>");
    // Positions are looked up only when the Event column is shown, since only its links use them.
    const std::vector<std::int64_t> positions = showEvent ? eventPositions(events) : std::vector<std::int64_t>();
    for (std::size_t row = 0; row < events.size(); ++row) {
        const TGenEvent& event = *events[row];
        WriteText(rowOpen(row));
        if (showName) {
            WriteText("<td>");
            // The owner cell links to the individual, or else the family, and stays empty for an
            // event with neither.
            if (const TGenIndiv* indiv = event.OwnerIndiv())
                WriteText(IDLink("indiv", indiv->ID, indiv->GetFullName()));
            else if (const TGenFamily* family = event.OwnerFamily())
                WriteText(IDLink("family", family->ID, FamilyCaption(family->GetDisplayName())));
            WriteText("</td>");
        }
        if (showEvent)
            WriteText("<td>" + IDLink("event", positions[row], event.GetTypeName()) + "</td>");
        // Table dates come from FlexDateToStr with both flags false, unlike the event page's
        // (true, true).
        WriteText(std::string(kRightCell) + HTMLText(FlexDateToStr(event.Date, false, false)) + "</td>");
        if (showPlace)
            WriteText("<td>" + (event.Place ? IDLink("place", event.Place->ID, event.Place->GetFullName()) : "") +
                      "</td>");
        WriteText("</tr>");
    }
    WriteText("</table>");
}

void TGenHTML::WritePlaceTable(Places places)
{
    WriteText(kExplorerTableOpen);
    WriteText("<th>Place</th><th># of Events</th></tr>");
    for (std::size_t row = 0; row < places.size(); ++row) {
        const TGenPlace& place = *places[row];
        WriteText(rowOpen(row));
        WriteText("<td>" + IDLink("place", place.ID, place.GetFullName()) + "</td>" + std::string(kRightCell) +
                  std::to_string(place.Events.GetCount()) + "</td></tr>");
    }
    WriteText("</table>");
}

void TGenHTML::WriteEventTypeTable(EventTypes types)
{
    WriteText(kExplorerTableOpen);
    WriteText("<th>Event Type</th><th># of Events</th></tr>");
    for (std::size_t row = 0; row < types.size(); ++row) {
        const TGenEventType& type = *types[row];
        WriteText(rowOpen(row));
        WriteText("<td>" + IDLink("eventtype", type.ID, type.Name) + "</td>" + std::string(kRightCell) +
                  std::to_string(type.Events.GetCount()) + "</td></tr>");
    }
    WriteText("</table>");
}

template <typename T>
void TGenHTML::WriteNameTable(std::span<T* const> names, std::string_view linkPage, std::string_view heading1,
                              std::string_view heading2)
{
    WriteText(kExplorerTableOpen);
    WriteText("<th>" + std::string(heading1) + "</th><th>" + std::string(heading2) + "</th></tr>");
    for (std::size_t row = 0; row < names.size(); ++row) {
        const T& name = *names[row];
        WriteText(rowOpen(row));
        // Names link by their text, so the link reaches the same name page that ExplorerAddressOf
        // gives for that name.
        WriteText("<td>" + ParamLink(linkPage, name.Text, name.Text) + "</td>" + std::string(kRightCell) +
                  std::to_string(bearersOf(name)) + "</td></tr>");
    }
    WriteText("</table>");
}

std::vector<std::int64_t> TGenHTML::eventPositions(Events events) const
{
    // One pass over database_.Events finds the index of each shown event, stopping as soon as all
    // are found, instead of an IndexOf for each row.
    std::unordered_map<const TGenEvent*, std::int64_t> wanted;
    wanted.reserve(events.size());
    for (const TGenEvent* event : events)
        wanted.emplace(event, -1);
    // Counts distinct events, since repeated pointers share one map entry.
    std::size_t missing = wanted.size();
    std::int64_t position = 0;
    for (const TGenEvent* item : database_.Events) {
        if (missing == 0)
            break;
        // The negative check keeps the first index when the same pointer occurs twice in the
        // database; an event not in the database keeps -1.
        if (const auto found = wanted.find(item); found != wanted.end() && found->second < 0) {
            found->second = position;
            --missing;
        }
        ++position;
    }
    std::vector<std::int64_t> positions;
    positions.reserve(events.size());
    for (const TGenEvent* event : events)
        positions.push_back(wanted.find(event)->second);
    return positions;
}

std::string GenerateExplorerPage(TGenDatabase& database, std::string_view page, std::string_view param)
{
    std::string out;
    // A fresh TGenHTML serves each call, and out_ is cleared before the call returns.
    TGenHTML(database).GenerateExplorerPage(page, param, out);
    return out;
}

}  // namespace orvane::atlas
