/*
 * Imports a Legacy family file into the genealogy database from any row source that serves its
 * Access tables. LegacyImport runs eight steps in a fixed order: version, places, temples, event
 * types, individuals, families, children, events. Each step keeps maps from the file's IDs to the
 * objects it created, and later steps look up those maps, so the order cannot change. Temples
 * share the places map, their IDs moved past the largest place ID. The free functions decode
 * Legacy's coded dates, DDDMMSS coordinates and sentences, and Read wraps the import with libmdb's
 * messages.
 */
#include "genealogy/legacy/legacy_reader.h"

#include "genealogy/legacy/library_messages.h"

#include "genealogy/builtin_event_types.h"
#include "genealogy/gen_text.h"
#include "genealogy/import_ids.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_text.h"
#include "genealogy/import_warnings.h"
#include "genealogy/legacy/legacy_mdb_source.h"
#include "genealogy/reader_registry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvane::genealogy {
namespace {

// The event types every import adds after the file's own, in this order.
using namespace builtin_types;

// Sentence codes and what stands for them, replaced in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 35> kSentenceCodes = {{
    {"Address", ""},          {"atDesc", "[AtDesc]"},      {"atPlace", ""},
    {"CoupleFirstNames", "[Name]"}, {"CoupleNames", "[Name]"}, {"CR", ""},
    {"Date", ""},             {"Desc", "[Desc]"},          {"Desc/Notes", "[Desc]"},
    {"EventName", "[Event]"}, {"FirstHeShe", "[Name]"},    {"FirstName", "[Name]"},
    {"fromDesc", "[FromDesc]"}, {"fromPlace", ""},         {"GivenHeShe", "[Name]"},
    {"HeShe", "[Name]"},      {"HisHer", "[HisHer]"},      {"HusbFirstName", "[Name]"},
    {"HusbFullName", "[Name]"}, {"HusbMarriedSurname", "[Name]"}, {"HusbSurname", "[Name]"},
    {"inDesc", "[InDesc]"},   {"inPlace", ""},             {"Notes", ""},
    {"onDate", ""},           {"onDesc", "[OnDesc]"},      {"onPlace", ""},
    {"Place", ""},            {"Sources", ""},             {"toDesc", "[ToDesc]"},
    {"toPlace", ""},          {"WifeFirstName", "[Name]"}, {"WifeFullName", "[Name]"},
    {"WifeMarriedSurname", "[Name]"}, {"WifeSurname", "[Name]"},
}};

// Connecting words left dangling at a sentence's end once its codes are gone, e.g. "was born in"
// becomes "was born".
constexpr std::array<std::string_view, 7> kTrailingWords = {"and", "or", "to", "from", "in", "on", "at"};

// Reads a date as DDMMYYYY from position `at`: the digits "15031900" give day 15, month 3 and year
// 1900, and the year becomes -1900 when `beforeCommonEra` is set.
TFlexDatePart codedPart(std::string_view text, std::size_t at, bool beforeCommonEra)
{
    TFlexDatePart part;
    part.Day = static_cast<std::uint8_t>(DecimalField(text, at, 2));
    part.Month = static_cast<std::uint8_t>(DecimalField(text, at + 2, 2));
    const int year = DecimalField(text, at + 4, 4);
    part.Year = static_cast<std::int16_t>(beforeCommonEra ? -year : year);
    return part;
}

// The version from the leading digits of the first "Version" setting; 0 without one.
int legacyVersion(TLegacyRowSource& source)
{
    // Column 0 is the setting's value and column 1 its name, so the loop matches on column 1.
    const auto rows = source.Select("tblHR", {"Setting", "Item"});
    while (rows->Next()) {
        if (!EqualsIgnoringCase(rows->Text(1), "Version"))
            continue;
        const std::string setting = rows->Text(0);
        int version = 0;
        // from_chars stops at the first non-digit, so "6.0.1" gives 6; a value without leading
        // digits leaves 0, and the search still ends at this first "Version" row.
        std::from_chars(setting.data(), setting.data() + setting.size(), version);
        return version;
    }
    return 0;
}

// One import of one source into one reader; its maps from file IDs to created objects live only as
// long as the run.
class LegacyImport {
public:
    LegacyImport(TLegacyReader& reader, TLegacyRowSource& source) : reader_(reader), source_(source) {}

    void run()
    {
        // The version comes first because places, event types and events pick their columns by it;
        // places before temples for the offset; event types before individuals because they fill
        // builtIn_; people before the families, children and events that refer to them.
        RunImportSteps(reader_, {{"Loading Legacy Version", [this] { version_ = legacyVersion(source_); }},
                                 {"Loading Place Names", [this] { readPlaces(); }},
                                 {"Loading Temple Names", [this] { readTemples(); }},
                                 {"Loading Event Types", [this] { readEventTypes(); }},
                                 {"Loading Individuals", [this] { readIndividuals(); }},
                                 {"Loading Families", [this] { readFamilies(); }},
                                 {"Loading Children", [this] { readChildren(); }},
                                 {"Loading Events", [this] { readEvents(); }}});
    }

private:
    // A row of an ID-and-name table; the coordinates are set only for places.
    struct Row {
        std::int32_t id;
        std::string name;
        double latitude = 0, longitude = 0;
    };

    // Warns when the rows read fall short of what the table holds: libmdb takes a page it cannot
    // read for the table's end, or passes over it.
    void checkRows(std::string_view table, std::string_view things, const TLegacyRows& rows, std::size_t read)
    {
        // Without a check the source cannot say what the table holds, and reading at least the
        // declared count needs no warning.
        const std::optional<TLegacyTableCheck> check = rows.Check();
        if (!check || read >= check->DeclaredRows)
            return;
        const std::string what = "Table " + std::string(table);
        if (!check->UnreadPages.empty())
            reader_.Warn(UnreadPagesWarning(what, check->UnreadPages, read, check->DeclaredRows, things));
        else
            reader_.Warn(EndsEarlyWarning(what, read, check->DeclaredRows, things));
    }

    // The rows in the order of their IDs, as the queries order them.
    std::vector<Row> sortedRows(std::string_view table, const std::vector<std::string>& columns, bool withCoordinates,
                                std::string_view things)
    {
        std::vector<Row> rows;
        const auto selected = source_.Select(table, columns);
        while (selected->Next()) {
            Row row{selected->Integer(0), selected->Text(1)};
            if (withCoordinates) {
                // Both columns are DDDMMSS values; a pair that fails IsValidCoordinatePair is
                // reset to 0, 0.
                row.latitude = LegacyDMSToDegrees(selected->Number(2));
                row.longitude = LegacyDMSToDegrees(selected->Number(3));
                if (!IsValidCoordinatePair(row.latitude, row.longitude))
                    row.latitude = row.longitude = 0;
            }
            rows.push_back(std::move(row));
        }
        checkRows(table, things, *selected, rows.size());
        // A stable sort keeps duplicate IDs in the order read, so the last of them is the one that
        // insert_or_assign leaves in the map.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
        return rows;
    }

    void readPlaces()
    {
        // Only files of version 4 or later have coordinate columns; older places stay at 0, 0.
        const bool withCoordinates = version_ >= 4;
        std::vector<std::string> columns = {"IDLR", "Location"};
        if (withCoordinates)
            columns.insert(columns.end(), {"Latitude", "Longitude"});
        for (const Row& row : sortedRows("tblLR", columns, withCoordinates, "places")) {
            // Every row is added to the reader, but a duplicate ID leaves only the later place in
            // the map.
            places_.insert_or_assign(
                row.id, reader_.AddPlaceWithCoords(row.id, row.name, row.latitude, row.longitude, false, false));
            // placeOffset_ ends as the largest place ID, and never below 0 since it starts there.
            placeOffset_ = std::max(placeOffset_, row.id);
        }
    }

    void readTemples()
    {
        for (const Row& row : sortedRows("tblTR", {"IDTR", "Temple"}, false, "temples")) {
            // The sum is taken in 64 bits first; with places up to 120, temple 3 gets ID 123.
            const auto id = static_cast<std::int32_t>(std::int64_t{row.id} + placeOffset_);
            places_.insert_or_assign(id, reader_.AddPlace(id, row.name, true, false));
        }
    }

    void readEventTypes()
    {
        // Only version 4 or later has the Sentence column.
        const bool withSentence = version_ >= 4;
        std::vector<std::string> columns = {"IDET", "EventType"};
        if (withSentence)
            columns.push_back("Sentence");
        std::int32_t largest = 0;
        const auto rows = source_.Select("tblET", columns);
        std::size_t read = 0;
        for (; rows->Next(); ++read) {
            const std::int32_t id = rows->Integer(0);
            const std::string sentence = withSentence ? ConvertLegacySentence(rows->Text(2)) : std::string();
            eventTypes_.insert_or_assign(id, reader_.AddEventType(id, rows->Text(1), sentence));
            largest = std::max(largest, id);
        }
        checkRows("tblET", "event types", *rows, read);
        // The built-in types take IDs just above the file's largest: with a largest of 40 they get
        // 41, 42 and so on, in kBuiltInTypes order; with no rows they start at 1.
        for (std::size_t i = 0; i < kBuiltInTypes.size(); ++i)
            builtIn_[i] = reader_.AddEventType(static_cast<std::int32_t>(largest + 1 + static_cast<std::int32_t>(i)),
                                               kBuiltInTypes[i].first, kBuiltInTypes[i].second);
    }

    // Adds one event from a row, unless its date column is empty.
    void addEvent(TGenEventType* type, TGenIDItem* owner, const std::string& dateText, std::int32_t placeId,
                  bool temple, const std::string& description, const std::string& note)
    {
        // An empty date column means the event was never entered, even when a place or note is
        // present.
        if (dateText.empty())
            return;
        const TFlexDate date = DecodeLegacyDate(dateText, reader_.Database.ImportDateOrder);
        // A temple ID is moved by the same offset readTemples used, so it finds the temple in
        // places_; an ID of 0 or less is left as it is.
        if (placeId > 0 && temple)
            placeId = static_cast<std::int32_t>(std::int64_t{placeId} + placeOffset_);
        TGenPlace* place = FindImported(places_, placeId);
        // A null type never matches a built-in, so such an event sets none of the vital flags.
        const auto is = [&](BuiltIn which) { return type != nullptr && type == builtIn_[which]; };
        // Whatever is not an individual, including no owner at all, goes to AddFamilyEvent as a
        // family.
        if (auto* indiv = dynamic_cast<TGenIndiv*>(owner))
            reader_.AddIndivEvent(type, indiv, date, place, description, note, is(Birth), is(Christening), is(Death),
                                  is(Burial));
        else
            reader_.AddFamilyEvent(type, dynamic_cast<TGenFamily*>(owner), date, place, description, note,
                                   is(Marriage));
    }

    void readIndividuals()
    {
        // The loop reads columns by position in this list, so any change here must shift the
        // indexes below.
        const auto rows = source_.Select(
            "tblIR", {"IDIR", "GivenName", "Surname", "Gender", "BirthD", "BirthNote", "IDLRBirth", "ChrisD",
                      "ChrisNote", "IDLRChris", "DeathD", "DeathNote", "IDLRDeath", "BuriedD", "BuriedNote",
                      "IDLRBuried", "BaptismD", "IDTRBaptism", "EndowD", "IDTREndow"});
        std::size_t read = 0;
        for (; rows->Next(); ++read) {
            const std::int32_t gender = rows->Integer(3);
            // 0 is male, 1 female and any other value unknown.
            const TGenSex sex = gender == 0 ? TGenSex::Male : (gender == 1 ? TGenSex::Female : TGenSex::Unknown);
            TGenIndiv* indiv = reader_.AddIndividual(rows->Integer(0), rows->Text(1), rows->Text(2), sex);
            individuals_.insert_or_assign(indiv->ID, indiv);
            addEvent(builtIn_[Birth], indiv, rows->Text(4), rows->Integer(6), false, {}, rows->Text(5));
            addEvent(builtIn_[Christening], indiv, rows->Text(7), rows->Integer(9), false, {}, rows->Text(8));
            addEvent(builtIn_[Death], indiv, rows->Text(10), rows->Integer(12), false, {}, rows->Text(11));
            addEvent(builtIn_[Burial], indiv, rows->Text(13), rows->Integer(15), false, {}, rows->Text(14));
            // Baptism and endowment take a temple ID and have no note column.
            addEvent(builtIn_[Baptism], indiv, rows->Text(16), rows->Integer(17), true, {}, {});
            addEvent(builtIn_[Endowment], indiv, rows->Text(18), rows->Integer(19), true, {}, {});
        }
        // A file of which no one can be read is no import.
        if (const auto check = rows->Check(); read == 0 && check && check->DeclaredRows > 0)
            throw std::runtime_error("None of the " + CountText(check->DeclaredRows) +
                                     " people of table tblIR can be read: the file is damaged.");
        // Once any person was read, a shortfall only warns.
        checkRows("tblIR", "people", *rows, read);
    }

    void readFamilies()
    {
        const auto rows =
            source_.Select("tblMR", {"IDMR", "IDIRHusb", "IDIRWife", "MarD", "IDLRMar", "Notes", "SealD", "IDTRSeal"});
        std::size_t read = 0;
        for (; rows->Next(); ++read) {
            // Husband and wife are looked up among the people already imported.
            TGenFamily* family = reader_.AddFamily(rows->Integer(0), FindImported(individuals_, rows->Integer(1)),
                                                   FindImported(individuals_, rows->Integer(2)));
            families_.insert_or_assign(family->ID, family);
            addEvent(builtIn_[Marriage], family, rows->Text(3), rows->Integer(4), false, {}, rows->Text(5));
            addEvent(builtIn_[SealingToSpouse], family, rows->Text(6), rows->Integer(7), true, {}, {});
        }
        checkRows("tblMR", "families", *rows, read);
    }

    void readChildren()
    {
        const auto rows = source_.Select("tblCR", {"IDCR", "IDIR", "IDMR", "ParSealD", "IDTRParSeal"});
        std::size_t read = 0;
        for (; rows->Next(); ++read) {
            // A link whose person was not imported is skipped whole, with its sealing event.
            TGenIndiv* child = FindImported(individuals_, rows->Integer(1));
            if (child == nullptr)
                continue;
            reader_.AddChild(FindImported(families_, rows->Integer(2)), child);
            addEvent(builtIn_[SealingToParents], child, rows->Text(3), rows->Integer(4), true, {}, {});
        }
        checkRows("tblCR", "child links", *rows, read);
    }

    void readEvents()
    {
        const bool withDescription = version_ >= 4;
        // "Desc" (column 6) goes in as the note and "Description" (column 7), present only from
        // version 4, as the description.
        std::vector<std::string> columns = {"IDER", "IDIR", "IDType", "IDET", "EventD", "IDLREvent", "Desc"};
        if (withDescription)
            columns.push_back("Description");
        const auto rows = source_.Select("tblER", columns);
        std::size_t read = 0;
        for (; rows->Next(); ++read) {
            const std::int32_t ownerId = rows->Integer(1);
            TGenIDItem* owner = nullptr;
            // A nonzero IDType makes the owner a family, zero an individual.
            if (rows->Integer(2) != 0)
                owner = FindImported(families_, ownerId);
            else
                owner = FindImported(individuals_, ownerId);
            // Events of this table never name a temple, so their place ID is not offset.
            addEvent(FindImported(eventTypes_, rows->Integer(3)), owner, rows->Text(4), rows->Integer(5), false,
                     withDescription ? rows->Text(7) : std::string(), rows->Text(6));
        }
        checkRows("tblER", "events", *rows, read);
    }

    TLegacyReader& reader_;
    TLegacyRowSource& source_;
    int version_ = 0;
    // The largest place ID, set by readPlaces and used for every temple ID.
    std::int32_t placeOffset_ = 0;
    // Filled by readEventTypes; null until then, so no earlier step may add a built-in event.
    std::array<TGenEventType*, kBuiltInTypes.size()> builtIn_{};
    TImportIDMap<TGenPlace> places_;
    TImportIDMap<TGenEventType> eventTypes_;
    TImportIDMap<TGenIndiv> individuals_;
    TImportIDMap<TGenFamily> families_;
};

}  // namespace

bool TLegacyReader::Read(const std::string& fileName)
{
    // Eight matches the number of steps in LegacyImport::run.
    SetProgressMax(8);
    SetStatus("Opening Database");
    SetProgress(0);
    // libmdb's own messages become one warning of the import, whether or not it ends well.
    TLibraryMessages messages;
    const auto warnOfMessages = [&] {
        // Finish gives the collected lines; the warning carries the count as well.
        const std::vector<std::string> lines = messages.Finish();
        if (messages.Count() > 0)
            Warn(LibraryMessagesWarning(lines, messages.Count()));
    };
    try {
        // The path goes to libmdb as it is: no connection string is built from it.
        TLegacyMdbSource source(fileName);
        const bool ok = ReadSource(source);
        warnOfMessages();
        return ok;
    } catch (...) {
        // On any failure the messages are still warned of before rethrowing, so libmdb's reasons
        // stay beside the error.
        warnOfMessages();
        throw;
    }
}

bool TLegacyReader::ReadSource(TLegacyRowSource& source)
{
    // Failures throw, so a return always reports success.
    LegacyImport(*this, source).run();
    return true;
}

TFlexDate DecodeLegacyDate(std::string_view text, DateOrder order)
{
    // Empty text gives a default date.
    if (text.empty())
        return {};
    // A lone ":" is too short for this branch and falls to the coded form, where ':' matches no
    // case.
    if (text.front() == ':' && text.size() > 1) {
        // When the character at index 18 is '\', the text starts at index 19; otherwise it starts
        // just after the ':'.
        const std::string_view dateText = text.size() > 19 && text[18] == '\\' ? text.substr(19) : text.substr(1);
        return StrToFlexDate(dateText, order).date;  // errors ignored: what was read before stays
    }
    // Any second character but '0' marks the dates before the common era; one-character text
    // counts as common era.
    const bool beforeCommonEra = text.size() > 1 && text[1] != '0';
    TFlexDate date;
    // Date1 comes from characters 2 to 9 and Date2 from 10 to 17.
    date.Date1 = codedPart(text, 2, beforeCommonEra);
    date.Date2 = codedPart(text, 10, beforeCommonEra);
    const auto qualify = [&](TDateQualifier qualifier) { date.Date1.Qualifier = date.Date2.Qualifier = qualifier; };
    switch (text.front()) {
    case '1':
    case '2': qualify(TDateQualifier::About); break;
    case '3': qualify(TDateQualifier::Before); break;
    case '4': qualify(TDateQualifier::After); break;
    case '<': qualify(TDateQualifier::Estimated); break;
    case '5': date.Range = TDateRangeKind::Between; break;
    case 'M': date.Range = TDateRangeKind::To; break;
    default: break;
    }
    NormalizeFlexDate(date);
    return date;
}

double LegacyDMSToDegrees(double value)
{
    // 512530 gives 51, rest 2530, 25 minutes and 30 seconds, so 51.425; trunc keeps the sign, so
    // -512530 gives -51.425.
    const double degrees = std::trunc(value / 10000);
    const double rest = value - degrees * 10000;
    const double minutes = std::trunc(rest / 100);
    const double seconds = rest - minutes * 100;
    return degrees + minutes / 60 + seconds / 3600;
}

std::string ConvertLegacySentence(std::string_view text)
{
    std::string result(text);
    // Each code is matched without case in three forms, "[X]", "[-X]" and "[~X]", in table order;
    // "[HeShe] was born [onDate] [inPlace]." becomes "[Name] was born  .".
    for (const auto& [code, replacement] : kSentenceCodes)
        for (const char* opening : {"[", "[-", "[~"})
            result = ReplaceAllIgnoringCase(result, std::string(opening) + std::string(code) + "]", replacement);
    // Bold, underline and italic tags are removed.
    for (const char* format : {"[b]", "[/b]", "[u]", "[/u]", "[i]", "[/i]"})
        result = ReplaceAllIgnoringCase(result, format, "");
    // The check is case-sensitive and changes at most one leading pronoun.
    for (const std::string_view pronoun : {"He ", "She "})
        if (result.starts_with(pronoun)) {
            result = "[Name] " + result.substr(pronoun.size());
            break;
        }
    // Collapses the double spaces left where codes were removed.
    result = ReplaceAllIgnoringCase(result, "  ", " ");
    // Each pass trims, drops trailing connecting words in list order, then removes one trailing
    // comma, period or colon; it ends when the text is empty or ends otherwise.
    while (true) {
        result = std::string(TrimBlanks(result));
        for (const std::string_view word : kTrailingWords) {
            const std::string ending = " " + std::string(word);
            if (result.size() >= ending.size() &&
                EqualsIgnoringCase(std::string_view(result).substr(result.size() - ending.size()), ending)) {
                result.resize(result.size() - ending.size());
                result = std::string(TrimBlanks(result));
            }
        }
        if (result.empty() || (result.back() != ',' && result.back() != '.' && result.back() != ':'))
            break;
        result.pop_back();
    }
    // A sentence starting with the possessive gets a subject: "[HisHer] will" becomes "[Name]:
    // [HisHer] will".
    if (StartsWithIgnoringCase(result, "[HisHer]"))
        result = "[Name]: " + result;
    result = std::string(TrimBlanks(result));
    // A sentence that is empty, or says no more than the event and its description, falls back to
    // the default.
    if (result.empty() || result == "[Event]: [Desc]")
        return std::string(kDefaultSentence);
    return result;
}

void RegisterLegacyReader()
{
    // A function-local static is initialized once even when several threads call at once, so the
    // registration runs only the first time.
    static const bool registered = [] {
        RegisterGenReader("Legacy", "Legacy Family Files", "fdb", "*.fdb", GenReaderClass<TLegacyReader>());
        return true;
    }();
    (void)registered;
}

namespace {
// Registers during static start-up, so the reader is listed without any explicit call; later calls
// do nothing.
const bool registeredAtStartUp = (RegisterLegacyReader(), true);
}  // namespace

}  // namespace orvane::genealogy
