/*
 * Imports a family file made of six tables that share the file's stem, with the suffixes _P, _T,
 * _I, _F, _C and _E. Read opens them, and ReadTables refuses the import when the individuals table
 * is missing or unreadable. Velquist3Import then loads places, event types, individuals, families,
 * children and events, in that order. Each step maps the table's IDs to the objects the reader
 * creates, so later steps can find the people, families, places and event types of earlier ones.
 * After loading, it warns of short tables, zeroed records and lost memos from the counts gathered
 * during the reads. The free functions decode coded dates, coordinates held in place notes, and
 * sentence templates.
 */
#include "genealogy/velquist/velquist3_reader.h"

#include "genealogy/gen_text.h"
#include "genealogy/import_ids.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_text.h"
#include "genealogy/import_warnings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

namespace orvane::genealogy {
namespace {

// The temple places every import adds after the file's own places, in this order.
constexpr std::array<std::string_view, 132> kTempleCodes = {
    "ABA",   "ACCRA", "ADELA", "ALBER", "ALBUQ", "ANCHO", "APIA",  "ARIZO", "ASUNC", "ATLAN", "BAIRE", "BILLI",
    "BIRMI", "BISMA", "BOGOT", "BOISE", "BOSTO", "BOUNT", "BRISB", "BROUG", "CAMPI", "CARAC", "CHICA", "CIUJU",
    "COCHA", "COLJU", "COLSC", "COLUM", "COPEN", "CRIVE", "CURIT", "DALLA", "DENVE", "DETRO", "EDMON", "EHOUS",
    "FRANK", "FREIB", "FRESN", "FUKUO", "GUADA", "GUATE", "GUAYA", "HAGUE", "HALIF", "HAWAI", "HELSI", "HERMO",
    "HKONG", "HOUST", "IFALL", "JOHAN", "JRIVE", "KIEV",  "KONA",  "LANGE", "LIMA",  "LOGAN", "LONDON", "LOUIS",
    "LUBBO", "LVEGA", "MADRI", "MANHA", "MANIL", "MANTI", "MEDFO", "MELBO", "MEMPH", "MERID", "MEXIC", "MNTVD",
    "MONTE", "MONTI", "MONTR", "MTIMP", "NASHV", "NAUV2", "NAUVO", "NBEAC", "NUKUA", "NYORK", "NZEAL", "OAKLA",
    "OAXAC", "OGDEN", "OKLAH", "ORLAN", "Other", "PALEG", "PALMY", "PANAM", "PAPEE", "PERTH", "POFFI", "PORTL",
    "PREST", "PROVO", "RALEI", "RECIF", "REDLA", "REGIN", "RENO",  "SACRA", "SANTI", "SANTO", "SDIEG", "SDOMI",
    "SEATT", "SEOUL", "SGEOR", "SJOSE", "SLAKE", "SLOUI", "SNOWF", "SPAUL", "SPMIN", "SPOKA", "STOCK", "SUVA",
    "SWISS", "SYDNE", "TAIPE", "TAMPI", "TGUTI", "TOKYO", "TORON", "VERAC", "VERNA", "VILLA", "WASHI", "WINTE",
};

// One coded date part at `at` (0-based position of its era character): era, year, month, day.
TFlexDatePart codedPart(std::string_view text, std::size_t at)
{
    // The era character at `at` is followed by the year in 4 digits, the month in 2 and the day in
    // 2. An era of '0' makes the year negative.
    TFlexDatePart part;
    int year = DecimalField(text, at + 1, 4);
    if (text[at] == '0')
        year = -year;
    part.Year = static_cast<std::int16_t>(year);
    part.Month = static_cast<std::uint8_t>(DecimalField(text, at + 5, 2));
    part.Day = static_cast<std::uint8_t>(DecimalField(text, at + 7, 2));
    return part;
}

// The text of a coded field of a table, by name; -1 when the table lacks the field.
struct Fields {
    explicit Fields(const TFoxProDatabase& table) : table(table) {}
    int operator()(std::string_view name) const { return table.FieldIndex(name); }
    const TFoxProDatabase& table;
};

class Velquist3Import {
public:
    Velquist3Import(TVelquist3Reader& reader, TVelquist3Tables& tables) : reader_(reader), tables_(tables) {}

    void run()
    {
        // The order matters because each step looks up objects from the maps the earlier steps
        // fill. For example, families need individuals, and events need places, types, individuals
        // and families.
        RunImportSteps(reader_, {{"Loading Place Names", [this] { readPlaces(); }},
                                 {"Loading Event Types", [this] { readFactTypes(); }},
                                 {"Loading Individuals", [this] { readIndividuals(); }},
                                 {"Loading Families", [this] { readFamilies(); }},
                                 {"Loading Children", [this] { readChildren(); }},
                                 {"Loading Events", [this] { readEvents(); }}});
        // The warnings come after all steps because the zeroed-record and memo counters fill only
        // while the tables are read.
        for (const auto& [table, suffix] : {std::pair{&tables_.Places, "_P"}, std::pair{&tables_.FactTypes, "_T"},
                                            std::pair{&tables_.Individuals, "_I"}, std::pair{&tables_.Families, "_F"},
                                            std::pair{&tables_.Children, "_C"}, std::pair{&tables_.Events, "_E"}}) {
            warnOfShortTable(*table, suffix);
            warnOfZeroedRecords(*table, suffix);
        }
        // Only these three tables have memo fields read, so the other tables cannot have lost
        // memos.
        warnOfLostMemos(tables_.Places, "_P", "the places' notes, which hold their coordinates");
        warnOfLostMemos(tables_.FactTypes, "_T", "the fact types' sentences");
        warnOfLostMemos(tables_.Events, "_E", "the events' descriptions");
    }

    // Why the individuals table cannot be imported, or nothing: it must hold at least one
    // readable record when its header declares any, since a file of which no one can be read is
    // no import.
    static std::string individualsDamage(const TFoxProDatabase& table)
    {
        const std::string name = tableName(table, "_I");
        if (!table.HeaderIntact())
            return "The individuals table " + name + " is damaged: its header cannot be read.";
        // A header that declares records while no whole record follows it means nothing of the
        // file can be imported.
        if (table.RecordCount() == 0 && table.DeclaredRecordCount() > 0)
            return "The individuals table " + name + " is damaged: none of its " +
                   CountText(table.DeclaredRecordCount()) + " records can be read.";
        return {};
    }

private:
    static std::string tableName(const TFoxProDatabase& table, std::string_view suffix)
    {
        // A table read from bytes has no file name, so the suffix names it, as in "the _I table".
        return table.FileName().empty() ? "the " + std::string(suffix) + " table" : table.FileName();
    }

    // A table holding fewer records than its header declares (cut off, or its header damaged).
    void warnOfShortTable(const std::optional<TFoxProDatabase>& table, std::string_view suffix)
    {
        // Missing or inactive tables were already reported as missing by Read and get no warning
        // here.
        if (!table || !table->GetActive())
            return;
        const std::string name = tableName(*table, suffix);
        if (!table->HeaderIntact())
            reader_.Warn(name + " is damaged: its header cannot be read, so it adds nothing.");
        else if (table->RecordCount() < table->DeclaredRecordCount())
            reader_.Warn(EndsEarlyWarning(name, table->RecordCount(), table->DeclaredRecordCount(), "records"));
        else if (table->RecordCount() > table->DeclaredRecordCount())
            reader_.Warn(UnderstatedCountWarning("The header of " + name, table->DeclaredRecordCount(), table->RecordCount(), "records"));
    }

    // Memos (coordinates, descriptions, sentences) that a missing or cut memo file loses, and
    // those of zeros that a damaged region took.
    void warnOfLostMemos(const std::optional<TFoxProDatabase>& table, std::string_view suffix, std::string_view what)
    {
        if (!table || !table->GetActive())
            return;
        // The memo is named after the table with ".fpt", for example FAMILY_P.fpt for
        // FAMILY_P.DBF. The file found on disk may differ in case.
        std::filesystem::path memo = table->FileName().empty() ? std::string("the ") + std::string(suffix) + " memo file"
                                                               : table->FileName();
        if (!table->FileName().empty())
            memo.replace_extension(".fpt");
        // HasMemoFile tells a missing memo file apart from one that was cut short.
        if (const std::size_t lost = table->UnreadMemos(); lost > 0)
            reader_.Warn(memo.string() + (table->HasMemoFile() ? " ends early" : " is missing") + ": " + CountText(lost) +
                         (lost == 1 ? " memo" : " memos") + " of " + tableName(*table, suffix) + " (" +
                         std::string(what) + ") could not be read and " + (lost == 1 ? "is" : "are") + " empty");
        if (const std::size_t zeroed = table->ZeroedMemos(); zeroed > 0)
            reader_.Warn(memo.string() + ": " + CountText(zeroed) + " of " + CountText(table->MemosAskedFor()) +
                         " memos of " + tableName(*table, suffix) + " (" + std::string(what) + ")" +
                         (zeroed == 1 ? " holds" : " hold") + " nothing but zeros (a damaged region) and " +
                         (zeroed == 1 ? "is" : "are") + " empty");
    }

    // Records of a table that lay in a damaged region: those of nothing but zeros, or whose keys
    // are zeros, were not read; those with other fields of zeros were read for the rest.
    struct ZeroedRecords {
        std::size_t skipped = 0;
        std::size_t partly = 0;
    };

    void warnOfZeroedRecords(const std::optional<TFoxProDatabase>& table, std::string_view suffix)
    {
        if (!table)
            return;
        // The key is the table's address inside its optional, the same address that forEachRecord
        // counts under. A table without skipped or partly zeroed records has no entry and gets no
        // warning.
        const auto found = zeroed_.find(&*table);
        if (found == zeroed_.end())
            return;
        const auto [skipped, partly] = found->second;
        const std::string name = tableName(*table, suffix);
        const std::string others = CountText(partly) + (partly == 1 ? " record holds" : " records hold") +
                                   " fields of zeros, read as empty, and " + (partly == 1 ? "was" : "were") +
                                   " read for the rest";
        // An entry exists only when a counter rose, so when none were skipped, at least one record
        // was partly zeroed.
        if (skipped == 0)
            reader_.Warn(name + ": " + others + " (a damaged region)");
        else
            reader_.Warn(ZeroedRecordsWarning(name, skipped, table->RecordCount(), "records") +
                         (partly > 0 ? "; " + others : ""));
    }

    // Calls `visit` with the table at each record that is not deleted. A record that lay in a
    // damaged region is counted, and read only when the fields that name it (`keys`) are not
    // zeros.
    template <typename Visit>
    void forEachRecord(std::optional<TFoxProDatabase>& table, std::initializer_list<int> keys, Visit visit)
    {
        if (!table || !table->GetActive())
            return;
        // The cursor is reset to the first record on every pass. A deleted record is passed over
        // without being counted, even when it is damaged.
        for (table->SetRecNo(0); !table->Eof(); table->Next()) {
            if (table->IsDeleted())
                continue;
            // A wholly zeroed record, or one with any zeroed key field, is counted as skipped and
            // not visited.
            if (table->IsZeroed() || std::ranges::any_of(keys, [&](int key) { return table->IsZeroedField(key); })) {
                ++zeroed_[&*table].skipped;
                continue;
            }
            // Other zeroed fields only mark the record as partly read. Those fields read as empty
            // or 0 in `visit`.
            if (table->ZeroedFields() > 0)
                ++zeroed_[&*table].partly;
            visit(*table);
        }
    }

    void readPlaces()
    {
        // The offset stays 0 without a places table, so the temples then take IDs 1 to 132.
        std::int32_t templeOffset = 0;
        if (tables_.Places) {
            const Fields field(*tables_.Places);
            const int id = field("PLACEID"), name = field("NAME"), note = field("NOTE");
            forEachRecord(tables_.Places, {id}, [&](TFoxProDatabase& table) {
                const std::int32_t placeId = table.GetFieldInteger(id);
                // A note without readable coordinates gives the place 0, 0.
                const auto coordinates = Velquist3NoteCoordinates(table.GetFieldMemo(note));
                const auto [latitude, longitude] = coordinates.value_or(std::pair{0.0, 0.0});
                // On a duplicate place ID, the later record replaces the earlier one in the map.
                places_.insert_or_assign(placeId, reader_.AddPlaceWithCoords(placeId, table.GetFieldString(name),
                                                                             latitude, longitude, false, false));
                templeOffset = std::max(templeOffset, placeId);
            });
        }
        templeOffset_ = templeOffset;
        for (std::size_t i = 0; i < kTempleCodes.size(); ++i) {
            // Temple i gets the offset plus 1 plus i. For example, with the largest place ID 250,
            // "ABA" becomes 251.
            const auto templeId = static_cast<std::int32_t>(templeOffset + 1 + static_cast<std::int32_t>(i));
            temples_.insert_or_assign(templeId, reader_.AddPlace(templeId, kTempleCodes[i], true, false));
        }
    }

    void readFactTypes()
    {
        if (!tables_.FactTypes)
            return;
        const Fields field(*tables_.FactTypes);
        const int id = field("FACTTYPEID"), name = field("NAME"), details = field("DETAILS");
        forEachRecord(tables_.FactTypes, {id}, [&](TFoxProDatabase& table) {
            const std::string typeName = table.GetFieldString(name);
            // The sentence template comes from the DETAILS memo.
            TGenEventType* type = reader_.AddEventType(table.GetFieldInteger(id), typeName,
                                                       ConvertVelquist3Sentence(table.GetFieldMemo(details)));
            // The map is keyed by the ID the created type carries.
            eventTypes_.insert_or_assign(type->ID, type);
            // The usual types are recognised by exact, case-sensitive name. A later type of the
            // same name takes the pointer.
            if (typeName == "Birth")
                birth_ = type;
            else if (typeName == "Christen")
                christening_ = type;
            else if (typeName == "Death")
                death_ = type;
            else if (typeName == "Burial")
                burial_ = type;
            else if (typeName == "Marriage")
                marriage_ = type;
        });
    }

    void readIndividuals()
    {
        // There is no null check here: ReadTables runs the import only when the individuals table
        // exists and is active.
        const Fields field(*tables_.Individuals);
        const int id = field("PERSONID"), sexField = field("SEX"), given = field("GIVEN"), surname = field("SURNAME");
        forEachRecord(tables_.Individuals, {id}, [&](TFoxProDatabase& table) {
            const std::string sexText = table.GetFieldString(sexField);
            // Only the first letter counts. 'F' or 'M' in either case gives a sex, and anything
            // else, including empty text, gives Unknown.
            const char letter = sexText.empty() ? ' ' : sexText.front();
            const TGenSex sex = letter == 'F' || letter == 'f'   ? TGenSex::Female
                                : letter == 'M' || letter == 'm' ? TGenSex::Male
                                                                 : TGenSex::Unknown;
            TGenIndiv* indiv = reader_.AddIndividual(table.GetFieldInteger(id), table.GetFieldString(given),
                                                     table.GetFieldString(surname), sex);
            individuals_.insert_or_assign(indiv->ID, indiv);
        });
    }

    // An ID below 1 means no spouse, and nothing is looked up for it.
    TGenIndiv* spouse(std::int32_t id) const { return id >= 1 ? FindImported(individuals_, id) : nullptr; }

    void readFamilies()
    {
        if (!tables_.Families)
            return;
        const Fields field(*tables_.Families);
        const int id = field("FAMILYID"), father = field("FATHERID"), mother = field("MOTHERID");
        forEachRecord(tables_.Families, {id}, [&](TFoxProDatabase& table) {
            TGenFamily* family = reader_.AddFamily(table.GetFieldInteger(id), spouse(table.GetFieldInteger(father)),
                                                   spouse(table.GetFieldInteger(mother)));
            families_.insert_or_assign(family->ID, family);
        });
    }

    void readChildren()
    {
        if (!tables_.Children)
            return;
        const Fields field(*tables_.Children);
        const int child = field("CHILDID"), family = field("FAMILYID");
        // The record is skipped when either ID is zeroed, since a child link needs both.
        forEachRecord(tables_.Children, {child, family}, [&](TFoxProDatabase& table) {
            reader_.AddChild(FindImported(families_, table.GetFieldInteger(family)),
                             FindImported(individuals_, table.GetFieldInteger(child)));
        });
    }

    void readEvents()
    {
        if (!tables_.Events)
            return;
        const Fields field(*tables_.Events);
        const int typeField = field("EVENTTYPE"), ownerId = field("OWNERID"), placeId = field("PLACEID"),
                  ownerType = field("OWNERTYPE"), placeType = field("PLACETYPE"), dateField = field("DATE"),
                  details = field("DETAILS");
        // The NOTE memo would be passed as the event's note, which the database does not keep.
        forEachRecord(tables_.Events, {typeField, ownerType, ownerId}, [&](TFoxProDatabase& table) {
            TGenEventType* type = FindImported(eventTypes_, table.GetFieldInteger(typeField));
            const TFlexDate date =
                DecodeVelquist3Date(table.GetFieldString(dateField), reader_.Database.ImportDateOrder);
            TGenPlace* place = nullptr;
            // A place ID below 1 means the event has no place.
            if (const std::int32_t id = table.GetFieldInteger(placeId); id >= 1) {
                const bool temple = EqualsIgnoringCase(table.GetFieldString(placeType), "T");
                // Temples are looked for among the temples only: a place the table lost (its ID
                // above the largest one read) is no temple.
                place = temple ? FindImported(temples_, static_cast<std::int32_t>(std::int64_t{id} + templeOffset_))
                               : FindImported(places_, id);
            }
            const std::string owner = table.GetFieldString(ownerType);
            // An owner type of "F" makes a family event and "P" an individual event. Any other
            // owner type drops the event.
            if (owner == "F") {
                reader_.AddFamilyEvent(type, FindImported(families_, table.GetFieldInteger(ownerId)), date, place,
                                       table.GetFieldMemo(details), {}, type != nullptr && type == marriage_);
            } else if (owner == "P") {
                // A type that was not found is never treated as one of the usual types, even while
                // that type's pointer is null.
                const bool known = type != nullptr;
                reader_.AddIndivEvent(type, FindImported(individuals_, table.GetFieldInteger(ownerId)), date, place,
                                      table.GetFieldMemo(details), {}, known && type == birth_,
                                      known && type == christening_, known && type == death_,
                                      known && type == burial_);
            }
        });
    }

    TVelquist3Reader& reader_;
    TVelquist3Tables& tables_;
    std::int32_t templeOffset_ = 0;
    TImportIDMap<TGenPlace> places_;
    TImportIDMap<TGenPlace> temples_;
    TImportIDMap<TGenEventType> eventTypes_;
    TImportIDMap<TGenIndiv> individuals_;
    TImportIDMap<TGenFamily> families_;
    std::map<const TFoxProDatabase*, ZeroedRecords> zeroed_;
    TGenEventType* birth_ = nullptr;
    TGenEventType* christening_ = nullptr;
    TGenEventType* death_ = nullptr;
    TGenEventType* burial_ = nullptr;
    TGenEventType* marriage_ = nullptr;
};

}  // namespace

bool TVelquist3Reader::Read(const std::string& fileName)
{
    // The progress maximum is 6, one for each import step.
    SetProgressMax(6);
    SetStatus("Opening Database");
    SetProgress(0);
    const std::filesystem::path path(fileName);
    const std::filesystem::path folder = path.parent_path();
    const std::string base = path.stem().string();
    TVelquist3Tables tables;
    const auto open = [&](std::optional<TFoxProDatabase>& table, std::string_view suffix) {
        const std::string name = base + std::string(suffix) + ".dbf";
        if (const auto found = FindFileIgnoringCase(folder, name))
            table.emplace(*found);
        else if (suffix != "_I")
            Warn("The table " + name + " is missing; it adds nothing.");
    };
    open(tables.Places, "_P");
    open(tables.FactTypes, "_T");
    open(tables.Individuals, "_I");
    open(tables.Families, "_F");
    open(tables.Children, "_C");
    open(tables.Events, "_E");
    // The individuals table's name is passed so the failure message can name it even when the
    // table was not found.
    return ReadTables(tables, base + "_I.dbf");
}

bool TVelquist3Reader::ReadTables(TVelquist3Tables& tables, std::string_view individualsName)
{
    // Missing comes before damaged, so a missing table is never reported as damaged.
    if (!tables.Individuals || !tables.Individuals->GetActive())
        return Fail("The individuals table " + std::string(individualsName) + " is missing.");
    if (const std::string damage = Velquist3Import::individualsDamage(*tables.Individuals); !damage.empty())
        return Fail(damage);
    Velquist3Import(*this, tables).run();
    return true;
}

// A date is either 'T' followed by free text for the date parser, or 'D' followed by two coded
// parts. Anything else, or a 'D' text of 21 characters or fewer, gives an empty date.
TFlexDate DecodeVelquist3Date(std::string_view text, DateOrder order)
{
    TFlexDate date;
    if (text.size() > 1 && text.front() == 'T') {
        // Errors are ignored: what the parser read before a word it does not know stays.
        return StrToFlexDate(text.substr(1), order).date;
    }
    if (text.size() <= 21 || text.front() != 'D')
        return date;
    // For example, for "D11900051230…", the first part is year 1900, month 5, day 12, and the '3'
    // at index 10 makes it About.
    date.Date1 = codedPart(text, 1);
    // Codes 1, 3, 4 and 8 qualify the first date. Codes 5, 6 and 7 make a range whose second part
    // starts at index 11. Any other code leaves a single plain date.
    switch (text[10]) {
    case '1': date.Date1.Qualifier = TDateQualifier::Before; break;
    case '3': date.Date1.Qualifier = TDateQualifier::About; break;
    case '4': date.Date1.Qualifier = TDateQualifier::Estimated; break;
    case '8': date.Date1.Qualifier = TDateQualifier::After; break;
    case '5': date.Range = TDateRangeKind::Between; break;
    case '6': date.Range = TDateRangeKind::Or; break;
    case '7': date.Range = TDateRangeKind::From; break;
    default: break;
    }
    if (date.Range != TDateRangeKind::Single)
        date.Date2 = codedPart(text, 11);
    NormalizeFlexDate(date);
    return date;
}

// The first character is the hemisphere letter and the rest is the number. 'S' and 'W' negate the
// value, and any other letter leaves it positive. For example, "S 33.5" gives -33.5, and text with
// no number gives NaN.
double ParseVelquist3Coordinate(std::string_view text)
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    if (text.empty())
        return notANumber;
    const std::string_view number = TrimBlanks(text.substr(1));
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc{} || end != number.data() + number.size())
        return notANumber;
    return text.front() == 'S' || text.front() == 'W' ? -value : value;
}

std::optional<std::pair<double, double>> Velquist3NoteCoordinates(std::string_view note)
{
    // The latitude lies after the first form feed and the longitude after the second. For example,
    // "x\fN40.5\fW111.9" gives 40.5 and -111.9. With only one form feed, the longitude stays 0.
    const auto first = note.find('\f');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = note.substr(first + 1);
    const auto second = rest.find('\f');
    const double latitude = ParseVelquist3Coordinate(rest.substr(0, second));
    double longitude = 0;
    if (second != std::string_view::npos) {
        const std::string_view tail = rest.substr(second + 1);
        longitude = ParseVelquist3Coordinate(tail.substr(0, tail.find('\f')));
    }
    if (!IsValidCoordinatePair(latitude, longitude))
        return std::nullopt;
    return std::pair{latitude, longitude};
}

std::string ConvertVelquist3Sentence(std::string_view text)
{
    // The tags are replaced in this order, ignoring case. Name tags become [Name], value tags
    // become [Desc] or [ADesc], and date, place, unknown and formatting tags are removed.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kReplacements = {{
        {"<name>", "[Name]"},
        {"<couple>", "[Name]"},
        {"<date>", ""},
        {"<place>", ""},
        {"<value>", "[Desc]"},
        {"<avalue>", "[ADesc]"},
        {"<HisHer>", "[HisHer]"},
        {"<HimHer>", "[HimHer]"},
        {"<?>", ""},
        {"</?>", ""},
        {"<b>", ""},
        {"</b>", ""},
        {"<u>", ""},
        {"</u>", ""},
        {"<i>", ""},
        {"</i>", ""},
    }};
    std::string result(text);
    for (const auto& [from, to] : kReplacements)
        result = ReplaceAllIgnoringCase(result, from, to);
    // An empty result or an undefined placeholder gives the default sentence. For example, "<name>
    // was born<date><place>." becomes "[Name] was born".
    if (result.empty())
        return std::string(kDefaultSentence);
    // The trailing period is removed before trimming, so a period followed by blanks stays.
    if (result.back() == '.')
        result.pop_back();
    if (result.starts_with("[NEED TO DEFINE"))
        return std::string(kDefaultSentence);
    return std::string(TrimBlanks(result));
}

}  // namespace orvane::genealogy
