#include "genealogy/velquist/velquist4_reader.h"

#include "genealogy/import_ids.h"
#include "genealogy/import_steps.h"
#include "genealogy/import_text.h"
#include "genealogy/velquist/velquist_collation.h"
#include "genealogy/velquist/velquist_dates.h"

#include <sqlite3.h>

#include <array>
#include <memory>
#include <stdexcept>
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
    "SELECT EventID, EventType, OwnerType, OwnerID, PlaceID, Date, Details, Note FROM EventTable";

constexpr double kCoordinateUnits = 10'000'000.0;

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
    Query(sqlite3* database, const char* sql, std::string_view doing) : database_(database), doing_(doing)
    {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
        statement_.reset(statement);
        if (code != SQLITE_OK)
            throwSqliteError(database, code, doing);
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
    std::string_view doing_;
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement_;
};

class Velquist4Import {
public:
    Velquist4Import(TVelquist4Reader& reader, sqlite3* database) : reader_(reader), database_(database) {}

    void run()
    {
        RunImportSteps(reader_, {{"Loading Place Names", [this] { readPlaces(); }},
                                 {"Loading Fact Types", [this] { readFactTypes(); }},
                                 {"Loading Individuals", [this] { readIndividuals(); }},
                                 {"Loading Families", [this] { readFamilies(); }},
                                 {"Loading Children", [this] { readChildren(); }},
                                 {"Loading Events", [this] { readEvents(); }}});
    }

private:
    void readPlaces()
    {
        Query query(database_, kPlacesQuery, "the places");
        while (query.next()) {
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
    }

    void readFactTypes()
    {
        Query query(database_, kFactTypesQuery, "the fact types");
        while (query.next()) {
            const std::int32_t id = query.integer(0);
            TGenEventType* type = reader_.AddEventType(id, query.text(1), Velquist4Sentence(id));
            eventTypes_.insert_or_assign(id, type);
        }
    }

    void readIndividuals()
    {
        Query query(database_, kIndividualsQuery, "the individuals");
        while (query.next()) {
            const std::int32_t sexCode = query.integer(3);
            const TGenSex sex = sexCode == 0 ? TGenSex::Male : (sexCode == 1 ? TGenSex::Female : TGenSex::Unknown);
            TGenIndiv* indiv = reader_.AddIndividual(query.integer(0), query.text(1), query.text(2), sex);
            individuals_.insert_or_assign(indiv->ID, indiv);
        }
    }

    void readFamilies()
    {
        Query query(database_, kFamiliesQuery, "the families");
        while (query.next()) {
            TGenFamily* family = reader_.AddFamily(query.integer(0), FindImported(individuals_, query.integer(1)),
                                                   FindImported(individuals_, query.integer(2)));
            families_.insert_or_assign(family->ID, family);
        }
    }

    void readChildren()
    {
        if (!Query(database_, kHasChildTableQuery, "the list of tables").next()) {
            reader_.Warn("The file has no table of child links (ChildTable); no children were imported.");
            return;
        }
        Query query(database_, kChildrenQuery, "the child links");
        while (query.next())
            reader_.AddChild(FindImported(families_, query.integer(1)), FindImported(individuals_, query.integer(0)));
    }

    void readEvents()
    {
        Query query(database_, kEventsQuery, "the events");
        while (query.next()) {
            TGenEventType* type = FindImported(eventTypes_, query.integer(1));
            const int typeId = type ? type->ID : 0;
            const TFlexDate date =
                VelquistDateToFlexDate(DecodeVelquistDate(query.text(5)), reader_.Database.ImportDateOrder);
            TGenPlace* place = FindImported(places_, query.integer(4));
            const std::int32_t ownerType = query.integer(2);
            // The Note column would be the event's note, which the database does not keep.
            if (ownerType == 0) {
                reader_.AddIndivEvent(type, FindImported(individuals_, query.integer(3)), date, place, query.text(6),
                                      {}, typeId == kBirthType, typeId == kChristeningType, typeId == kDeathType,
                                      typeId == kBurialType);
            } else if (ownerType == 1) {
                reader_.AddFamilyEvent(type, FindImported(families_, query.integer(3)), date, place, query.text(6), {},
                                       typeId == kMarriageType);
            }
        }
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
    if (const int code = RegisterVelquistCollation(database); code != SQLITE_OK)
        throwSqliteError(database, code, "the file: the collation VQNOCASE cannot be registered");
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
