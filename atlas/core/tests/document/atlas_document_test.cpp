/*
 * Tests the atlas document TData as it saves to and opens from an archive of four members:
 * Config.xml, GenDB.xml, MapItems.xml and Globe.xml, in that order. Each fixture test gets scoped
 * preferences, scripted messages, a scratch folder and a TData built on its own view. MakeAtlas
 * fills a document, and saves are checked by reading the archive back with ListArchive and
 * ReadArchiveMembers. Opens are checked against archives built with RawArchive or the hand-made
 * zip fixtures, some of them damaged. Each case compares the result's Ok and Errors with the
 * document's FileName, Modified, people and marker sets, and with what the work folder holds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/date_time.h"
#include "fixtures/atlas/hand_made_zip.h"
#include "atlas/core/tests/family_fixture.h"
#include "genealogy/gen_reader.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using namespace genealogy;
using testing_support::ScratchFolder;
using testing_support::TextOf;
using testing_support::Year;

// Two people, a family, three event types and two places, one of them geocoded.
void FillGenealogy(TGenDatabase& database)
{
    // IDs are given explicitly so that Describe shows the same numbers for both documents after a
    // round trip.
    TGenReader builder(database);
    TGenEventType* birth = builder.AddEventType(1, "Birth", "");
    TGenEventType* death = builder.AddEventType(2, "Death", "");
    TGenEventType* marriage = builder.AddEventType(3, "Marriage", "");
    TGenPlace* york = builder.AddPlaceWithCoords(1, "York, England", 53.958, -1.0803, false, false);
    TGenPlace* nowhere = builder.AddPlace(2, "Nowhere, Atlantis", false, false);
    // Mary has an empty surname, so the round trip also covers a name with a missing part.
    TGenIndiv* john = builder.AddIndividual(1, "John Henry", "Smith", TGenSex::Male);
    TGenIndiv* mary = builder.AddIndividual(2, "Mary", "", TGenSex::Female);
    builder.AddIndivEvent(birth, john, Year(1850), york, "", "", true, false, false, false);
    builder.AddIndivEvent(death, john, Year(1910), nowhere, "", "", false, false, true, false);
    builder.AddIndivEvent(birth, mary, Year(1852), nowhere, "", "", true, false, false, false);
    TGenFamily* family = builder.AddFamily(1, john, mary);
    builder.AddFamilyEvent(marriage, family, Year(1875), york, "", "", true);
}

// A recorded progress window.
class ProgressLog final : public ProgressReporter {
public:
    void SetTitle(std::string_view title) override { Title = title; }
    // Every status is kept in order, so tests compare the whole sequence rather than just the last
    // one.
    void SetStatus(std::string_view status) override { Statuses.emplace_back(status); }
    void SetMax(int max) override { Max = max; }
    void StepIt() override { ++Steps; }

    std::string Title;
    std::vector<std::string> Statuses;
    int Max = 0;
    int Steps = 0;
};

// The document's model as text, to compare two documents with.
std::string Describe(TData& data)
{
    // One line per configuration, event type, place, person, family and marker set, followed by
    // the globe settings. Two documents with equal models give equal texts, and gtest shows where
    // they differ. The per-type, per-person and per-family event counts reveal events that lost
    // their links.
    std::ostringstream text;
    const TDataConfig& config = data.Config();
    text << "config " << config.FileVersion << " " << config.MinVersionCanRead << " " << config.ImportFileName << " "
         << ImportTypeName(config.ImportType) << " " << config.ImportFileDate << "\n";
    const TGenDatabase& database = data.Database();
    for (const TGenEventType* type : database.EventTypes)
        text << "type " << type->ID << " " << type->Name << " " << type->Events.GetCount() << "\n";
    for (const TGenPlace* place : database.Places)
        text << "place " << place->ID << " " << place->GetFullName() << " " << place->Latitude << " "
             << place->Longitude << " " << place->Standardized << "\n";
    for (const TGenIndiv* indiv : database.Individuals)
        text << "indiv " << indiv->ID << " " << indiv->GetReverseName() << " " << static_cast<int>(indiv->Sex) << " "
             << indiv->GetBirthDate().Date1.Year << " " << indiv->GetDeathDate().Date1.Year << " "
             << indiv->Events.GetCount() << "\n";
    for (const TGenFamily* family : database.Families)
        text << "family " << family->ID << " " << family->GetDisplayName() << " " << family->Events.GetCount() << "\n";
    text << "events " << database.Events.GetCount() << "\n";
    for (int index = 0; index < data.MapItems().Count(); ++index) {
        const TOVMapItem& item = data.MapItems().Items(index);
        text << "set " << item.ItemClass().ItemType << " " << item.Title() << " " << item.Visible() << "\n";
    }
    text << data.View().SaveGlobeSettings();
    return text.str();
}

// Several fields are set, so a view read back equal to this one shows that Globe.xml was actually
// read and not left at its defaults.
TGlobeView ATiltedView()
{
    TGlobeView view;
    view.ScaleFactor = 0.5;
    view.CentralMeridian = 12.5;
    view.CentralParallel = 45;
    view.XRotation = 23.5;
    return view;
}

// data is built on view, which is declared before it. The view is therefore constructed first and
// destroyed after the document.
class AtlasDocument : public ::testing::Test {
protected:
    // An atlas with a genealogy, an import record, a marker set of everyone and a view.
    void MakeAtlas(TData& document)
    {
        // The genealogy comes first, so Rebuild below finds people to place for the set that
        // covers everyone.
        FillGenealogy(document.Database());
        document.Config().ImportFileName = "/data/smith.ged";
        document.Config().ImportType = TImportType::Genealogy;
        document.Config().ImportFileDate = EncodeDateTime(2020, 5, 17, 8, 30);
        auto& set = document.MapItems().AddItem<TOVGenealogyMarkers>();
        set.SetTitle("Everyone");
        set.AllPeople = true;
        set.Rebuild();
        TAtlasOptions options;
        options.Shape = msMercator;
        // The view and options go through the same byte form that Globe.xml holds, so the
        // document's view matches what a load would give.
        document.View().LoadGlobeSettings(GlobeSettingsToBytes(ATiltedView(), options));
        // Marked modified, so that save tests can check that a successful save clears the flag.
        document.Modified = true;
    }

    // Uses its own view and document, so the fixture's data is untouched. Uses EXPECT rather than
    // ASSERT because gtest allows ASSERT only in functions that return void.
    fs::path SavedAtlas(const char* name = "family.orvl")
    {
        TGlobeAtlasView view;
        TData document(view);
        MakeAtlas(document);
        const fs::path file = folder.file(name);
        EXPECT_TRUE(document.SaveToFile(file).Ok);
        return file;
    }

    testing_support::ScopedPreferences preferences;
    ScopedScriptedMessages messages;
    ScratchFolder folder;
    TGlobeAtlasView view;
    TData data{view};
};

TEST_F(AtlasDocument, SavesTheFourMembersInOrderWithoutFoldersAtTheHighestLevel)
{
    MakeAtlas(data);
    ProgressLog progress;
    const fs::path file = folder.file("family.orvl");
    const TDataResult result = data.SaveToFile(file, progress);
    ASSERT_TRUE(result.Ok);
    EXPECT_TRUE(result.Errors.empty());
    EXPECT_EQ(data.FileName, file);
    EXPECT_FALSE(data.Modified);
    EXPECT_EQ(progress.Title, "Saving family.orvl");
    // Saving reports five steps while setting six statuses; opening, below, reports six steps with
    // six statuses.
    EXPECT_EQ(progress.Max, 5);
    EXPECT_EQ(progress.Steps, 5);
    EXPECT_EQ(progress.Statuses,
              (std::vector<std::string>{"Saving Atlas File", "Writing Configuration", "Writing Genealogy",
                                        "Writing Map Items", "Writing Atlas Options", "Saving File"}));

    const std::vector<TArchiveEntry> entries = ListArchive(file);
    ASSERT_EQ(entries.size(), 4u);
    // Order matters: entries are compared by index with kAtlasMembers. Each entry must be deflated
    // and not encrypted.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index].Name, kAtlasMembers[index]);
        EXPECT_EQ(entries[index].Method, ZIP_CM_DEFLATE);
        EXPECT_FALSE(entries[index].Encrypted);
    }
    const auto members = ReadArchiveMembers(file, kAtlasMembers).Members;
    // Config.xml must match SaveToBytes byte for byte. The other members are only checked for a
    // text they must contain.
    EXPECT_EQ(members.at("Config.xml"), data.Config().SaveToBytes());
    EXPECT_NE(members.at("GenDB.xml").find("Smith"), std::string::npos);
    EXPECT_NE(members.at("MapItems.xml").find("Everyone"), std::string::npos);
    EXPECT_NE(members.at("Globe.xml").find("<centralmeridian>12.5</centralmeridian>"), std::string::npos);
    // The work folder mirrors the archive.
    for (const std::string_view member : kAtlasMembers)
        EXPECT_EQ(TextOf(data.WorkFolder() / member), members.at(std::string(member))) << member;
}

TEST_F(AtlasDocument, OpeningGivesTheSameModelAndSavingAgainTheSameMembers)
{
    MakeAtlas(data);
    const fs::path first = folder.file("first.orvl");
    ASSERT_TRUE(data.SaveToFile(first).Ok);
    const std::string before = Describe(data);

    TGlobeAtlasView otherView;
    TData other(otherView);
    int notices = 0;
    // EXPECT_GE is used because opening may notify the handler more than once; at least one notice
    // must arrive.
    other.AddChangeHandler([&notices] { ++notices; });
    ProgressLog progress;
    const TDataResult opened = other.LoadFromFile(first, progress);
    ASSERT_TRUE(opened.Ok);
    EXPECT_TRUE(opened.Errors.empty());
    EXPECT_EQ(other.FileName, first);
    EXPECT_FALSE(other.Modified);
    EXPECT_GE(notices, 1);
    EXPECT_EQ(progress.Title, "Opening first.orvl");
    EXPECT_EQ(progress.Max, 6);
    EXPECT_EQ(progress.Steps, 6);
    EXPECT_EQ(progress.Statuses,
              (std::vector<std::string>{"Opening Atlas File", "Reading Configuration", "Reading Genealogy",
                                        "Reading Map Items", "Reading Atlas Options", "Placing Map Markers"}));
    EXPECT_EQ(Describe(other), before);
    EXPECT_EQ(otherView.View(), ATiltedView());
    EXPECT_EQ(otherView.Options().Shape, msMercator);

    const fs::path second = folder.file("second.orvl");
    ASSERT_TRUE(other.SaveToFile(second).Ok);
    // Saving the reopened document gives the same member bytes as the first save, so nothing
    // written is lost when it is read back.
    EXPECT_EQ(ReadArchiveMembers(second, kAtlasMembers).Members, ReadArchiveMembers(first, kAtlasMembers).Members);

    // An edit after the save makes the atlas modified again; saving under the current name
    // clears it.
    other.Modified = true;
    // An empty path saves under FileName, which is the second file here.
    ASSERT_TRUE(other.SaveToFile({}).Ok);
    EXPECT_EQ(other.FileName, second);
    EXPECT_FALSE(other.Modified);
}

// The work folder holds the members of the atlas opened, the genealogy too, although reading uses
// up its bytes: whether the archive deflated it or stored it.
TEST_F(AtlasDocument, OpeningMirrorsTheMembersInTheWorkFolder)
{
    // The members come from a real save, then each one is repacked by hand either deflated or
    // stored, so the load is exercised with both methods.
    const auto saved = ReadArchiveMembers(SavedAtlas(), kAtlasMembers).Members;
    using MakeMember = fixtures::THandMadeMember (*)(std::string, std::string_view);
    const std::pair<const char*, MakeMember> packings[] = {{"deflated", fixtures::DeflatedMember},
                                                           {"stored", fixtures::StoredMember}};
    for (const auto& [packing, make] : packings) {
        SCOPED_TRACE(packing);
        std::vector<fixtures::THandMadeMember> members;
        for (const std::string_view member : kAtlasMembers)
            members.push_back(make(std::string(member), saved.at(std::string(member))));
        const fs::path file = folder.file((std::string(packing) + ".orvl").c_str());
        const std::string bytes = fixtures::HandMadeZip(members);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        // Written over what the work folder held before.
        std::ofstream(data.WorkFolder() / "GenDB.xml") << "stale";
        // GenDB.xml is checked with the rest. Reading the genealogy consumes its bytes, yet the
        // work folder must hold them instead of the "stale" text.
        ASSERT_TRUE(data.LoadFromFile(file).Ok);
        EXPECT_GT(data.Database().Individuals.GetCount(), 0u);
        for (const std::string_view member : kAtlasMembers)
            EXPECT_EQ(TextOf(data.WorkFolder() / member), saved.at(std::string(member))) << member;
    }
}

// Packed bytes unpack again to the very size they were read at, or not at all.
TEST(AtlasArchiveInflate, UnpacksToTheSizeReadBeforeOrThrows)
{
    ScratchFolder folder;
    std::string text;
    // About 20000 similar lines give a text far larger than its deflated form, so sizes that are
    // off by one come from the stream and not from a small buffer.
    for (int line = 0; line < 20000; ++line)
        text += "<indiv id=\"" + std::to_string(line) + "\"><given>Ann</given></indiv>\n";
    const std::string packed = fixtures::DeflatedMember("GenDB.xml", text).Packed;
    const fs::path target = folder.file("GenDB.xml");
    // The exact size succeeds and writes the text unchanged.
    InflateToFile(packed, text.size(), target);
    EXPECT_EQ(TextOf(target), text);

    // Each case passes a size one away from the true one, half of the packed stream, or 64 bytes
    // that are not a deflate stream. Every one must throw EAtlasArchiveError.
    const std::pair<const char*, std::function<void()>> wrong[] = {
        {"one byte more than read", [&] { InflateToFile(packed, text.size() - 1, target); }},
        {"one byte less than read", [&] { InflateToFile(packed, text.size() + 1, target); }},
        {"cut short", [&] { InflateToFile(std::string_view(packed).substr(0, packed.size() / 2), text.size(), target); }},
        {"not deflate", [&] { InflateToFile(std::string(64, '\xFF'), text.size(), target); }},
    };
    for (const auto& [what, inflate] : wrong) {
        SCOPED_TRACE(what);
        EXPECT_THROW(inflate(), EAtlasArchiveError);
    }
}

TEST_F(AtlasDocument, SavingIntoAnExistingAtlasReplacesItsMembers)
{
    const fs::path file = folder.file("old.orvl");
    // The old archive also holds Extra.txt, a member outside the atlas's four.
    const std::vector<TArchiveMember> old{{"Config.xml", "old"}, {"Extra.txt", "keep me?"}, {"GenDB.xml", "old"}};
    WriteArchive(file, old);
    MakeAtlas(data);
    ASSERT_TRUE(data.SaveToFile(file).Ok);
    std::vector<std::string> names;
    for (const TArchiveEntry& entry : ListArchive(file))
        names.push_back(entry.Name);
    // Only the four members remain, in order. Extra.txt is gone and the old Config.xml is replaced
    // by the document's.
    EXPECT_EQ(names, (std::vector<std::string>{"Config.xml", "GenDB.xml", "MapItems.xml", "Globe.xml"}));
    EXPECT_EQ(ReadArchiveMembers(file, kAtlasMembers).Members.at("Config.xml"), data.Config().SaveToBytes());
}

TEST_F(AtlasDocument, ClearForgetsTheAtlasButNotTheView)
{
    MakeAtlas(data);
    data.FileName = "x.orvl";
    int notices = 0;
    data.AddChangeHandler([&notices] { ++notices; });
    data.Clear();
    // Clear notifies exactly once. The view keeps the tilted settings MakeAtlas gave it, because
    // clearing the document does not reset the view.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(data.FileName.empty());
    EXPECT_FALSE(data.Modified);
    EXPECT_EQ(data.Database().Individuals.GetCount(), 0u);
    EXPECT_EQ(data.MapItems().Count(), 0);
    EXPECT_TRUE(data.Config().ImportFileName.empty());
    EXPECT_EQ(view.View(), ATiltedView());
}

TEST_F(AtlasDocument, TheWorkFolderIsPrivateAndGoesWithTheDocument)
{
    fs::path work;
    {
        TGlobeAtlasView ownView;
        TData document(ownView);
        work = document.WorkFolder();
        ASSERT_TRUE(fs::is_directory(work));
        // Permissions must be exactly owner read, write and execute, with nothing for the group or
        // others.
        EXPECT_EQ(fs::status(work).permissions() & fs::perms::all, fs::perms::owner_all);
        // A link placed in the folder is removed as a link; what it points at stays.
        std::ofstream(folder.file("outside.txt")) << "stay";
        fs::create_symlink(folder.path(), work / "link");
    }
    // The work folder is gone. The outside file survives, which shows that removal did not follow
    // the link into the scratch folder.
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(TextOf(folder.file("outside.txt")), "stay");
}

TEST_F(AtlasDocument, AnAtlasWithoutGlobeXmlGetsTheDefaultView)
{
    const fs::path atlas = SavedAtlas();
    auto members = ReadArchiveMembers(atlas, kAtlasMembers).Members;
    const fs::path file = folder.file("noglobe.orvl");
    // The archive holds only Config.xml and GenDB.xml, so both Globe.xml and MapItems.xml are
    // absent.
    WriteArchive(file, std::vector<TArchiveMember>{{"Config.xml", members["Config.xml"]},
                                                   {"GenDB.xml", members["GenDB.xml"]}});
    // The document held the tilted view before the load, so the check below shows that a missing
    // Globe.xml resets the view instead of keeping it.
    MakeAtlas(data);
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    EXPECT_EQ(view.View(), TGlobeView{});
    EXPECT_EQ(view.Options().Shape, TAtlasOptions().Shape);
}

// --- opening what a file may hold ------------------------------------------------------------

// The bytes of a stored member's local header and central directory entry get the flag of an
// encrypted member.
std::string MarkFirstMemberEncrypted(std::string archive)
{
    // Only the first occurrence of each signature is changed. A missing signature throws
    // logic_error instead of returning an unchanged archive.
    auto setFlag = [&archive](std::string_view signature, std::size_t flagOffset) {
        const std::size_t at = archive.find(signature);
        if (at == std::string::npos)
            throw std::logic_error("no header");
        archive[at + flagOffset] = static_cast<char>(archive[at + flagOffset] | 1);
    };
    // Sets bit 0 of the general-purpose flag, which the zip format uses to mark an encrypted
    // member. The flag sits at byte 6 of a local header and byte 8 of a central directory entry.
    setFlag(std::string_view("PK\x03\x04", 4), 6);
    setFlag(std::string_view("PK\x01\x02", 4), 8);
    return archive;
}

// An archive written by libzip with members exactly as given (names are not checked).
std::string RawArchive(const std::vector<TArchiveMember>& members, bool stored = false)
{
    std::string bytes = WriteArchiveToBytes(members);
    if (!stored)
        return bytes;
    // Rewritten with the members stored, for byte patching.
    zip_error_t error;
    zip_error_init(&error);
    // Writes into an in-memory libzip source. zip_source_keep holds an extra reference, so the
    // buffer outlives zip_close and the finished archive can be read from it.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (const TArchiveMember& member : members) {
        // The source only borrows the member's bytes, which must stay alive until zip_close writes
        // them; members is held by reference for the whole call.
        zip_source_t* source = zip_source_buffer(archive, member.Bytes.data(), member.Bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, member.Name.c_str(), source, 0);
        // Stored rather than deflated, so the headers can be found and patched by their
        // signatures.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_stat_t stat;
    // zip_close has written the archive into buffer; its size comes from a stat, and the bytes are
    // read out in one call.
    zip_source_stat(buffer, &stat);
    zip_source_open(buffer);
    bytes.assign(static_cast<std::size_t>(stat.size), '\0');
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// A configuration asking for a reader of a higher version than this one. An open that reads it
// refuses the atlas with NewerVersionMessage.
constexpr std::string_view kNewerConfig =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root><config><minversioncanread>2</minversioncanread>"
    "</config></root>\n";

// What the document holds after an open.
struct Outcome {
    bool ok = false;
    std::vector<std::string> errors;  // "{file}" stands for the file's name
    // Whether FileName becomes the opened file. It is false whenever the open reported any error,
    // and a later save then asks for a name.
    bool named = false;
    std::size_t people = 0;
    int sets = 0;
};

struct OpenCase {
    std::string name;
    // The file's bytes, made from the members of a good atlas.
    std::function<std::string(std::map<std::string, std::string, std::less<>>& good)> bytes;
    Outcome want;
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpeningAnAtlas : public AtlasDocument, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningAnAtlas, ReportsAndLeavesTheDocumentAsExpected)
{
    // A good atlas is saved first, and the case builds its bytes from that atlas's members.
    const fs::path good = SavedAtlas("good.orvl");
    auto members = ReadArchiveMembers(good, kAtlasMembers).Members;
    const fs::path file = folder.file("case.orvl");
    {
        const std::string bytes = GetParam().bytes(members);
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The document held an atlas with a marker set before.
    ASSERT_TRUE(data.LoadFromFile(good).Ok);
    ASSERT_EQ(data.MapItems().Count(), 1);

    const TDataResult result = data.LoadFromFile(file);
    const Outcome& want = GetParam().want;
    EXPECT_EQ(result.Ok, want.ok);
    std::vector<std::string> wantErrors;
    for (std::string error : want.errors) {
        // Only the first "{file}" is replaced with the path of the case's file.
        if (const auto at = error.find("{file}"); at != std::string::npos)
            error.replace(at, 6, file.string());
        wantErrors.push_back(error);
    }
    // A text ending in ":" or "(" stands for any that starts with it: a member's name and then
    // its reader's text, or the file's name and then the cause in brackets.
    ASSERT_EQ(result.Errors.size(), wantErrors.size()) << ::testing::PrintToString(result.Errors);
    for (std::size_t i = 0; i < wantErrors.size(); ++i) {
        if (wantErrors[i].ends_with(":") || wantErrors[i].ends_with("("))
            EXPECT_TRUE(result.Errors[i].starts_with(wantErrors[i])) << result.Errors[i];
        else
            EXPECT_EQ(result.Errors[i], wantErrors[i]);
    }
    // An empty path when the open was not whole, so damaged files are never saved over under their
    // own name.
    EXPECT_EQ(data.FileName, want.named ? file : fs::path());
    EXPECT_FALSE(data.Modified);
    EXPECT_EQ(data.Database().Individuals.GetCount(), want.people);
    EXPECT_EQ(data.MapItems().Count(), want.sets);
    // Nothing the archive names was written anywhere but the work folder's four files.
    std::vector<std::string> written;
    // Every file name in the work folder must be one of the four members. Odd names such as
    // "../Config.xml" must not appear as files.
    for (const auto& entry : fs::directory_iterator(data.WorkFolder()))
        written.push_back(entry.path().filename().string());
    for (const std::string& name : written)
        EXPECT_TRUE(std::find(std::begin(kAtlasMembers), std::end(kAtlasMembers), name) != std::end(kAtlasMembers))
            << name;
}

using Members = std::map<std::string, std::string, std::less<>>;

// Members are written in kAtlasMembers order, skipping the one named. Passing "" keeps all four.
std::string Without(Members& m, std::string_view missing)
{
    std::vector<TArchiveMember> kept;
    for (const std::string_view name : kAtlasMembers)
        if (name != missing)
            kept.push_back({std::string(name), m[std::string(name)]});
    return RawArchive(kept);
}

// Changes the caller's map in place, then writes all four members with that one replaced.
std::string Replacing(Members& m, std::string_view member, std::string bytes)
{
    m[std::string(member)] = std::move(bytes);
    return Without(m, "");
}

// The good members with one more member carrying a newer Config.xml under another name.
std::string WithNewerConfigNamed(Members& m, std::string name)
{
    std::vector<TArchiveMember> kept{{std::move(name), std::string(kNewerConfig)}};
    for (const std::string_view member : {kGenealogyMember, kMapItemsMember, kGlobeMember})
        kept.push_back({std::string(member), m[std::string(member)]});
    return RawArchive(kept);
}

// A failure ending in "(" matches any cause. Zero people and sets show the earlier atlas was
// cleared and not left in place.
const Outcome kUnableToOpen{false, {"Unable to open {file} ("}, false, 0, 0};
// The good atlas: two people, one marker set, no errors, and the file's name taken.
const Outcome kWholeAtlas{true, {}, true, 2, 1};
// Config.xml stored under another name: a damaged directory, and the name is shown as it is.
Outcome ConfigNamed(std::string name)
{
    // The rest of the atlas still opens, but with an error, so the name is not taken.
    return {true,
            {"Config.xml: the atlas file holds no member of that name, but holds \"" + name +
             "\": its directory is damaged"},
            false,
            2,
            1};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningAnAtlas,
    ::testing::Values(
        OpenCase{"NotAZip", [](Members&) { return std::string("GenDB.xml is not in here"); }, kUnableToOpen},
        OpenCase{"Empty", [](Members&) { return std::string(); }, kUnableToOpen},
        // The directory's offset beyond the file: libzip cannot follow it, and says so in words of
        // its own ("No such file", "Zip archive inconsistent") that the message does not repeat.
        OpenCase{"DamagedDirectory",
                 [](Members& m) {
                     std::string whole = Without(m, "");
                     const std::size_t end = whole.rfind("PK\x05\x06");
                     // The four bytes 16 to 19 after the end-of-directory signature hold where the
                     // central directory starts.
                     whole.replace(end + 16, 4, "\xFF\xFF\xFF\x7F");
                     return whole;
                 },
                 Outcome{false, {"Unable to open {file} (not a readable archive: its directory is damaged)"}, false, 0,
                         0}},
        OpenCase{"Truncated",
                 [](Members& m) {
                     const std::string whole = Without(m, "");
                     // Half the archive loses the end-of-directory record, so the file cannot be
                     // opened at all.
                     return whole.substr(0, whole.size() / 2);
                 },
                 kUnableToOpen},
        OpenCase{"ParentFolderName", [](Members& m) { return WithNewerConfigNamed(m, "../Config.xml"); },
                 ConfigNamed("../Config.xml")},
        OpenCase{"AbsoluteName", [](Members& m) { return WithNewerConfigNamed(m, "/Config.xml"); },
                 ConfigNamed("/Config.xml")},
        OpenCase{"BackslashFolderName", [](Members& m) { return WithNewerConfigNamed(m, "sub\\Config.xml"); },
                 ConfigNamed("sub\\Config.xml")},
        OpenCase{"DriveName", [](Members& m) { return WithNewerConfigNamed(m, "C:Config.xml"); },
                 ConfigNamed("C:Config.xml")},
        OpenCase{"OtherCaseIsRead", [](Members& m) { return WithNewerConfigNamed(m, "config.xml"); },
                 Outcome{false, {TData::NewerVersionMessage()}, false, 0, 0}},
        OpenCase{"NewerVersion", [](Members& m) { return Replacing(m, kConfigMember, std::string(kNewerConfig)); },
                 Outcome{false, {TData::NewerVersionMessage()}, false, 0, 0}},
        OpenCase{"EncryptedMember",
                 [](Members& m) {
                     // The archive holds only a stored GenDB.xml, flagged as encrypted. The member
                     // error is followed by the general failure to open.
                     return MarkFirstMemberEncrypted(RawArchive({{"GenDB.xml", m["GenDB.xml"]}}, true));
                 },
                 Outcome{false, {"GenDB.xml: the member is encrypted", "Unable to open {file}"}, false, 0, 0}},
        OpenCase{"ZipBomb",
                 [](Members& m) {
                     // This program stores such a member: the bomb is made by hand.
                     std::vector<fixtures::THandMadeMember> members;
                     // Only GenDB.xml is the oversized member; the other three are deflated from
                     // the good atlas.
                     for (const std::string_view name : kAtlasMembers)
                         members.push_back(name == kGenealogyMember
                                               ? fixtures::BlankBombMember(std::string(name), 40)
                                               : fixtures::DeflatedMember(std::string(name), m[std::string(name)]));
                     return fixtures::HandMadeZip(members);
                 },
                 // The other members still open.
                 Outcome{true, {"GenDB.xml: the member expands more than an atlas member can"}, false, 0, 1}},
        OpenCase{"BadConfigXml", [](Members& m) { return Replacing(m, kConfigMember, "<root><config>"); },
                 Outcome{true, {"Config.xml:"}, false, 2, 1}},
        OpenCase{"BadGenDBXml", [](Members& m) { return Replacing(m, kGenealogyMember, "<root><people"); },
                 // The marker set stays, without the people it named.
                 Outcome{true, {"GenDB.xml:"}, false, 0, 1}},
        OpenCase{"BadMapItemsXml", [](Members& m) { return Replacing(m, kMapItemsMember, "not xml at all <"); },
                 Outcome{true, {"MapItems.xml:"}, false, 2, 0}},
        OpenCase{"BadGlobeXml", [](Members& m) { return Replacing(m, kGlobeMember, "<root><globe>"); },
                 Outcome{true, {"Globe.xml:"}, false, 2, 1}},
        OpenCase{"NoConfig", [](Members& m) { return Without(m, kConfigMember); }, kWholeAtlas},
        OpenCase{"NoGenDB", [](Members& m) { return Without(m, kGenealogyMember); }, Outcome{true, {}, true, 0, 1}},
        OpenCase{"NoMapItems", [](Members& m) { return Without(m, kMapItemsMember); }, Outcome{true, {}, true, 2, 0}},
        OpenCase{"NoGlobe", [](Members& m) { return Without(m, kGlobeMember); }, kWholeAtlas},
        // Any other archive: saving over it would lose what it holds.
        OpenCase{"NoMembers", [](Members&) { return RawArchive({{"readme.txt", "hello"}}); }, kUnableToOpen}),
    ::testing::PrintToStringParamName());

TEST_F(AtlasDocument, AMemberThatCannotBeReadMakesTheNextSaveAskForAName)
{
    const fs::path good = SavedAtlas("good.orvl");
    auto members = ReadArchiveMembers(good, kAtlasMembers).Members;
    // Globe.xml is damaged and MapItems.xml is left out, so the open succeeds with an error and
    // leaves FileName empty.
    members["Globe.xml"] = "<root>";
    const fs::path file = folder.file("damaged.orvl");
    WriteArchive(file, std::vector<TArchiveMember>{{"Config.xml", members["Config.xml"]},
                                                   {"GenDB.xml", members["GenDB.xml"]},
                                                   {"Globe.xml", members["Globe.xml"]}});
    const std::string original = TextOf(file);
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    // With no name, the save fails, and the file's bytes show it was not written over.
    const TDataResult saved = data.SaveToFile({});
    EXPECT_FALSE(saved.Ok);
    EXPECT_EQ(TextOf(file), original);
}

// --- saves that fail ---------------------------------------------------------------------------

// A document whose writer of one member fails.
class FailingData final : public TData {
public:
    FailingData(TAtlasView& view, std::string_view failing) : TData(view), failing_(failing) {}

protected:
    // The failing member receives its first bytes before the throw, so a half-written member is
    // exercised, not just a member that was never started.
    void WriteMember(std::string_view member, const TMemberSink& out) override
    {
        if (member == failing_) {
            out("<?xml");  // the failure may come after the first bytes
            throw std::runtime_error("disk on fire");
        }
        TData::WriteMember(member, out);
    }

private:
    // A view of the test parameter, which is one of the member-name constants.
    std::string_view failing_;
};

class FailingMemberWriter : public AtlasDocument, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(FailingMemberWriter, LeavesTheFileAsItWasAndTheAtlasModified)
{
    const fs::path file = SavedAtlas();
    const std::string original = TextOf(file);
    TGlobeAtlasView ownView;
    FailingData document(ownView, GetParam());
    ASSERT_TRUE(document.LoadFromFile(file).Ok);
    document.Modified = true;
    ProgressLog progress;
    const TDataResult result = document.SaveToFile({}, progress);
    EXPECT_FALSE(result.Ok);
    // The writer's message is prefixed with the member's name and followed by the general failure
    // for the file.
    EXPECT_EQ(result.Errors, (std::vector<std::string>{std::string(GetParam()) + ": disk on fire",
                                                       "Unable to open " + file.string()}));
    EXPECT_TRUE(document.Modified);
    EXPECT_EQ(document.FileName, file);
    EXPECT_EQ(TextOf(file), original);
    std::size_t files = 0;
    // The scratch folder must hold only the atlas, with no temporary file left beside it.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
    // The work folder still mirrors the file as it was opened.
    for (const auto& entry : fs::directory_iterator(document.WorkFolder()))
        EXPECT_EQ(entry.path().extension(), ".xml") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Members, FailingMemberWriter,
                         ::testing::Values(kConfigMember, kGenealogyMember, kMapItemsMember, kGlobeMember),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             // gtest's parameter names allow only letters, digits and underscores,
                             // so the extension is cut: "Config.xml" becomes "Config".
                             std::string name(info.param);
                             return name.substr(0, name.find('.'));
                         });

TEST_F(AtlasDocument, AnUnwritableFolderLeavesTheFileAsItWas)
{
    // The superuser ignores folder permissions, so the save would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    const fs::path file = SavedAtlas();
    const std::string original = TextOf(file);
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    data.Modified = true;
    // Read and execute only: the folder can be listed, but no file can be created or replaced in
    // it.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const TDataResult result = data.SaveToFile({});
    // Restored before any assertion, so an early ASSERT return still leaves a folder that can be
    // cleaned up.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_FALSE(result.Ok);
    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_TRUE(result.Errors[0].starts_with("Unable to open " + file.string() + " (Cannot write ")) << result.Errors[0];
    EXPECT_TRUE(data.Modified);
    EXPECT_EQ(TextOf(file), original);
}

TEST_F(AtlasDocument, AFailedSaveUnderANewNameKeepsTheOldName)
{
    const fs::path file = SavedAtlas();
    ASSERT_TRUE(data.LoadFromFile(file).Ok);
    // The parent folder does not exist, so the error ends with the system's "No such file or
    // directory" text.
    const fs::path target = folder.path() / "no such folder" / "new.orvl";
    const TDataResult result = data.SaveToFile(target);
    EXPECT_FALSE(result.Ok);
    // The words of a failed save, and why it failed.
    EXPECT_EQ(result.Errors, (std::vector<std::string>{"Unable to open " + target.string() + " (Cannot write " +
                                                       target.string() + ": No such file or directory)"}));
    EXPECT_EQ(data.FileName, file);
}

TEST_F(AtlasDocument, ANewAtlasWithoutANameIsNotSaved)
{
    // A new document has no FileName, so the failure names an empty path.
    const TDataResult result = data.SaveToFile({});
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Errors, (std::vector<std::string>{"Unable to open "}));
}

}  // namespace
}  // namespace orvane::atlas
