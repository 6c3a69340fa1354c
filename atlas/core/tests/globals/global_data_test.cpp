// The process-wide objects: created in order from their files, the stops for a missing or newer
// gazetteer, a missing base map; the cell validators; the error report's address and file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "atlas/core/globals/cell_validators.h"
#include "atlas/core/globals/error_report.h"
#include "atlas/core/globals/global_data.h"
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/locale_formats.h"
#include "engine/core/sdb/spatial_database.h"
#include "places/personal_places.h"
#include "places/place_db.h"
#include "places/place_db_writer.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for a test's lifetime.
class ScopedEnvironment {
public:
    // Remembers any existing value before overwriting it, so the destructor can restore it, or
    // remove a variable that was not set before.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            previous_ = old;
        // The final 1 makes setenv overwrite an existing value.
        setenv(name, value.c_str(), 1);
    }
    // Restores or removes the variable, so later tests see the environment they started with.
    ~ScopedEnvironment()
    {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Holds the pointer it was given, so the name must outlive this object; the callers pass
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// Gives each test a scratch program, personal-places and settings folder, and scripted messages,
// so TGlobalData reads only what the test wrote.
class GlobalData : public ::testing::Test {
protected:
    // Points XDG_DATA_DIRS at scratch/shared so a shared gazetteer is looked for only there;
    // scratch is declared first and so exists before this runs.
    GlobalData() : sharedData("XDG_DATA_DIRS", (scratch.path() / "shared").string())
    {
        folders.ProgramFolder = scratch.path() / "program";
        folders.PersonalPlacesFolder = scratch.path() / "personal";
        folders.UserSettingsFolder = scratch.path() / "settings";
        for (const fs::path& folder : {folders.ProgramFolder, folders.PersonalPlacesFolder, folders.UserSettingsFolder})
            fs::create_directories(folder);
    }

    // Writes a one-place gazetteer with byte 1 set to version; the tests show 1 loads and 2 is
    // refused as newer.
    void WritePlaceDB(std::uint8_t version)
    {
        places::TPlaceDBWriter writer;
        writer.AddPlace("London", 51.5, -0.12, 1);
        std::vector<std::byte> bytes = writer.Build(20240101);
        bytes[1] = std::byte{version};
        std::ofstream(folders.ProgramFolder / "PlaceDB.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Builds TGlobalData and returns the text of the EProgramStop it throws, or "(no stop)"; steps
    // keeps growing over repeated calls.
    std::string StopMessage()
    {
        try {
            TGlobalData data(folders, [this](TGlobalDataStep step) { steps.push_back(step); });
        } catch (const EProgramStop& stop) {
            return stop.what();
        }
        return "(no stop)";
    }

    testing_support::ScratchFolder scratch;
    ScopedEnvironment sharedData;
    // Scripted message service for the test's life; tests check it stayed silent.
    const ScopedScriptedMessages messages;
    TGlobalDataFolders folders;
    std::vector<TGlobalDataStep> steps;
};

TEST_F(GlobalData, CreatesEverythingInOrderFromItsFiles)
{
    {
        // Each file is written by the class that reads it, inside a block so every file is closed
        // before TGlobalData opens it.
        places::TPersonalPlaceList places;
        places.LoadFromFile(folders.PersonalPlacesFolder / "PersonalPlaces.xml");
        places.Add("Old Town", "Old Town, Kent", 51.2, 1.1);
        places.Save();
        engine::TGSpatialDatabase database;
        database.SetDataSourceName((folders.ProgramFolder / "MapData.sdb").string());
        // Opening and then closing the database leaves a base map file for TGlobalData to open.
        database.SetActive(true);
        database.SetActive(false);
        TAtlasOptions options;
        options.Shape = msMercator;
        ASSERT_TRUE(options.SaveToFile(folders.UserSettingsFolder / "DefaultAtlasOptions.xml"));
    }
    WritePlaceDB(1);
    TGlobalData data(folders, [this](TGlobalDataStep step) { steps.push_back(step); });
    // Steps come in this order, with the gazetteer last.
    EXPECT_EQ(steps, (std::vector{TGlobalDataStep::PersonalPlaces, TGlobalDataStep::SpatialDatabase,
                                  TGlobalDataStep::DefaultAtlasOptions, TGlobalDataStep::PlaceDatabase}));
    EXPECT_EQ(data.PersonalPlaceList().Count(), 1u);
    EXPECT_TRUE(data.SpatialDB().Active());
    // TGlobalData opens the base map read-only and sets these cache sizes.
    EXPECT_TRUE(data.SpatialDB().GetReadOnly());
    EXPECT_EQ(data.SpatialDB().BlobCacheSize(), 128u);
    EXPECT_EQ(data.SpatialDB().PageCacheSize(), 1024u);
    EXPECT_EQ(data.DefaultAtlasOptions().Shape, msMercator);
    EXPECT_EQ(data.PlaceDB().PlaceCount(), 1u);
    EXPECT_EQ(data.PlaceDBFileName(), folders.ProgramFolder / "PlaceDB.dat");
    EXPECT_TRUE(messages->MessageTexts().empty());

    // A change made through the object is saved to its file and reads back.
    data.DefaultAtlasOptions().Graticule = gmOff;
    ASSERT_TRUE(data.SaveDefaultAtlasOptions());
    TAtlasOptions back;
    ASSERT_TRUE(back.LoadFromFile(data.DefaultAtlasOptionsFileName()));
    EXPECT_EQ(back.Graticule, gmOff);
}

TEST_F(GlobalData, AMissingOrNewerGazetteerStopsTheProgramAfterTheOtherSteps)
{
    // A missing gazetteer stops the program, but only after all four steps were reported.
    EXPECT_EQ(StopMessage(), kMissingPlaceDBMessage);
    EXPECT_EQ(steps.size(), 4u);
    WritePlaceDB(2);
    EXPECT_EQ(StopMessage(), kNewerPlaceDBMessage);
    std::ofstream(folders.ProgramFolder / "PlaceDB.dat", std::ios::trunc) << "short";
    // Five bytes are too few for the header, and the stop message says so.
    EXPECT_EQ(StopMessage(), "PlaceDB.dat is too short for its header");
}

TEST_F(GlobalData, AGazetteerInASharedFolderComesFirst)
{
    WritePlaceDB(1);
    // A copy in the shared data folder takes precedence over the program folder's file.
    const fs::path shared = scratch.path() / "shared" / "Velquist Shared" / "PlaceDB";
    fs::create_directories(shared);
    fs::copy_file(folders.ProgramFolder / "PlaceDB.dat", shared / "PlaceDB.dat");
    // Constructed without a step callback.
    const TGlobalData data(folders);
    EXPECT_EQ(data.PlaceDBFileName(), shared / "PlaceDB.dat");
}

TEST_F(GlobalData, AMissingOrDamagedBaseMapLeavesTheMapEmptyAndWritesNothing)
{
    WritePlaceDB(1);
    std::vector<std::string> errors;
    const auto collect = [&errors](const std::string& text) { errors.push_back(text); };
    {
        // The third argument collects error texts; a missing base map is no error and is not
        // created.
        TGlobalData data(folders, {}, collect);
        EXPECT_FALSE(data.SpatialDB().Active());
    }
    EXPECT_FALSE(fs::exists(folders.ProgramFolder / "MapData.sdb"));
    EXPECT_TRUE(errors.empty());

    std::ofstream(folders.ProgramFolder / "MapData.sdb") << "not a spatial database at all";
    // A file that is not a spatial database gives one error text and leaves the map inactive, with
    // no message request.
    TGlobalData damaged(folders, {}, collect);
    EXPECT_FALSE(damaged.SpatialDB().Active());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(messages->Requests().empty());
}

TEST_F(GlobalData, DamagedSettingsAreReportedAsTheyHappenAndTheStartGoesOn)
{
    WritePlaceDB(1);
    std::ofstream(folders.PersonalPlacesFolder / "PersonalPlaces.xml") << "<places><place>";
    std::ofstream(folders.UserSettingsFolder / "DefaultAtlasOptions.xml")
        << "<options><single-land-color>maybe</single-land-color></options>";
    std::vector<std::string> events;
    TGlobalData data(
        folders, [&events](TGlobalDataStep step) { events.push_back("step " + std::to_string(int(step))); },
        [&events](const std::string& text) { events.push_back(text); });
    // Worked sequence: step 0, the personal-places error, steps 1 and 2, the options error, step
    // 3, so each error follows the step that read its file.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], "step 0");
    EXPECT_NE(events[1].find("PersonalPlaces.xml"), std::string::npos) << events[1];
    EXPECT_EQ(events[2], "step 1");
    EXPECT_EQ(events[3], "step 2");
    EXPECT_EQ(events[4], "DefaultAtlasOptions.xml: a value could not be read and was read as its default: "
                         "\"maybe\" in <single-land-color>");
    EXPECT_EQ(events[5], "step 3");
    // The rest of the file is read: its label font size is the key's default.
    TAtlasOptions read;
    read.LoadFromBytes("<options/>");
    EXPECT_EQ(data.DefaultAtlasOptions(), read);
    // Damaged settings reach only the error callback, never a message request.
    EXPECT_TRUE(messages->Requests().empty());
}

// --- cell validators ---------------------------------------------------------------------------

TEST(CellValidators, ValidValuesAreRewrittenAndInvalidOnesGiveTheirMessages)
{
    // Decimal point and day-month order, so the parsed and printed texts below come out as
    // expected.
    const ScopedLocaleFormats formats({'.', genealogy::DateOrder::DayMonth});
    testing_support::ScopedPreferences preferences;
    Preferences().LatLongStringFormat = places::CoordinateStringFormat::Decimal;
    Preferences().LatLongDirectionFormat = places::CoordinateDirectionFormat::Compass;

    // A valid date comes back rewritten in full, weekday included.
    const TCellValidation date = ValidateDateCell("4 jul 1776");
    EXPECT_TRUE(date.Valid);
    EXPECT_EQ(date.Value, "Thursday, 4 July 1776");
    const TCellValidation bad = ValidateDateCell("the fourth of never");
    EXPECT_FALSE(bad.Valid);
    EXPECT_EQ(bad.Error, "Please enter a valid date.");

    // Decimal format with compass directions, so a negative latitude ends in S.
    const TCellValidation latitude = ValidateLatitudeCell("-33.5");
    EXPECT_TRUE(latitude.Valid);
    EXPECT_EQ(latitude.Value.back(), 'S');
    // 91 lies outside the latitude range.
    EXPECT_EQ(ValidateLatitudeCell("91").Error, "Please enter a valid Latitude.");
    EXPECT_EQ(ValidateLongitudeCell("east").Error, "Please enter a valid Longitude.");
    // A leading W is read as the direction of a positive number.
    const TCellValidation longitude = ValidateLongitudeCell("W 0.1275");
    EXPECT_TRUE(longitude.Valid);
    EXPECT_EQ(longitude.Value.back(), 'W');
}

// --- error reports -----------------------------------------------------------------------------

TEST(ErrorReport, TheAddressEncodesTheVersionAndNeedsAnEndpoint)
{
    // Dots and blanks in the version are percent-encoded, and the path is added whether or not the
    // endpoint ends in a slash.
    EXPECT_EQ(ErrorReportAddress("https://reports.example/", "1.2.0.5"),
              "https://reports.example/default.aspx?product=OV&version=1%2E2%2E0%2E5");
    EXPECT_EQ(ErrorReportAddress("https://reports.example", "1.2 beta"),
              "https://reports.example/default.aspx?product=OV&version=1%2E2%20beta");
    // No endpoint gives no address.
    EXPECT_EQ(ErrorReportAddress("", "1.2.0.5"), "");
}

TEST(ErrorReport, TheEndpointIsASettingEmptyByDefault)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    // Swaps in a memory hive for the program settings; the previous hive is put back at the end.
    const auto previous = InstallProgramSettingsHive(hive);
    EXPECT_EQ(ConfiguredErrorReportEndpoint(), "");
    hive->Open(kProgramSettingsKey, false, SettingsAccess::ReadWrite)->Write("ErrorReportEndpoint", "https://e.example");
    EXPECT_EQ(ConfiguredErrorReportEndpoint(), "https://e.example");
    // EXPECT failures do not end the test, so this restore still runs after them.
    InstallProgramSettingsHive(previous);
}

TEST(ErrorReport, ReportsAreSavedUnderTheStateFolderNeverOverAnother)
{
    const testing_support::ScratchFolder scratch;
    // The report folder is derived from XDG_STATE_HOME, set here to the scratch folder.
    const ScopedEnvironment state("XDG_STATE_HOME", scratch.path().string());
    const std::optional<fs::path> folder = ErrorReportFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, scratch.path() / "Orvane");
    const std::string report = BuildErrorReport("std::out_of_range", "vector::at", "https://x.example/a");
    EXPECT_NE(report.find("Error: std::out_of_range\n"), std::string::npos);
    EXPECT_NE(report.find("Address: https://x.example/a\n"), std::string::npos);
    EXPECT_NE(report.find("\nvector::at\n"), std::string::npos);
    // Two saves into one folder give two different files, and each keeps its own text.
    const auto first = SaveErrorReport(*folder, report);
    const auto second = SaveErrorReport(*folder, "second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(testing_support::TextOf(*first), report);
    EXPECT_EQ(testing_support::TextOf(*second), "second");
    // Saved reports can be read and written only by their owner.
    EXPECT_EQ(fs::status(*first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Saving into a folder that does not exist returns no path.
    EXPECT_FALSE(SaveErrorReport(scratch.path() / "missing", "x"));
}

}  // namespace
}  // namespace orvane::atlas
