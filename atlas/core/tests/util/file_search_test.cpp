/*
 * Tests the file search helpers. SplitSearchMasks cuts a mask list at each bar, and
 * MatchesSearchMask compares a name with one glob regardless of case. TFileSearchWalker walks its
 * roots, reports folders through OnFolder and matching files through OnFile, and polls
 * StopRequested as it goes. A fixture builds a small tree with links in a scratch folder, then
 * records the reported events in order along with the file sizes. DefaultSearchRoots is checked
 * with HOME pointed at a scratch folder.
 */
#include "atlas/core/util/file_search.h"
#include "atlas/core/tests/scratch_folder.h"
#include "testing/case_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

// A trailing bar gives a final empty mask, and an empty text gives one empty mask rather than
// none, so there is one more piece than there are bars.
TEST(FileSearchMasks, SplitAtEveryBarKeepingEmptyPieces)
{
    EXPECT_EQ(SplitSearchMasks("*.ged"), (std::vector<std::string>{"*.ged"}));
    EXPECT_EQ(SplitSearchMasks("*.ged|fam*|"), (std::vector<std::string>{"*.ged", "fam*", ""}));
    EXPECT_EQ(SplitSearchMasks("|"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(SplitSearchMasks(""), (std::vector<std::string>{""}));
}

// One row of the parameterised mask test: name only labels the generated test through
// case_names::ByName, while file and mask are the inputs and matches is the expected answer.
struct MaskCase {
    const char* name;
    const char* file;
    const char* mask;
    bool matches;
};

// Lets gtest print a failing case as the file and mask text instead of a byte dump of the struct.
void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.file << " ~ " << c.mask; }

class FileSearchMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FileSearchMask, MatchesAsAGlobWhateverTheCase)
{
    EXPECT_EQ(MatchesSearchMask(GetParam().file, GetParam().mask), GetParam().matches);
}

// Case is ignored both ways (upper-case name, upper-case mask), *.* matches a name without a dot,
// a leading dot is not special, and a backslash is compared as an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSearchMask,
    ::testing::Values(MaskCase{"Extension", "family.ged", "*.ged", true},
                      MaskCase{"UpperCaseName", "FAMILY.GED", "*.ged", true},
                      MaskCase{"UpperCaseMask", "tree.ged", "*.GED", true},
                      MaskCase{"OtherExtension", "family.gedx", "*.ged", false},
                      MaskCase{"Prefix", "Family tree.txt", "fam*", true},
                      MaskCase{"OneCharacter", "tree1.ged", "tree?.ged", true},
                      MaskCase{"HiddenFile", ".hidden.ged", "*.ged", true},
                      MaskCase{"EmptyMaskMatchesNothing", "family.ged", "", false},
                      MaskCase{"StarDotStarMatchesAll", "README", "*.*", true},
                      MaskCase{"BackslashIsACharacter", "a\\b.ged", "a\\b.ged", true},
                      MaskCase{"Utf8Name", "Łódź.ged", "*.ged", true}),
    case_names::ByName());

// root/ family.ged, FAMILY-OLD.GED, notes.txt, sub/ (fam_tree.txt, loop -> root, link.ged ->
// family.ged, nowhere.ged -> a missing file), empty/.
class FileSearchTree : public ::testing::Test {
protected:
    // Builds the tree inside the scratch folder; the three links in sub give the walker a loop
    // back to the root, a link to a real file and a link whose target is never created.
    FileSearchTree()
    {
        write("family.ged", "0 HEAD\n");
        write("FAMILY-OLD.GED", "0 HEAD\n0 TRLR\n");
        write("notes.txt", "");
        fs::create_directories(root() / "sub");
        fs::create_directories(root() / "empty");
        write("sub/fam_tree.txt", "x");
        // The link points at the root itself, so a walker that followed folder links would revisit
        // the whole tree without end.
        fs::create_directory_symlink(root(), root() / "sub" / "loop");
        fs::create_symlink(root() / "family.ged", root() / "sub" / "link.ged");
        fs::create_symlink(root() / "missing", root() / "sub" / "nowhere.ged");
    }

    // Resolved so that the expected folder strings are built from the same canonical path that
    // walk hands to Search.
    fs::path root() const { return fs::canonical(scratch.path()); }
    // Reported folders end in a separator, so the expected text gets one; with sub empty, root() /
    // "" already ends in '/' and is kept as it is.
    std::string folder(const char* sub = "") const
    {
        std::string text = (root() / sub).string();
        return text.ends_with('/') ? text : text + '/';
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step of the constructor.
    void write(const char* name, const char* text) { std::ofstream(root() / name) << text; }

    // "D folder" and "F folder+name" in the order reported.
    std::vector<std::string> walk(const std::string& masks)
    {
        std::vector<std::string> events;
        // Each walk uses a fresh walker; events keeps the callback order and sizes keeps the last
        // Size reported for each full name.
        TFileSearchWalker walker(masks);
        walker.OnFolder = [&](const std::string& f) { events.push_back("D " + f); };
        walker.OnFile = [&](const TFoundFile& file) {
            events.push_back("F " + file.Folder + file.Name);
            sizes[file.Folder + file.Name] = file.Size;
        };
        // Search gives false when a stop ends the walk, as AStopEndsTheWalkAtOnce shows, so here
        // the walk must run to the end.
        EXPECT_TRUE(walker.Search({root()}));
        return events;
    }

    ScratchFolder scratch;
    std::map<std::string, std::uint64_t> sizes;
};

TEST_F(FileSearchTree, FoldersComeBeforeTheirFilesAndFilesMaskByMask)
{
    // Three masks, the last one empty.
    const std::vector<std::string> events = walk("*.ged|fam*|");
    // Index of the first occurrence, or events.size() when the event is absent, so a missing event
    // counts as later than every present one.
    const auto at = [&](const std::string& event) {
        return std::find(events.begin(), events.end(), event) - events.begin();
    };
    const auto count = [&](const std::string& event) { return std::count(events.begin(), events.end(), event); };

    // Both masks match family.ged and FAMILY-OLD.GED; the empty mask matches nothing.
    EXPECT_EQ(count("F " + folder() + "family.ged"), 2);
    // FAMILY-OLD.GED also matches fam* because case is ignored.
    EXPECT_EQ(count("F " + folder() + "FAMILY-OLD.GED"), 2);
    EXPECT_EQ(count("F " + folder() + "notes.txt"), 0);
    // fam_tree.txt matches only fam*, and link.ged matches only *.ged.
    EXPECT_EQ(count("F " + folder("sub") + "fam_tree.txt"), 1);
    EXPECT_EQ(count("F " + folder("sub") + "link.ged"), 1);
    // A dangling link is still reported as a file when its name matches.
    EXPECT_EQ(count("F " + folder("sub") + "nowhere.ged"), 1);
    // The link loop is not followed: every folder once.
    EXPECT_EQ(count("D " + folder()), 1);
    EXPECT_EQ(count("D " + folder("sub")), 1);
    EXPECT_EQ(count("D " + folder("sub/loop")), 0);
    // Three folder events (root, sub, empty), four root file events and three sub file events make
    // 10.
    EXPECT_EQ(events.size(), 3u + 4u + 3u);

    // The root, then its files mask by mask (both *.ged hits, then both fam* hits, in the
    // folder's order each time), then the subfolders.
    ASSERT_EQ(events.front(), "D " + folder());
    // Events 1 to 4 are the root's files: both *.ged hits, then both fam* hits, so the pair
    // repeats in the same order.
    const std::vector<std::string> rootFiles(events.begin() + 1, events.begin() + 5);
    EXPECT_EQ(rootFiles[0], rootFiles[2]);
    EXPECT_EQ(rootFiles[1], rootFiles[3]);
    EXPECT_NE(rootFiles[0], rootFiles[1]);
    // The event after the root's four files is a folder, so a folder's files all come before its
    // subfolders.
    EXPECT_TRUE(events[5].starts_with("D "));
    EXPECT_LT(at("D " + folder("sub")), at("F " + folder("sub") + "fam_tree.txt"));

    // Sizes follow a link to a file.
    EXPECT_EQ(sizes[folder("sub") + "link.ged"], 7u);
    // Two 6-character lines, each with a newline, make 14 bytes.
    EXPECT_EQ(sizes[folder() + "FAMILY-OLD.GED"], 14u);
}

TEST_F(FileSearchTree, SystemFoldersAndNestedRootsAreNotSearchedTwice)
{
    std::vector<std::string> folders;
    TFileSearchWalker walker("*.ged");
    walker.OnFolder = [&](const std::string& f) { folders.push_back(f); };
    // /proc, /sys/kernel and /dev give no folder events, sub lies inside root and is reported
    // once, and the missing root neither fails the search nor reports anything.
    EXPECT_TRUE(walker.Search({"/proc", "/sys/kernel", "/dev", root(), root() / "sub", root() / "missing"}));
    // Sorted because the order across roots is not what this test checks.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{folder(), folder("empty"), folder("sub")}));
}

TEST_F(FileSearchTree, AStopEndsTheWalkAtOnce)
{
    int asked = 0;
    std::vector<std::string> reported;
    TFileSearchWalker walker("*");
    walker.OnFolder = [&](const std::string& f) { reported.push_back(f); };
    walker.OnFile = [&](const TFoundFile& file) { reported.push_back(file.Name); };
    // False for the first three questions, true from the fourth on.
    walker.StopRequested = [&] { return ++asked > 3; };
    EXPECT_FALSE(walker.Search({root()}));
    // Asked before the root, before the folder and before each entry: the fourth ends it.
    EXPECT_EQ(asked, 4);
    // With the fourth question answered true, nothing after the root's folder event is reported.
    EXPECT_EQ(reported, std::vector<std::string>{folder()});
}

TEST(FileSearchRoots, HomeFirstThenTheMountFolders)
{
    ScratchFolder home;
    const char* old = std::getenv("HOME");
    // The old value is copied because setenv may reuse the storage that getenv pointed to.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("HOME", home.path().c_str(), 1);
    // HOME is put back before any assertion can end the test early.
    const std::vector<fs::path> roots = DefaultSearchRoots();
    if (old != nullptr)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), fs::canonical(home.path()));
    for (const fs::path& root : roots) {
        // Apart from the home folder, only /media, folders under /run/media/ and /mnt are
        // accepted, and each root may appear only once.
        EXPECT_TRUE(root == fs::canonical(home.path()) || root == "/media" || root.string().starts_with("/run/media/") ||
                    root == "/mnt")
            << root;
        EXPECT_EQ(std::count(roots.begin(), roots.end(), root), 1);
    }
}

}  // namespace
}  // namespace orvane::atlas
