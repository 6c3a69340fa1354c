#include "genealogy/velquist/velquist4_reader.h"

#include "genealogy/import_ids.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_text.h"
#include "genealogy/import_warnings.h"
#include "genealogy/velquist/velquist_collation.h"
#include "genealogy/velquist/velquist_dates.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

namespace orvane::genealogy {
namespace {

constexpr const char* kPlacesQuery = "SELECT PlaceID, PlaceType, Name, Latitude, Longitude FROM PlaceTable";
constexpr const char* kFactTypesQuery = "SELECT FactTypeID, Name FROM FactTypeTable";
constexpr const char* kIndividualsQuery =
    "SELECT PersonID, Given, Surname, Sex FROM PersonTable LEFT JOIN NameTable ON NameTable.OwnerID= "
    "PersonTable.PersonID WHERE +IsPrimary = 1";
constexpr const char* kFamiliesQuery = "SELECT FamilyID, FatherID, MotherID FROM FamilyTable";
constexpr const char* kHasChildTableQuery =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ChildTable' COLLATE NOCASE";
constexpr const char* kChildrenQuery = "SELECT ChildID, FamilyID FROM ChildTable";
constexpr const char* kEventsQuery =
    "SELECT EventID, EventType, OwnerType, OwnerID, PlaceID, Date, Details FROM EventTable";

constexpr double kCoordinateUnits = 10'000'000.0;

// The longest text or blob SQLite may make while the file is read. A field of a genealogy is a
// name, a place, a date or a description, none of which comes near it; a longer value can only
// be damage or a file made to exhaust memory (a name of zeroblob(900000000)).
constexpr int kLongestField = 1024 * 1024;

// The work SQLite may do for one import, in steps of its virtual machine: a share for every byte
// of the file and a base for the smallest. Reading a real file (its check, every table and the
// join of names with people) takes well under one step for each of its bytes; a file that needs
// ten times more than that for every byte is damaged or made to hold the import up, and is
// refused.
constexpr std::int64_t kBaseSteps = 1'000'000;
constexpr std::int64_t kStepsPerByte = 10;
// A step may cost far more than another (a function over a long value): the import is held to a
// time as well, a base and a share for every byte, far more than a real file takes on a slow disk
// (a second for each megabyte). The clock is looked at every kStepsPerCheck steps.
constexpr std::chrono::seconds kBaseTime{30};
constexpr std::chrono::nanoseconds kTimePerByte{1000};
constexpr int kStepsPerCheck = 1000;

constexpr std::array<std::pair<int, std::string_view>, 61> kSentences = {{
    {1, "[Name] was born"},
    {2, "[Name] died [Desc]"},
    {3, "[Name] was christened"},
    {4, "[Name] was buried"},
    {5, "[Name] was cremated"},
    {6, "[Name] was adopted"},
    {7, "[Name] was baptized"},
    {8, "[Name] celebrated his bar mitzvah"},
    {9, "[Name] celebrated her bas mitzvah"},
    {10, "[Name] was blessed"},
    {11, "[Name] was christened"},
    {12, "[Name] was confirmed"},
    {13, "[Name] received first communion"},
    {14, "[Name] was ordained"},
    {15, "[Name] was naturalized"},
    {16, "[Name] emigrated"},
    {17, "[Name] immigrated"},
    {18, "[Name] appeared in the census"},
    {19, "[Name] had [HisHer] estate probated"},
    {20, "[Name] signed a will"},
    {21, "[Name] graduated"},
    {22, "[Name] retired"},
    {23, "[Name] was described as [Desc]"},
    {24, "[Name] was educated [Desc]"},
    {25, "[Name] was [Desc]"},
    {26, "[Name] was [ADesc]"},
    {27, "[Name] owned [Desc]"},
    {28, "[Name] was [Desc]"},
    {29, "[Name] lived [Desc]"},
    {30, "[Name] had Social Security Number [Desc]"},
    {31, "[Name] was baptized into the LDS Church"},
    {32, "[Name] was endowed"},
    {33, "[Name] was sealed to [HisHer] parents"},
    {34, "[Name] has Ancestral File Number [Desc]"},
    {35, "[Name] has reference number [Desc]"},
    {36, "[Name] was associated with [Desc]"},
    {37, "[Name] held the title of [Desc]"},
    {38, "[Name] was confirmed a member of the LDS Church"},
    {39, "[Name] received LDS initiatory"},
    {300, "[Name] [WasWere] married"},
    {301, "[Name] had their marriage annulled"},
    {302, "[Name] [WasWere] divorced"},
    {303, "[Name] filed for divorce"},
    {304, "[Name] [WasWere] engaged"},
    {305, "[Name] had marriage banns published"},
    {306, "[Name] signed a marriage contract"},
    {307, "[Name] obtained a marriage license"},
    {308, "[Name] obtained a marriage settlement"},
    {309, "[Name] were sealed together"},
    {310, "[Name] lived  [Desc]"},
    {311, "[Name] appeared in the census"},
    {500, "[Name] received a [Desc] degree"},
    {501, "[Name] served in the military [Desc]"},
    {502, "[Name] served a mission"},
    {503, "[Name] was stillborn"},
    {504, "[Name] was ill with [Desc]"},
    {505, "[Name] was living"},
    {507, "[Name] was elected as [Desc]"},
    {508, "[Name] was excommunicated"},
    {509, "[Name] was named after [Desc]"},
    {510, "[Name] were separated"},
}};

constexpr int kBirthType = 1, kDeathType = 2, kChristeningType = 3, kBurialType = 4, kMarriageType = 300;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};

// The message of a failed call, naming what the import was doing.
[[noreturn]] void throwSqliteError(sqlite3* database, int code, std::string_view doing)
{
    const int extended = database ? sqlite3_extended_errcode(database) : code;
    if (code == SQLITE_INTERRUPT || extended == SQLITE_INTERRUPT)
        throw std::runtime_error("The family file asks for far more work than a file of its size can need: it is damaged "
                                 "or made to hold the import up. The import was stopped while reading " +
                                 std::string(doing) + ".");
    if (code == SQLITE_TOOBIG || extended == SQLITE_TOOBIG)
        throw std::runtime_error("The family file holds a value longer than any field of a genealogy in " +
                                 std::string(doing) + ": it is damaged and cannot be imported.");
    if (extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY)
        throw std::runtime_error("This family file holds a change that was never finished. Open it in the program "
                                 "it belongs to first, so that the change is finished or undone, then import it "
                                 "again.");
    if (extended == SQLITE_NOTADB)
        throw std::runtime_error("This is not a version 4 family file: it is not an SQLite database.");
    const char* message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    if ((extended & 0xFF) == SQLITE_CORRUPT || extended == SQLITE_IOERR_SHORT_READ)
        throw std::runtime_error("The family file is damaged or cut short: " + std::string(doing) +
                                 " cannot be read (" + message + ").");
    throw std::runtime_error(std::string("Cannot read ") + std::string(doing) + ": " + message);
}

// One query, stepped row by row; every failure throws with the step's name.
class Query {
public:
    Query(sqlite3* database, const char* sql, std::string doing) : database_(database), doing_(std::move(doing))
    {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
        statement_.reset(statement);
        if (code != SQLITE_OK)
            throwSqliteError(database, code, doing_);
    }

    bool next()
    {
        const int code = sqlite3_step(statement_.get());
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE)
            throwSqliteError(database_, code, doing_);
        return false;
    }

    std::int32_t integer(int column) const { return sqlite3_column_int(statement_.get(), column); }
    std::int64_t integer64(int column) const { return sqlite3_column_int64(statement_.get(), column); }
    std::string text(int column) const
    {
        const auto* bytes = sqlite3_column_text(statement_.get(), column);
        const int size = sqlite3_column_bytes(statement_.get(), column);
        if (bytes == nullptr)
            return {};
        return CheckedUtf8({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)});
    }

private:
    sqlite3* database_;
    std::string doing_;
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement_;
};

// The work and the time SQLite is given for one import (see kBaseSteps and kBaseTime). Its
// progress callback runs every kStepsPerCheck steps and interrupts the statement under way once
// either is spent.
class WorkBudget {
public:
    WorkBudget(sqlite3* database, std::int64_t fileBytes, std::chrono::steady_clock::duration time)
        : database_(database),
          checksLeft_((kBaseSteps + kStepsPerByte * fileBytes) / kStepsPerCheck),
          deadline_(std::chrono::steady_clock::now() + time)
    {
        sqlite3_progress_handler(database_, kStepsPerCheck, &WorkBudget::onProgress, this);
    }
    ~WorkBudget() { sqlite3_progress_handler(database_, 0, nullptr, nullptr); }
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;

private:
    static int onProgress(void* state)
    {
        auto& budget = *static_cast<WorkBudget*>(state);
        return --budget.checksLeft_ < 0 || std::chrono::steady_clock::now() >= budget.deadline_ ? 1 : 0;
    }

    sqlite3* database_;
    std::int64_t checksLeft_;
    std::chrono::steady_clock::time_point deadline_;
};

// The time one import of a file of this size may take (see kBaseTime).
std::chrono::steady_clock::duration TimeFor(std::int64_t fileBytes)
{
    return kBaseTime + kTimePerByte * std::max<std::int64_t>(fileBytes, 0);
}

// The size of the database in bytes, as SQLite sees it (pages times the page size).
std::int64_t DatabaseBytes(sqlite3* database)
{
    Query pages(database, "PRAGMA page_count", "the size of the file");
    Query pageSize(database, "PRAGMA page_size", "the size of the file");
    if (!pages.next() || !pageSize.next())
        return 0;
    return pages.integer64(0) * pageSize.integer64(0);
}

// Hardens the connection against a file made to harm: no schema of the file may run functions
// that are not harmless, no statement may change the file's structure, no value may grow past
// what a field holds, and the file's check constraints (which only a change of the file needs,
// and which its quick check would otherwise compute for every row) are not computed.
void Harden(sqlite3* database)
{
    sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(database, SQLITE_LIMIT_LENGTH, kLongestField);
    Query(database, "PRAGMA ignore_check_constraints = 1", "the file's settings").next();
}

class Velquist4Import {
public:
    Velquist4Import(TVelquist4Reader& reader, sqlite3* database) : reader_(reader), database_(database) {}

    void run()
    {
        refuseComputedColumns();
        checkIntegrity();
        RunImportSteps(reader_, {{"Loading Place Names", [this] { readPlaces(); }},
                                 {"Loading Fact Types", [this] { readFactTypes(); }},
                                 {"Loading Individuals", [this] { readIndividuals(); }},
                                 {"Loading Families", [this] { readFamilies(); }},
                                 {"Loading Children", [this] { readChildren(); }},
                                 {"Loading Events", [this] { readEvents(); }}});
    }

private:
    // A column computed from others is computed whenever its row is read, at a cost its bytes do
    // not show (a chain of them can spend a second on one value). The program's own files have
    // none: a file with one is damaged or made to hold the import up, and is refused before
    // anything of it is read, its check included.
    void refuseComputedColumns()
    {
        Query computed(database_,
                       "SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_xinfo(m.name) AS c "
                       "WHERE m.type = 'table' AND m.sql NOT LIKE 'CREATE VIRTUAL%' AND c.hidden IN (2, 3) LIMIT 1",
                       "the list of tables");
        if (computed.next())
            throw std::runtime_error("The family file is damaged or made to hold the import up: its table " +
                                     computed.text(0) + " has a column computed from others (" + computed.text(1) +
                                     "), which the program's own files never have. It is not imported.");
    }

    // Damage that SQLite reads past without an error (a page whose cells point nowhere) loses
    // rows in silence: the file's own check finds it first.
    void checkIntegrity()
    {
        Query check(database_, "PRAGMA quick_check", "the file's structure");
        std::string found;
        std::size_t problems = 0;
        while (check.next()) {
            const std::string line = check.text(0);
            if (line == "ok")
                continue;
            if (problems++ == 0)
                found = line;
        }
        if (problems > 0)
            reader_.Warn("The family file is damaged (" + CountText(problems) + (problems == 1 ? " fault" : " faults") +
                         " found, such as \"" + found + "\"); what could be read of it was imported, and the " +
                         "tables' counts below say what was lost.");
    }

    // Only a table of the file's own is read: a view (which may run any query, a recursive one
    // included) or a virtual table in its place is damage or a file made to harm.
    void requireTable(std::string_view table)
    {
        const std::string sql =
            "SELECT type, sql FROM sqlite_master WHERE name = '" + std::string(table) + "' COLLATE NOCASE";
        Query query(database_, sql.c_str(), "the list of tables");
        if (!query.next())
            return;  // missing: the reading itself says so
        const std::string type = query.text(0);
        const std::string definition = query.text(1);
        if (type != "table" || StartsWithIgnoringCase(definition, "CREATE VIRTUAL"))
            throw std::runtime_error("The family file is damaged: " + std::string(table) + " is not a table of the file (" +
                                     (type == "table" ? std::string("a virtual table") : "a " + type) +
                                     " stands in its place), so it is not read.");
    }

    // Warns when a table holds more rows than were read from it.
    void compareCount(std::string_view table, std::size_t read, std::string_view things)
    {
        const std::string sql = "SELECT count(*) FROM " + std::string(table);
        Query count(database_, sql.c_str(), "the number of rows of " + std::string(table));
        if (!count.next())
            return;
        const std::int64_t held = count.integer64(0);
        if (held > 0 && static_cast<std::uint64_t>(held) > read)
            reader_.Warn(ShortfallWarning("Table " + std::string(table), read, static_cast<std::size_t>(held), things));
    }

    void readPlaces()
    {
        requireTable("PlaceTable");
        Query query(database_, kPlacesQuery, "the places");
        std::size_t rows = 0;
        while (query.next()) {
            ++rows;
            const std::int32_t placeType = query.integer(1);
            if (placeType != 0 && placeType != 1)
                continue;
            const std::string stored = query.text(2);
            const std::string name = placeType == 1 ? Velquist4TempleName(stored) : stored;
            double latitude = static_cast<double>(query.integer64(3)) / kCoordinateUnits;
            double longitude = static_cast<double>(query.integer64(4)) / kCoordinateUnits;
            if (!IsValidCoordinatePair(latitude, longitude))
                latitude = longitude = 0;
            TGenPlace* place = reader_.AddPlaceWithCoords(query.integer(0), name, latitude, longitude, false, false);
            places_.insert_or_assign(place->ID, place);
        }
        compareCount("PlaceTable", rows, "places");
    }

    void readFactTypes()
    {
        requireTable("FactTypeTable");
        Query query(database_, kFactTypesQuery, "the fact types");
        std::size_t rows = 0;
        while (query.next()) {
            ++rows;
            const std::int32_t id = query.integer(0);
            TGenEventType* type = reader_.AddEventType(id, query.text(1), Velquist4Sentence(id));
            eventTypes_.insert_or_assign(id, type);
        }
        compareCount("FactTypeTable", rows, "fact types");
    }

    void readIndividuals()
    {
        requireTable("PersonTable");
        requireTable("NameTable");
        Query query(database_, kIndividualsQuery, "the individuals");
        std::unordered_set<std::int64_t> people;
        while (query.next()) {
            people.insert(query.integer64(0));
            const std::int32_t sexCode = query.integer(3);
            const TGenSex sex = sexCode == 0 ? TGenSex::Male : (sexCode == 1 ? TGenSex::Female : TGenSex::Unknown);
            TGenIndiv* indiv = reader_.AddIndividual(query.integer(0), query.text(1), query.text(2), sex);
            individuals_.insert_or_assign(indiv->ID, indiv);
        }
        // A person is read with a primary name; one whose name is lost is lost with it.
        compareCount("PersonTable", people.size(), "people");
    }

    void readFamilies()
    {
        requireTable("FamilyTable");
        Query query(database_, kFamiliesQuery, "the families");
        std::size_t rows = 0;
        while (query.next()) {
            ++rows;
            TGenFamily* family = reader_.AddFamily(query.integer(0), FindImported(individuals_, query.integer(1)),
                                                   FindImported(individuals_, query.integer(2)));
            families_.insert_or_assign(family->ID, family);
        }
        compareCount("FamilyTable", rows, "families");
    }

    void readChildren()
    {
        if (!Query(database_, kHasChildTableQuery, "the list of tables").next()) {
            reader_.Warn("The file has no table of child links (ChildTable); no children were imported.");
            return;
        }
        requireTable("ChildTable");
        Query query(database_, kChildrenQuery, "the child links");
        std::size_t rows = 0;
        while (query.next()) {
            ++rows;
            reader_.AddChild(FindImported(families_, query.integer(1)), FindImported(individuals_, query.integer(0)));
        }
        compareCount("ChildTable", rows, "child links");
    }

    void readEvents()
    {
        requireTable("EventTable");
        Query query(database_, kEventsQuery, "the events");
        std::size_t rows = 0;
        while (query.next()) {
            ++rows;
            TGenEventType* type = FindImported(eventTypes_, query.integer(1));
            const int typeId = type ? type->ID : 0;
            const TFlexDate date =
                VelquistDateToFlexDate(DecodeVelquistDate(query.text(5)), reader_.Database.ImportDateOrder);
            TGenPlace* place = FindImported(places_, query.integer(4));
            const std::int32_t ownerType = query.integer(2);
            // The Note column would be the event's note, which the database does not keep: it is
            // not read, so that a long note never meets the limit of a field.
            if (ownerType == 0) {
                reader_.AddIndivEvent(type, FindImported(individuals_, query.integer(3)), date, place, query.text(6),
                                      {}, typeId == kBirthType, typeId == kChristeningType, typeId == kDeathType,
                                      typeId == kBurialType);
            } else if (ownerType == 1) {
                reader_.AddFamilyEvent(type, FindImported(families_, query.integer(3)), date, place, query.text(6), {},
                                       typeId == kMarriageType);
            }
        }
        compareCount("EventTable", rows, "events");
    }

    TVelquist4Reader& reader_;
    sqlite3* database_;
    TImportIDMap<TGenPlace> places_;
    TImportIDMap<TGenEventType> eventTypes_;
    TImportIDMap<TGenIndiv> individuals_;
    TImportIDMap<TGenFamily> families_;
};

}  // namespace

bool TVelquist4Reader::Read(const std::string& fileName)
{
    SetProgressMax(6);
    SetStatus("Opening Database");
    SetProgress(0);
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(fileName.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, DatabaseCloser> database(opened);
    if (code != SQLITE_OK)
        throwSqliteError(opened, code, fileName);
    sqlite3_extended_result_codes(database.get(), 1);
    return ReadDatabase(database.get());
}

bool TVelquist4Reader::ReadDatabase(sqlite3* database)
{
    Harden(database);
    if (const int code = RegisterVelquistCollation(database); code != SQLITE_OK)
        throwSqliteError(database, code, "the file: the collation VQNOCASE cannot be registered");
    const std::int64_t bytes = DatabaseBytes(database);
    const WorkBudget budget(database, bytes, timeLimit_.value_or(TimeFor(bytes)));
    Velquist4Import(*this, database).run();
    return true;
}

std::string_view Velquist4Sentence(int factTypeId)
{
    for (const auto& [id, sentence] : kSentences)
        if (id == factTypeId)
            return sentence;
    return {};
}

std::string Velquist4TempleName(std::string_view name)
{
    const auto dash = name.find(" - ");
    return std::string(dash == std::string_view::npos ? name : name.substr(dash + 3)) + " Temple";
}

}  // namespace orvane::genealogy
