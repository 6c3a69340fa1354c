// Atlas files made to hurt, as an attacker or a damaged disk makes them: each opens within a
// small budget of time and memory (measured by the system in a child process) with a clear
// message or a sound result, and leaves no work folder behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "atlas/core/document/atlas_archive.h"
#include "atlas/core/document/atlas_view.h"
#include "atlas/core/document/data_file.h"
#include "atlas/core/document/work_folder.h"
#include "atlas/core/markers/genealogy_markers.h"
#include "atlas/core/ui/message_service.h"
#include "fixtures/atlas/hand_made_zip.h"
#include "genealogy/gen_reader.h"
#include "atlas/core/tests/preferences_fixture.h"
#include "atlas/core/tests/scratch_folder.h"
#include "testing/child_cost.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using fixtures::BlankBombMember;
using fixtures::DeflatedMember;
using fixtures::HandMadeZip;
using fixtures::THandMadeMember;
using testing_support::ScratchFolder;

using Members = std::map<std::string, std::string, std::less<>>;

// What every hostile file must stay within, on the slowest build the tests run in.
constexpr double kMaxCpuSeconds = 10;
constexpr double kMaxAddedMiB = 600;

// The members of a good atlas: two people, a marker set of everyone, the default view.
Members GoodMembers(const fs::path& folder)
{
    TGlobeAtlasView view;
    TData document(view);
    genealogy::TGenReader builder(document.Database());
    builder.AddIndividual(1, "Ann", "Lee", genealogy::TGenSex::Female);
    builder.AddIndividual(2, "Bob", "Lee", genealogy::TGenSex::Male);
    auto& set = document.MapItems().AddItem<TOVGenealogyMarkers>();
    set.SetTitle("Everyone");
    set.AllPeople = true;
    const fs::path file = folder / "good.orvl";
    if (!document.SaveToFile(file))
        throw std::runtime_error("the good atlas was not saved");
    return ReadArchiveMembers(file, kAtlasMembers).Members;
}

// The four members in their order, each deflated honestly unless `replaced` gives it.
std::string Atlas(const Members& good, std::map<std::string, THandMadeMember> replaced)
{
    std::vector<THandMadeMember> members;
    for (const std::string_view name : kAtlasMembers) {
        const std::string key(name);
        members.push_back(replaced.contains(key) ? replaced.at(key) : DeflatedMember(key, good.at(key)));
    }
    return HandMadeZip(members);
}

// The member holding `bytes` whose directory claims `size` bytes unpacked.
THandMadeMember Claiming(std::string name, std::string_view bytes, std::uint32_t size)
{
    THandMadeMember member = DeflatedMember(std::move(name), bytes);
    member.Size = size;
    return member;
}

struct HostileCase {
    std::string name;
    std::function<std::string(const Members& good)> bytes;
    // What the open gives: "ok" or "refused", "named" or "unnamed", the counts, then one line per
    // message ("{file}" stands for the file's name).
    std::string want;
    // The memory the open may add.
    double maxAddedMiB = kMaxAddedMiB;
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::string Outcome(const TDataResult& result, const TData& document)
{
    std::ostringstream text;
    text << (result.Ok ? "ok" : "refused") << " " << (document.FileName.empty() ? "unnamed" : "named") << " people "
         << document.Database().Individuals.GetCount() << " sets " << document.MapItems().Count() << "\n";
    for (const std::string& error : result.Errors)
        text << error << "\n";
    for (const std::string& warning : result.Warnings)
        text << "warning: " << warning << "\n";
    return text.str();
}

class HostileAtlas : public ::testing::TestWithParam<HostileCase> {
protected:
    ScratchFolder folder;
};

TEST_P(HostileAtlas, OpensCheaplyWithAClearMessageAndLeavesNoWorkFolder)
{
    const fs::path file = folder.path() / "hostile.orvl";
    {
        const std::string bytes = GetParam().bytes(GoodMembers(folder.path()));
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const child_process::TChildCost cost = child_process::RunInChild([&file] {
        const testing_support::ScopedPreferences preferences;
        const ScopedScriptedMessages messages;
        TGlobeAtlasView view;
        fs::path work;
        std::string outcome;
        {
            TData document(view);
            work = document.WorkFolder();
            outcome = Outcome(document.LoadFromFile(file), document);
        }
        return outcome + (fs::exists(work) ? "the work folder stayed\n" : "");
    });
    ASSERT_TRUE(cost.Finished) << cost.Result;
    std::string want = GetParam().want;
    for (std::size_t at; (at = want.find("{file}")) != std::string::npos;)
        want.replace(at, 6, file.string());
    EXPECT_EQ(cost.Result, want);
    EXPECT_LT(cost.CpuSeconds, kMaxCpuSeconds);
    EXPECT_LT(cost.AddedMiB, GetParam().maxAddedMiB);
    RecordProperty("cpu_seconds", std::to_string(cost.CpuSeconds));
    RecordProperty("added_mib", std::to_string(cost.AddedMiB));
}

// Marker sets with nothing but a title (titles that differ, so that the member packs as real
// files do rather than as a bomb).
std::string ManyEmptyMarkerSets()
{
    std::string items;
    for (int i = 0; i < 200'000; ++i)
        items += "<mapitem>Set " + std::to_string(i) + "</mapitem>";
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root><mapitems>" + items + "</mapitems></root>\n";
}

// Place sets of these many markers with nothing in them: the cheapest markers a file can hold.
std::string SetsOfEmptyMarkers(std::initializer_list<std::size_t> counts)
{
    std::string items = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root><mapitems>";
    std::size_t total = 0;
    for (const std::size_t count : counts)
        total += count;
    items.reserve(items.size() + total * 8 + counts.size() * 80);
    for (const std::size_t count : counts) {
        items += "<mapitem> Many <itemtype>place</itemtype><places>";
        for (std::size_t i = 0; i < count; ++i)
            items += "<place/>";
        items += "</places></mapitem>";
    }
    return items + "</mapitems></root>\n";
}

// Markers past a limit are refused before a marker is made, at no more cost than reading the
// member's text: 200 MB, where the markers themselves would take gigabytes.
constexpr double kMarkerRefusalAddedMiB = 200;

// The good atlas with `name` in its directory where `member` stood.
std::string Renamed(const Members& good, const std::string& member, const std::string& name)
{
    std::vector<THandMadeMember> members;
    for (const std::string_view atlasMember : kAtlasMembers)
        members.push_back(DeflatedMember(atlasMember == member ? name : std::string(atlasMember),
                                         good.at(std::string(atlasMember))));
    return HandMadeZip(members);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileAtlas,
    ::testing::Values(
        // A small file whose directory claims a gibibyte for its genealogy.
        HostileCase{"ClaimsAGibibyteMember",
                    [](const Members& good) {
                        return Atlas(good, {{"GenDB.xml", Claiming("GenDB.xml", good.at("GenDB.xml"), 1u << 30)}});
                    },
                    "ok unnamed people 0 sets 1\n"
                    "GenDB.xml: the member is damaged: shorter than the archive's directory says\n"},
        // Four members of nearly a gibibyte of blanks each, packed into about 4 MB.
        HostileCase{"FourMembersOfNearlyAGibibyte",
                    [](const Members&) {
                        std::vector<THandMadeMember> members;
                        for (const std::string_view name : kAtlasMembers)
                            members.push_back(BlankBombMember(std::string(name), 1023));
                        return HandMadeZip(members);
                    },
                    "refused unnamed people 0 sets 0\n"
                    "Config.xml: the member expands more than an atlas member can\n"
                    "GenDB.xml: the member expands more than an atlas member can\n"
                    "Globe.xml: the member expands more than an atlas member can\n"
                    "MapItems.xml: the member expands more than an atlas member can\n"
                    "Unable to open {file}\n"},
        // One member bombs; the others still open.
        HostileCase{"OneMemberOfNearlyAGibibyte",
                    [](const Members& good) {
                        return Atlas(good, {{"MapItems.xml", BlankBombMember("MapItems.xml", 1023)}});
                    },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: the member expands more than an atlas member can\n"},
        HostileCase{"TwoHundredThousandEmptyMarkerSets",
                    [](const Members& good) {
                        return Atlas(good, {{"MapItems.xml", DeflatedMember("MapItems.xml", ManyEmptyMarkerSets())}});
                    },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: The file holds more than 10000 marker sets, more than an atlas can show\n"},
        // One flipped bit in the directory: the genealogy is there under another name. Opened as
        // an atlas without people, a save would write it over the family.
        HostileCase{"AGenealogyWhoseNameIsDamaged",
                    [](const Members& good) { return Renamed(good, "GenDB.xml", "FenDB.xml"); },
                    "ok unnamed people 0 sets 1\n"
                    "GenDB.xml: the atlas file holds no member of that name, but holds \"FenDB.xml\": its "
                    "directory is damaged\n"},
        // The name as the archive gives it (a name not marked UTF-8 is read as code page 437,
        // where 0x01 is a three-byte smiling face), shown without markup or controls.
        HostileCase{"MarkerSetsWhoseNameIsDamagedIntoMarkup",
                    [](const Members& good) { return Renamed(good, "MapItems.xml", "Map<b>\x01.xml"); },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: the atlas file holds no member of that name, but holds \"Map?b????.xml\": its "
                    "directory is damaged\n"},
        // An archive of atlas members only lacks one: an atlas saved without marker sets.
        HostileCase{"AnAtlasWithoutMarkerSets",
                    [](const Members& good) {
                        return HandMadeZip({DeflatedMember("Config.xml", good.at("Config.xml")),
                                            DeflatedMember("GenDB.xml", good.at("GenDB.xml")),
                                            DeflatedMember("Globe.xml", good.at("Globe.xml"))});
                    },
                    "ok named people 2 sets 0\n"},
        // A set one marker past the limit, and sets past it together: refused before a marker
        // is made. (Stored, as this program stores a member that deflate packs as tightly as
        // these markers: five full sets make a file of 80 MB.)
        HostileCase{"ASetOfTooManyMarkers",
                    [](const Members& good) {
                        return Atlas(good, {{"MapItems.xml", fixtures::StoredMember(
                                                                 "MapItems.xml", SetsOfEmptyMarkers({2'000'001}))}});
                    },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: The marker set \"Many\" holds more than 2000000 markers, more than a marker set "
                    "can hold\n",
                    kMarkerRefusalAddedMiB},
        HostileCase{"FiveFullSetsOfMarkers",
                    [](const Members& good) {
                        return Atlas(good, {{"MapItems.xml",
                                             fixtures::StoredMember(
                                                 "MapItems.xml", SetsOfEmptyMarkers({2'000'000, 2'000'000, 2'000'000,
                                                                                     2'000'000, 2'000'000}))}});
                    },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: The marker sets hold more than 2000000 place markers together, more than an atlas "
                    "can hold\n",
                    kMarkerRefusalAddedMiB},
        HostileCase{"SetsOneMarkerPastTheLimitTogether",
                    [](const Members& good) {
                        return Atlas(good, {{"MapItems.xml", fixtures::StoredMember("MapItems.xml",
                                                                                    SetsOfEmptyMarkers({1'000'000, 0,
                                                                                                        1'000'001}))}});
                    },
                    "ok unnamed people 2 sets 0\n"
                    "MapItems.xml: The marker sets hold more than 2000000 place markers together, more than an atlas "
                    "can hold\n",
                    kMarkerRefusalAddedMiB},
        // Numbers that are none, or beyond their type: read as their defaults, each counted, and the
        // atlas keeps its name.
        HostileCase{"MarkerNumbersThatAreNotNumbers",
                    [](const Members& good) {
                        const std::string items =
                            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root><mapitems><mapitem>Trip"
                            "<itemtype>place</itemtype><symbol><size>99999999999999999999999</size></symbol>"
                            "<places><place><label>York</label><latitude>NaN</latitude><longitude>1e309</longitude>"
                            "</place><place><label>Leeds</label><latitude>53.8</latitude><longitude>-1.55"
                            "</longitude><visible>perhaps</visible></place></places></mapitem></mapitems></root>\n";
                        return Atlas(good, {{"MapItems.xml", DeflatedMember("MapItems.xml", items)}});
                    },
                    "ok named people 2 sets 1\n"
                    "warning: MapItems.xml: 4 values could not be read and were read as their defaults, the first: "
                    "\"99999999999999999999999\" in <size>\n"},
        HostileCase{"AnAtlasOptionThatIsNotANumber",
                    [](const Members& good) {
                        const std::string globe =
                            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<root><globe><xrotation>inf"
                            "</xrotation></globe><options><label-font-size>NaN</label-font-size><single-land-color>"
                            "</single-land-color></options></root>\n";
                        return Atlas(good, {{"Globe.xml", DeflatedMember("Globe.xml", globe)}});
                    },
                    "ok named people 2 sets 1\n"
                    "warning: Globe.xml: 3 values could not be read and were read as their defaults, the first: "
                    "\"inf\" in <xrotation>\n"},
        // One value in the genealogy that is no number: the rest opens, and so does a save.
        HostileCase{"ALatitudeThatIsNotANumber",
                    [](const Members& good) {
                        std::string genealogy = good.at("GenDB.xml");
                        const std::string empty = "<places />";
                        genealogy.replace(genealogy.find(empty), empty.size(),
                                          "<places><place id=\"1\">York<latitude>NaN</latitude></place></places>");
                        return Atlas(good, {{"GenDB.xml", DeflatedMember("GenDB.xml", genealogy)}});
                    },
                    "ok named people 2 sets 1\n"
                    "warning: GenDB.xml: a value could not be read and was read as its default: \"NaN\" in "
                    "<latitude>\n"},
        HostileCase{"AChecksumThatDoesNotMatch",
                    [](const Members& good) {
                        THandMadeMember genealogy = DeflatedMember("GenDB.xml", good.at("GenDB.xml"));
                        genealogy.Crc ^= 1;
                        return Atlas(good, {{"GenDB.xml", genealogy}});
                    },
                    "ok unnamed people 0 sets 1\n"
                    "GenDB.xml: the member is damaged: its checksum does not match\n"},
        HostileCase{"DataThatIsNotDeflate",
                    [](const Members& good) {
                        THandMadeMember genealogy = DeflatedMember("GenDB.xml", good.at("GenDB.xml"));
                        genealogy.Packed.assign(genealogy.Packed.size(), '\xFF');
                        return Atlas(good, {{"GenDB.xml", genealogy}});
                    },
                    "ok unnamed people 0 sets 1\n"
                    "GenDB.xml: the member is damaged\n"},
        HostileCase{"AnUnknownPackingMethod",
                    [](const Members& good) {
                        THandMadeMember genealogy = DeflatedMember("GenDB.xml", good.at("GenDB.xml"));
                        genealogy.Method = 14;
                        return Atlas(good, {{"GenDB.xml", genealogy}});
                    },
                    "ok unnamed people 0 sets 1\n"
                    "GenDB.xml: the member is packed by a method this program does not read\n"}),
    ::testing::PrintToStringParamName());

// The budget of a whole archive, with limits small enough to show it at a test's scale.
TEST(AtlasArchiveBudget, MembersTogetherPastTheBudgetRefuseTheArchive)
{
    // Bytes that do not pack, so that only the total counts.
    std::string noise(600'000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    const std::string archive = HandMadeZip({DeflatedMember("Config.xml", noise), DeflatedMember("GenDB.xml", noise)});
    const std::string_view names[] = {"Config.xml", "GenDB.xml"};
    TArchiveLimits limits;
    limits.MaxTotalSize = 1'000'000;
    EXPECT_EQ(ReadArchiveMembersFromBytes(archive, names, {}).Members.size(), 2u);
    try {
        ReadArchiveMembersFromBytes(archive, names, limits);
        ADD_FAILURE() << "read past the budget";
    } catch (const EAtlasArchiveError& error) {
        EXPECT_EQ(std::string(error.what()), "damaged archive: its members unpack to more than an atlas file of " +
                                                 std::to_string(archive.size()) + " bytes can hold");
    }
}

TEST(AtlasArchiveBudget, MembersSharingTheirDataMayNotUnpackToMoreThanTheFileAllows)
{
    // Each member expands less than a member may, but both are the same packed bytes.
    const std::string blanks(3u << 20, ' ');
    THandMadeMember second = DeflatedMember("GenDB.xml", blanks);
    second.SameDataAs = 0;
    const std::string archive = HandMadeZip({DeflatedMember("Config.xml", blanks), second});
    const std::string_view names[] = {"Config.xml", "GenDB.xml"};
    TArchiveLimits limits;
    limits.RatioFreeSize = 1;
    const std::uint64_t ratio = (std::uint64_t{3} << 20) / archive.size();
    // Either member alone fits the ratio; the two together are twice what the file may give.
    limits.MaxExpansion = ratio * 3 / 2;
    EXPECT_THROW(ReadArchiveMembersFromBytes(archive, names, limits), EAtlasArchiveError);
    limits.MaxExpansion = ratio * 3;
    EXPECT_EQ(ReadArchiveMembersFromBytes(archive, names, limits).Members.at("GenDB.xml"), blanks);
}

// A process killed while it had an atlas open leaves its work folder; the next document removes
// it, and never the folder of a process still running.
TEST(AtlasWorkFolder, FoldersOfEndedProcessesGoWithTheNextDocument)
{
    ScratchFolder temporary;
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", temporary.path().c_str(), 1);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed with the document open: no destructor runs.
        auto* work = new TWorkFolder();
        const std::string path = work->Path().string();
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], path.data(), path.size());
        ::close(channel[1]);
        ::pause();
        ::_exit(0);
    }
    ::close(channel[1]);
    char buffer[4096];
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    ::close(channel[0]);
    ASSERT_GT(got, 0);
    const fs::path abandoned(std::string(buffer, static_cast<std::size_t>(got)));
    std::ofstream(abandoned / "GenDB.xml") << "members of the killed load";

    {
        const TWorkFolder running;
        EXPECT_TRUE(fs::exists(abandoned)) << "the folder of a running process was removed";
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // A folder of another name, or one that is a link, is not the program's.
    fs::create_directory(temporary.path() / "~orvane-other");
    fs::create_directory_symlink(temporary.path() / "~orvane-other", temporary.path() / "~orvane-999999999-AbCdEf");
    {
        const TWorkFolder next;
        EXPECT_FALSE(fs::exists(abandoned));
        EXPECT_TRUE(fs::exists(next.Path()));
    }
    EXPECT_TRUE(fs::exists(temporary.path() / "~orvane-other"));
    EXPECT_TRUE(fs::is_symlink(temporary.path() / "~orvane-999999999-AbCdEf"));

    if (previous)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace orvane::atlas
