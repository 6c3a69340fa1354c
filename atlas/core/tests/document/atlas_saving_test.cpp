// Every save can be read back, and a save keeps to what the user's file system says: members
// packed past the reader's limits are stored, links stay links, read-only files stay as they
// are, and what a killed save left goes with the next open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/markers/place_markers.h"
#include "atlas/core/ui/message_service.h"
#include "genealogy/gen_reader.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"
#include "testing/files_beside.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::TextOf;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// --- which members are stored ------------------------------------------------------------------

// A member as packing left it; only the sizes count.
TPackedArchiveMember Packed(std::string name, std::uint64_t size, std::size_t packed, bool stored = false)
{
    return {std::move(name), TDeflatedMember{std::string(packed, 'p'), 0, size, stored}};
}

struct StoreCase {
    std::string name;
    std::vector<TPackedArchiveMember> members;
    std::vector<std::size_t> stored;
};
void PrintTo(const StoreCase& c, std::ostream* out) { *out << c.name; }

class MembersToStoreCases : public ::testing::TestWithParam<StoreCase> {};

TEST_P(MembersToStoreCases, KeepTheArchiveWithinTheReadersLimits)
{
    EXPECT_EQ(MembersToStore(GetParam().members), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembersToStoreCases,
    ::testing::Values(
        StoreCase{"PackedAsUsual", {Packed("a", 1000, 800), Packed("b", 5 * kMiB, 100'000)}, {}},
        // 9,999 copies of one marker set pack far tighter than a member may expand.
        StoreCase{"OneMemberTooTight", {Packed("a", 1000, 800), Packed("b", 5 * kMiB, 10'000)}, {1}},
        // Up to a mebibyte a member may expand as far as it likes...
        StoreCase{"SmallMemberOfAnyRatio", {Packed("a", kMiB, 100)}, {}},
        // ...but together the members may not pass a hundred times the archive: the widest goes.
        StoreCase{"SmallMembersTogetherPastTheArchive",
                  {Packed("a", kMiB - 10, 1024), Packed("b", kMiB, 1024), Packed("c", kMiB - 20, 1024)},
                  {1}},
        // Deflate makes a tiny member larger; storing it adds nothing.
        StoreCase{"ATinyMemberIsNeverTheWidest",
                  {Packed("tiny", 7, 9), Packed("a", kMiB - 10, 1024), Packed("b", kMiB, 1024)},
                  {2}},
        StoreCase{"StoredAlready", {Packed("a", 5 * kMiB, 5 * kMiB, true), Packed("b", 1000, 900)}, {}}),
    ::testing::PrintToStringParamName());

TEST(MembersToStore, MembersPastTheTotalLimitAreRefusedWhateverTheirMethod)
{
    TArchiveLimits limits;
    limits.MaxTotalSize = kMiB;
    try {
        MembersToStore(std::vector<TPackedArchiveMember>{Packed("a", 600'000, 600'000, true), Packed("b", 600'000, 10)},
                       limits);
        FAIL() << "members past the total were accepted";
    } catch (const EAtlasArchiveError& error) {
        EXPECT_STREQ(error.what(), "the atlas's members hold 1200000 bytes, more than the 1048576 an atlas file can "
                                   "hold");
    }
}

// Written for real, archives of members that pack too tightly together read back whole: each of
// these members may expand as it likes, but together they would pass a hundred times the archive.
TEST(MembersToStore, ArchivesWrittenReadBackWithTheMethodsChosen)
{
    const std::string blanks(900'000, ' ');
    const std::vector<TArchiveMember> members = {
        {"Config.xml", "<root/>"}, {"GenDB.xml", blanks}, {"MapItems.xml", blanks}, {"Globe.xml", blanks}};
    ScratchFolder folder;
    const fs::path file = folder.path() / "limits.orvl";
    WriteArchive(file, members);
    const TArchiveContents read = ReadArchiveMembers(file, kAtlasMembers);
    EXPECT_TRUE(read.Unreadable.empty()) << ::testing::PrintToString(read.Unreadable);
    for (const TArchiveMember& member : members)
        EXPECT_EQ(read.Members.at(member.Name), member.Bytes) << member.Name;
    std::vector<std::uint16_t> methods;
    for (const TArchiveEntry& entry : ListArchive(file))
        methods.push_back(entry.Method);
    // One stored makes room for the others.
    EXPECT_EQ(methods, (std::vector<std::uint16_t>{ZIP_CM_DEFLATE, ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_DEFLATE}));
}

// --- the document ------------------------------------------------------------------------------

class AtlasSaving : public ::testing::Test {
protected:
    // A small atlas saved at `file`.
    void SaveSmallAtlas(const fs::path& file)
    {
        TGlobeAtlasView ownView;
        TData document(ownView);
        genealogy::TGenReader(document.Database()).AddIndividual(1, "Ann", "Lee", genealogy::TGenSex::Female);
        document.MapItems().AddItem<TOVGenealogyMarkers>().SetTitle("Everyone");
        ASSERT_TRUE(document.SaveToFile(file).Ok);
    }

    testing_support::ScopedPreferences preferences;
    ScopedScriptedMessages messages;
    ScratchFolder folder;
    TGlobeAtlasView view;
    TData data{view};
};

// The two cases of the family's loss: a genealogy of one huge name and many identical markers
// pack past what opening unpacks. Stored, they open again.
TEST_F(AtlasSaving, MembersThatPackTooTightlyAreStoredAndOpenAgain)
{
    const std::string name(3 * kMiB, 'x');
    genealogy::TGenReader(data.Database()).AddIndividual(1, name, "Lee", genealogy::TGenSex::Female);
    auto& set = data.MapItems().AddItem<TOVPlaceMarkers>();
    set.SetTitle("Same place");
    for (int i = 0; i < 100'000; ++i) {
        auto marker = std::make_unique<TPlaceMarker>();
        marker->Label = "Here";
        marker->SetLatitude(51.5);
        marker->SetLongitude(-0.1);
        set.Add(std::move(marker));
    }
    const fs::path file = folder.path() / "tight.orvl";
    const TDataResult saved = data.SaveToFile(file);
    ASSERT_TRUE(saved.Ok) << ::testing::PrintToString(saved.Errors);
    std::vector<std::uint16_t> methods;
    for (const TArchiveEntry& entry : ListArchive(file))
        methods.push_back(entry.Method);
    EXPECT_EQ(methods, (std::vector<std::uint16_t>{ZIP_CM_DEFLATE, ZIP_CM_STORE, ZIP_CM_STORE, ZIP_CM_DEFLATE}));

    TGlobeAtlasView otherView;
    TData reopened(otherView);
    const TDataResult opened = reopened.LoadFromFile(file);
    EXPECT_TRUE(opened.Errors.empty()) << ::testing::PrintToString(opened.Errors);
    EXPECT_EQ(reopened.FileName, file);
    ASSERT_EQ(reopened.Database().Individuals.GetCount(), 1u);
    EXPECT_EQ(reopened.Database().Individuals.GetItem(0)->GetGivenNames().size(), name.size());
    ASSERT_EQ(reopened.MapItems().Count(), 1);
    EXPECT_EQ(dynamic_cast<TOVPlaceMarkers&>(reopened.MapItems().Items(0)).PlaceCount(), 100'000);
    // The work folder mirrors the stored members as it does the deflated ones.
    EXPECT_EQ(fs::file_size(reopened.WorkFolder() / "GenDB.xml"), ReadArchiveMembers(file, kAtlasMembers)
                                                                     .Members.at("GenDB.xml")
                                                                     .size());
}

// A set past what a file may hold is not saved: the file could not be opened again.
TEST_F(AtlasSaving, ASetPastTheLimitIsNotSavedAndTheFileStays)
{
    const fs::path file = folder.path() / "family.orvl";
    SaveSmallAtlas(file);
    const std::string original = TextOf(file);
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    auto& set = dynamic_cast<TOVGenealogyMarkers&>(data.MapItems().Items(0));
    genealogy::TGenIndiv& ann = *data.Database().Individuals.GetItem(0);
    for (std::size_t i = 0; i <= TOVMapItemList::kMaxSetMembers; ++i)
        set.People.Add(&ann);
    data.Modified = true;
    const TDataResult saved = data.SaveToFile({});
    EXPECT_FALSE(saved.Ok);
    EXPECT_EQ(saved.Errors,
              (std::vector<std::string>{"MapItems.xml: The marker set \"Everyone\" holds more than 2000000 people, more "
                                        "than a marker set can hold",
                                        "Unable to open " + file.string()}));
    EXPECT_TRUE(data.Modified);
    EXPECT_EQ(TextOf(file), original);
}

TEST_F(AtlasSaving, SavingThroughALinkReplacesTheFileItNames)
{
    const fs::path elsewhere = folder.path() / "atlases";
    fs::create_directory(elsewhere);
    const fs::path real = elsewhere / "family.orvl";
    SaveSmallAtlas(real);
    const fs::path link = folder.path() / "family.orvl";
    fs::create_symlink(real, link);
    ASSERT_TRUE(data.LoadFromFile(link).Ok);
    data.MapItems().AddItem<TOVPlaceMarkers>().SetTitle("Trips");
    ASSERT_TRUE(data.SaveToFile({}).Ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(data.FileName, link);

    TGlobeAtlasView otherView;
    TData reopened(otherView);
    ASSERT_TRUE(reopened.LoadFromFile(real).Ok);
    EXPECT_EQ(reopened.MapItems().Count(), 2);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(elsewhere))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"family.orvl"});
}

TEST_F(AtlasSaving, AReadOnlyAtlasIsNotReplaced)
{
    const fs::path file = folder.path() / "family.orvl";
    SaveSmallAtlas(file);
    ::chmod(file.c_str(), 0444);
    const std::string original = TextOf(file);
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    data.MapItems().Clear();
    data.Modified = true;
    const TDataResult saved = data.SaveToFile({});
    EXPECT_FALSE(saved.Ok);
    EXPECT_EQ(saved.Errors, (std::vector<std::string>{"Unable to open " + file.string() + " (Cannot write " +
                                                      file.string() + ": Permission denied)"}));
    EXPECT_TRUE(data.Modified);
    EXPECT_EQ(TextOf(file), original);
}

// Beside an atlas lie files of the user's whose names look like partial files, the partial files
// of saves killed long ago and that of a save under way: opening the atlas leaves them all, and
// saving it removes the killed saves' alone.
TEST_F(AtlasSaving, OnlyWhatKilledSavesLeftGoesAndOnlyWithASave)
{
    const fs::path file = folder.path() / "royal.orvl";
    SaveSmallAtlas(file);
    const files_beside::TFilesBeside beside(file);
    ASSERT_EQ(beside.Left(), beside.All());
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    EXPECT_EQ(beside.Left(), beside.All());
    data.MapItems().AddItem<TOVPlaceMarkers>().SetTitle("Trips");
    ASSERT_TRUE(data.SaveToFile({}).Ok);
    EXPECT_EQ(beside.Left(), beside.AllButTheKilledSaves());
    EXPECT_EQ(ReadArchiveMembers(file, kAtlasMembers).Members.size(), 4u);
}

}  // namespace
}  // namespace orvane::atlas
