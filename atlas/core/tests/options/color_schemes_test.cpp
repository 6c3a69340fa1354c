// Colour schemes: their files, the names that may become file names, the scheme list's order,
// and the dialog's working options with the meaning of its radio items.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "atlas/core/options/atlas_options_editing.h"
#include "atlas/core/options/color_schemes.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/util/app_xml.h"

namespace orvane::atlas {
namespace {

using engine::MakeColor;
using testing_support::ScratchFolder;
using testing_support::TextOf;

// Two colours are set on an otherwise default scheme, so save, load and describe have values that
// differ from the defaults. Each test calls Dusk() afresh rather than sharing one object.
TAtlasColors Dusk()
{
    TAtlasColors colors;
    colors.Set(TAtlasColors::kWater, MakeColor(10, 20, 30));
    colors.Set(TAtlasColors::kLand3, MakeColor(200, 100, 0));
    return colors;
}

TEST(ColorSchemeFiles, SaveWritesTheColorSchemeDocumentAndLoadReadsItBack)
{
    const ScratchFolder folder;
    SaveColorScheme(folder.path(), "Dusk", Dusk());
    // Only the two set entries are written. The background, which Dusk leaves as constructed, is
    // absent. Each value equals red + green·256 + blue·65536 of its MakeColor: 10 + 20·256 +
    // 30·65536 = 1971210, and 200 + 100·256 + 0 = 25800.
    EXPECT_EQ(TextOf(folder.path() / "Dusk.colors"),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<colorscheme><water>1971210</water>"
              "<land3>25800</land3></colorscheme>\n");
    EXPECT_EQ(LoadColorScheme(folder.path(), "Dusk"), Dusk());
    // The byte form round-trips in memory with no file involved.
    EXPECT_EQ(ColorSchemeFromBytes(ColorSchemeToBytes(Dusk())), Dusk());

    // Saving under the same name replaces the scheme.
    SaveColorScheme(folder.path(), "Dusk", TAtlasColors());
    EXPECT_EQ(LoadColorScheme(folder.path(), "Dusk"), TAtlasColors());
    // Replacing leaves a single file, so the list holds the name once.
    EXPECT_EQ(ListColorSchemes(folder.path()), std::vector<std::string>{"Dusk"});
}

TEST(ColorSchemeFiles, NamesThatCannotBeAFileInTheFolderAreRefused)
{
    const ScratchFolder folder;
    // Each name is empty, a dot path, holds a separator or holds an embedded NUL. The five-byte
    // std::string keeps its \0, which a plain C string would cut off.
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("/"), std::string("../up"), std::string("nul\0x", 5)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsValidColorSchemeName(name));
        // A refused name makes save and load throw EColorSchemeName, while delete only returns
        // false.
        EXPECT_THROW(SaveColorScheme(folder.path(), name, Dusk()), EColorSchemeName);
        EXPECT_THROW(LoadColorScheme(folder.path(), name), EColorSchemeName);
        EXPECT_FALSE(DeleteColorScheme(folder.path(), name));
    }
    // The folder is still empty, so no refused name created anything in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // Leading dots, three dots, blanks, non-ASCII letters and a name already ending in .colors are
    // all accepted, and each saves and loads back unchanged.
    for (const char* name : {"Dusk", "...", ".hidden", "Two words", "Ünïcode", "a.colors"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsValidColorSchemeName(name));
        SaveColorScheme(folder.path(), name, Dusk());
        EXPECT_EQ(LoadColorScheme(folder.path(), name), Dusk());
    }
}

TEST(ColorSchemeFiles, FaultsAreReportedAndDeletingIgnoresThem)
{
    const ScratchFolder folder;
    // A missing file, truncated XML and a non-numeric value all throw EAppXMLError, as does saving
    // into a folder that does not exist.
    EXPECT_THROW(LoadColorScheme(folder.path(), "Missing"), EAppXMLError);
    std::ofstream(folder.path() / "Broken.colors") << "<colorscheme><water>";
    EXPECT_THROW(LoadColorScheme(folder.path(), "Broken"), EAppXMLError);
    std::ofstream(folder.path() / "Words.colors") << "<colorscheme><water>blue</water></colorscheme>";
    EXPECT_THROW(LoadColorScheme(folder.path(), "Words"), EAppXMLError);
    EXPECT_THROW(SaveColorScheme(folder.path() / "no" / "such", "Dusk", Dusk()), EAppXMLError);

    // Delete reports true only when a file was removed. The broken scheme is deleted without being
    // parsed.
    EXPECT_FALSE(DeleteColorScheme(folder.path(), "Missing"));
    EXPECT_TRUE(DeleteColorScheme(folder.path(), "Broken"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Broken.colors"));
}

TEST(ColorSchemeFiles, TheListHoldsRegularFilesEndingExactlyInColorsSorted)
{
    const ScratchFolder folder;
    // Only names ending in lower-case .colors with something before the suffix count.
    // gamma.COLORS, delta.colors.bak, the bare .colors and notes.txt are left out.
    for (const char* file : {"beta.colors", "Alpha.colors", "gamma.COLORS", "delta.colors.bak", ".colors",
                             "notes.txt", "alpha.colors", "Beta.colors"})
        std::ofstream(folder.path() / file) << "<colorscheme/>";
    // A directory with the suffix is skipped because it is not a regular file.
    std::filesystem::create_directory(folder.path() / "folder.colors");
    // Plain byte order would give Alpha, Beta, alpha, beta. Here letters compare without case
    // first, and the upper-case form goes first when two names differ only in case.
    EXPECT_EQ(ListColorSchemes(folder.path()), (std::vector<std::string>{"Alpha", "alpha", "Beta", "beta"}));
    // A missing folder yields an empty list rather than an error.
    EXPECT_TRUE(ListColorSchemes(folder.path() / "missing").empty());
}

TEST(ColorSchemeList, AddingKeepsTheOrderAndListsANameOnceAndRemovingTakesItOut)
{
    // The constructor sorts its names by the same rule: autumn, Desert, Sea.
    TColorSchemeList list({"Sea", "autumn", "Desert"});
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"autumn", "Desert", "Sea"}));
    // Add returns the index the name now holds. Coast falls between autumn and Desert at 1. Sea is
    // already listed, so it is not added again and its index 3 is returned after Coast shifted it.
    // zulu goes last at 4, and Autumn goes before autumn at 0.
    EXPECT_EQ(list.Add("Coast"), 1);
    EXPECT_EQ(list.Add("Sea"), 3);
    EXPECT_EQ(list.Add("zulu"), 4);
    EXPECT_EQ(list.Add("Autumn"), 0);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Autumn", "autumn", "Coast", "Desert", "Sea", "zulu"}));
    EXPECT_EQ(list.IndexOf("Desert"), 3);
    // IndexOf matches exact case only, so desert gives -1.
    EXPECT_EQ(list.IndexOf("desert"), -1);
    list.Remove("Desert");
    // Removing a name that is not in the list changes nothing.
    list.Remove("never listed");
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Autumn", "autumn", "Coast", "Sea", "zulu"}));
}

TEST(ColorSchemeDescription, OneKeyAndDecimalValueALineInTheStoredOrder)
{
    const std::string text = DescribeAtlasColors(Dusk());
    // The substring runs to just past the second newline, which keeps exactly the first two lines:
    // background first, then water.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1), "background 8404992\nwater 1971210\n");
    EXPECT_NE(text.find("\nland3 25800\n"), std::string::npos);
    // scale-text is the last entry, and Dusk leaves it at 0.
    EXPECT_TRUE(text.ends_with("scale-text 0\n"));
}

// --- the dialog's values ------------------------------------------------------------------------

TEST(AtlasOptionsItems, RadioItemsMapToTheStoredValuesAndBack)
{
    // Each row is one radio item index with the value it maps to in each of the four settings.
    struct Case {
        int item;
        TLayerVisibility visibility;
        TGraticuleMode graticule;
        TMapShape shape;
        TScaleLegendSize legend;
    };
    const Case cases[] = {{0, lvAutomatic, gmBehind, msSpherical, slLarge},
                          {1, lvOn, gmInFront, msCartesian, slNormal},
                          {2, lvOff, gmOff, msMercator, slNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(VisibilityOfItem(c.item), c.visibility);
        // Visibility and graticule are checked both ways. Shape and legend are checked only from
        // item to value.
        EXPECT_EQ(ItemOfVisibility(c.visibility), c.item);
        EXPECT_EQ(GraticuleOfItem(c.item), c.graticule);
        EXPECT_EQ(ItemOfGraticule(c.graticule), c.item);
        EXPECT_EQ(ShapeOfItem(c.item), c.shape);
        EXPECT_EQ(ScaleLegendOfItem(c.item), c.legend);
    }
    // Out-of-range items, below or above, fall back to the item-0 value.
    EXPECT_EQ(VisibilityOfItem(-1), lvAutomatic);
    EXPECT_EQ(GraticuleOfItem(3), gmBehind);
}

TEST(AtlasOptionsItems, EachStyleTagSetsAndClearsItsOwnStyle)
{
    TAtlasFont font;
    // A default TAtlasFont is Arial 10 with no styles. The italic tag sets only the fourth field,
    // and the later calls show the third is bold and the fifth underline.
    SetFontStyle(font, kItalicTag, true);
    EXPECT_EQ(font, (TAtlasFont{"Arial", 10, false, true, false, false}));
    SetFontStyle(font, kUnderlineTag, true);
    SetFontStyle(font, kBoldTag, true);
    SetFontStyle(font, kItalicTag, false);
    // Tag 4 changes no field, so the sixth flag is still false afterwards.
    SetFontStyle(font, 4, true);
    EXPECT_EQ(font, (TAtlasFont{"Arial", 10, true, false, true, false}));
}

TEST(AtlasOptionsEditing, BindingCopiesTheOptionsAndWritingBackReportsAChange)
{
    TAtlasOptionsEditing editing;
    EXPECT_EQ(editing.WorkingOptions(), TAtlasOptions());
    // While unbound, nullptr reports no change and CopyToSource has nothing to write.
    EXPECT_FALSE(editing.SetOptions(nullptr));
    EXPECT_FALSE(editing.CopyToSource());

    TAtlasOptions atlas;
    atlas.Shape = msMercator;
    // Binding a new source returns true and copies it into the working options.
    ASSERT_TRUE(editing.SetOptions(&atlas));
    EXPECT_EQ(editing.WorkingOptions(), atlas);
    editing.WorkingOptions().Graticule = gmOff;
    // Binding again to the same options keeps the edits.
    EXPECT_FALSE(editing.SetOptions(&atlas));
    EXPECT_EQ(editing.WorkingOptions().Graticule, gmOff);
    EXPECT_EQ(atlas.Graticule, gmBehind);
    // SourceChanged stays false until a copy back actually alters the source.
    EXPECT_FALSE(editing.SourceChanged());

    EXPECT_TRUE(editing.CopyToSource());
    EXPECT_EQ(atlas.Graticule, gmOff);
    // A second copy finds the source already equal and returns false, yet SourceChanged stays true
    // once set.
    EXPECT_FALSE(editing.CopyToSource());
    EXPECT_TRUE(editing.SourceChanged());

    // Unbinding starts again from the defaults.
    ASSERT_TRUE(editing.SetOptions(nullptr));
    EXPECT_EQ(editing.WorkingOptions(), TAtlasOptions());
}

TEST(AtlasOptionsEditing, ResetAndMakeDefaultCopyBetweenTheDefaultsAndTheWorkingOptions)
{
    TAtlasOptions defaults;
    defaults.ScaleLegend = slNone;
    TAtlasOptionsEditing editing;
    // ResetTo copies the defaults in. Editing the working options afterwards leaves defaults
    // untouched until MakeDefault copies them back the other way.
    editing.ResetTo(defaults);
    EXPECT_EQ(editing.WorkingOptions(), defaults);
    editing.WorkingOptions().SingleLandColor = true;
    EXPECT_FALSE(defaults.SingleLandColor);
    editing.MakeDefault(defaults);
    EXPECT_TRUE(defaults.SingleLandColor);
}

}  // namespace
}  // namespace orvane::atlas
