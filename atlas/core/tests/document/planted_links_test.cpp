// Every writer that replaces a file, with symbolic links planted at the names writers have used
// for their temporary files: the links' targets stay as they were, the target becomes the new
// file, and nothing is left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_config.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/export/grid_export.h"
#include "atlas/core/markers/map_item_list.h"
#include "atlas/core/options/atlas_options.h"
#include "atlas/core/ui/message_service.h"
#include "engine/core/basemap/map_data_builder.h"
#include "engine/core/globe/globe.h"
#include "engine/core/render/recording_renderer.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"
#include "places/personal_places.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::TextOf;

// One writer under test: the name labels the instantiated case and its failure messages, and write
// must leave the new content at the given path and return whether the writer reported success.
struct WriterCase {
    std::string name;
    // Writes the file; false when the writer reports a failure.
    std::function<bool(const fs::path& file)> write;
};
// gtest finds this PrintTo by argument-dependent lookup, so a case is printed as its name instead
// of as the raw bytes of the struct and its std::function; PrintToStringParamName also builds the
// case names from it.
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

// A grid of one header row and one data row, so both grid exports have real content to write.
GridTable SmallGrid()
{
    GridTable grid;
    grid.Columns = {"Name", "Place"};
    grid.Rows = {{"Ann", "York"}};
    return grid;
}

// Each test gets a fresh scratch folder, so the directory listing at the end sees only what that
// one test created; the preferences and scripted messages are held for the whole run of the test.
class PlantedLinks : public ::testing::TestWithParam<WriterCase> {
protected:
    testing_support::ScopedPreferences preferences;
    ScopedScriptedMessages messages;
    ScratchFolder folder;
};

TEST_P(PlantedLinks, AreNeverFollowed)
{
    // The target starts as "old", so a changed text shows the write reached it; the victim's known
    // text shows whether anything was written through a link.
    const fs::path target = folder.path() / "target.file";
    const fs::path victim = folder.path() / "victim.txt";
    std::ofstream(target) << "old";
    std::ofstream(victim) << "the victim";
    // Names beside the target that writers used (and a writer might use) for the new content.
    const std::vector<std::string> planted = {"target.file.tmp",  "target.file.part", "target.file.saving",
                                              "target.file.new",  "target.file~",     ".target.file.tmp",
                                              "~target.file.tmp", "target.file-journal"};
    // Every planted name is a symbolic link to the victim, so a writer that opens any of them for
    // output changes the victim's text instead of creating a file of its own.
    for (const std::string& name : planted)
        fs::create_symlink(victim, folder.path() / name);

    // ASSERT ends the case when the writer reports a failure, since the checks below would then
    // say nothing about how links were handled.
    ASSERT_TRUE(GetParam().write(target));

    EXPECT_EQ(TextOf(victim), "the victim");
    // symlink_status does not follow links, so this fails if the target name is left as a link,
    // for example after a planted link was renamed onto it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_NE(TextOf(target), "old");
    // The folder must hold exactly the eight planted links, the target and the victim; a leftover
    // temporary file, or a planted link that was removed or renamed, makes the two sets differ.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    std::set<std::string> want(planted.begin(), planted.end());
    want.insert({"target.file", "victim.txt"});
    EXPECT_EQ(names, want);
}

// PrintToStringParamName turns each case into a test name such as
// Writers/PlantedLinks.AreNeverFollowed/GridText.
INSTANTIATE_TEST_SUITE_P(
    Writers, PlantedLinks,
    ::testing::Values(
        WriterCase{"AtlasFile",
                   [](const fs::path& file) {
                       TGlobeAtlasView view;
                       TData document(view);
                       return document.SaveToFile(file).Ok;
                   }},
        WriterCase{"ConfigXml", [](const fs::path& file) { return TDataConfig().SaveToFile(file).Ok; }},
        WriterCase{"MapItemsXml",
                   [](const fs::path& file) {
                       genealogy::TGenDatabase database;
                       return TOVMapItemList(&database, nullptr).SaveToFile(file).Ok;
                   }},
        WriterCase{"AtlasOptions", [](const fs::path& file) { return TAtlasOptions().SaveToFile(file).Ok; }},
        WriterCase{"GenDBXml",
                   [](const fs::path& file) {
                       genealogy::TGenDatabase database;
                       return genealogy::TGenXMLWriter(database).Write(file.string());
                   }},
        WriterCase{"PersonalPlaces",
                   [](const fs::path& file) {
                       // The old target is removed first, so the list is loaded from no file; Save
                       // takes no path and writes back to the file the list was loaded from, which
                       // recreates the target with the new entry.
                       fs::remove(file);
                       places::TPersonalPlaceList list;
                       list.LoadFromFile(file);
                       list.Add("York", "York, England", 53.96, -1.08);
                       // Save's outcome is not checked here, so the case returns true and the file
                       // checks in the test decide.
                       list.Save();
                       return true;
                   }},
        WriterCase{"GlobeEnvironment",
                   [](const fs::path& file) {
                       engine::TGGlobe globe(std::make_unique<engine::TGRecordingRenderer>());
                       return globe.SaveEnvironmentFile(file);
                   }},
        WriterCase{"MapData",
                   [](const fs::path& file) {
                       // WriteMapData is given an empty list and returns nothing here, so the file
                       // checks in the test decide whether it wrote the target.
                       engine::basemap::WriteMapData(file.string(), {});
                       return true;
                   }},
        WriterCase{"GridText",
                   [](const fs::path& file) {
                       // ExportGrid's outcome is not checked here; the case returns true and the
                       // checks on the folder decide.
                       ExportGrid(SmallGrid(), GridExportFormat::Text, file);
                       return true;
                   }},
        WriterCase{"GridSpreadsheet",
                   [](const fs::path& file) {
                       // The same grid in the spreadsheet format, so both export formats are
                       // checked against planted links.
                       ExportGrid(SmallGrid(), GridExportFormat::Xls, file);
                       return true;
                   }}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace orvane::atlas
