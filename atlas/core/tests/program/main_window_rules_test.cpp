// The main window's rules without a window: the recent-file list, the save question, the caption,
// publisher files, the update address and the registration switches.

#include <gtest/gtest.h>

#include <fstream>

#include "atlas/core/program/main_window_texts.h"
#include "atlas/core/program/program_info.h"
#include "atlas/core/program/recent_files.h"
#include "atlas/core/tests/scratch_folder.h"

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

void Touch(const fs::path& file)
{
    // One byte is enough, since RemoveMissing looks only at whether the file exists.
    std::ofstream(file) << "x";
}

TEST(RecentFiles, AddingMovesAnEntryToTheTopComparingAbsolutePathsExactly)
{
    ScratchFolder scratch;
    const fs::path family = scratch.path() / "Family.orvl";
    const fs::path other = scratch.path() / "Other.orvl";
    TRecentFiles files;
    files.Add(family);
    files.Add(other);
    // The same file written another way is the same entry.
    files.Add(scratch.path() / "sub" / ".." / "Family.orvl");
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Files()[0], family.string());
    EXPECT_EQ(files.Files()[1], other.string());
    // Another letter case is another file on Linux.
    files.Add(scratch.path() / "FAMILY.orvl");
    EXPECT_EQ(files.Count(), 3);
    EXPECT_EQ(files.Files()[0], (scratch.path() / "FAMILY.orvl").string());
}

TEST(RecentFiles, RelativeNamesAreStoredAbsolute)
{
    TRecentFiles files;
    files.Add("Family.orvl");
    ASSERT_EQ(files.Count(), 1);
    EXPECT_TRUE(fs::path(files.Files()[0]).is_absolute());
    EXPECT_EQ(fs::path(files.Files()[0]), fs::current_path() / "Family.orvl");
}

TEST(RecentFiles, RemoveMissingTakesTwoMissingEntriesInARowAndNothingElse)
{
    ScratchFolder scratch;
    const fs::path first = scratch.path() / "a.orvl";
    const fs::path last = scratch.path() / "d.orvl";
    Touch(first);
    Touch(last);
    TRecentFiles files;
    // b and c are never created, so they are the two missing entries between the existing first
    // and last.
    files.Assign({first.string(), (scratch.path() / "b.orvl").string(), (scratch.path() / "c.orvl").string(),
                  last.string()});
    files.RemoveMissing();
    EXPECT_EQ(files.Files(), (std::vector<std::string>{first.string(), last.string()}));
    // Nothing trims a long list.
    for (int index = 0; index < 40; ++index)
        files.Add(scratch.path() / ("f" + std::to_string(index) + ".orvl"));
    // The 2 entries left plus 40 added gives 42.
    EXPECT_EQ(files.Count(), 42);
}

TEST(MainWindowTexts, SaveQuestionTrimsTheBlankOfAnUnnamedAtlas)
{
    // With no name, the text has no double blank between "atlas" and "has".
    EXPECT_EQ(SaveQueryText(""), "The atlas has changed.\n\nDo you want to save the changes?");
    EXPECT_EQ(SaveQueryText("/home/a/Family.orvl"),
              "The atlas /home/a/Family.orvl has changed.\n\nDo you want to save the changes?");
}

TEST(MainWindowTexts, CaptionPublisherFilesAndUpdateAddress)
{
    EXPECT_EQ(MainWindowCaption(""), "Orvane");
    // The caption shows only the file name, not its folder.
    EXPECT_EQ(MainWindowCaption("/home/a/Family.orvl"), "Orvane - Family.orvl");
    EXPECT_TRUE(IsPublisherFile("/x/Map.orvm"));
    // The .orvm extension matches in any letter case. A file named just orvm, with no extension,
    // does not.
    EXPECT_TRUE(IsPublisherFile("/x/MAP.ORVM"));
    EXPECT_FALSE(IsPublisherFile("/x/Map.orvl"));
    EXPECT_FALSE(IsPublisherFile("/x/orvm"));
    EXPECT_EQ(UpdateCheckAddress("https://site.example", "1.2.0.5"),
              "https://site.example/updates?product=OV&version=1%2E2%2E0%2E5");
    EXPECT_EQ(UpdateCheckAddress("https://site.example", "1 b"),
              "https://site.example/updates?product=OV&version=1%20b");
}

TEST(MainWindowTexts, TheWebSiteIsTheSettingsWebAddressElseTheBuilds)
{
    struct Case {
        const char* setting;
        const char* built;
        const char* chosen;
    };
    // The setting is trimmed and loses its trailing slashes. It wins when it is an http or https
    // address, in any case, with a host and no blank; otherwise the built-in address is used.
    const Case cases[] = {
        {"", "", ""},
        {"", "https://built.example", "https://built.example"},
        {"https://mine.example/", "https://built.example", "https://mine.example"},
        {"  HTTP://mine.example/orvane//  ", "", "HTTP://mine.example/orvane"},
        // Anything but a web address is passed over: the commands open web sites only.
        {"file:///home/ann/page.html", "https://built.example", "https://built.example"},
        {"/usr/bin/xterm", "", ""},
        {"https://", "", ""},
        {"https://a b.example", "", ""},
        {"https://mine.example", "ftp://built.example", "https://mine.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWebSite(c.setting, c.built), c.chosen) << '"' << c.setting << "\" / \"" << c.built << '"';
}

TEST(MainWindowTexts, RegistrationSwitches)
{
    // A single / or - prefix in any letter case counts, followed by exactly one of the two words.
    for (const char* yes : {"/REGSERVER", "-UNREGSERVER", "/regserver", "-UnRegServer"})
        EXPECT_TRUE(IsRegistrationSwitch(yes)) << yes;
    for (const char* no : {"REGSERVER", "/REGSERVER2", "--REGSERVER", "Family.orvl", "", "/"})
        EXPECT_FALSE(IsRegistrationSwitch(no)) << no;
}

}  // namespace
}  // namespace orvane::atlas
