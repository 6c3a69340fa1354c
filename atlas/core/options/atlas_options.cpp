/*
 * Converts the map options to an XML tree under an "options" root and back. Colours go in a
 * "colors" child, flags and fonts become keyed children, and each enumerated choice is stored as a
 * word, with its omitted value written as empty text. Loading fills a fresh object from defaults
 * and replaces *this only once the read has finished, so a read that throws leaves the options as
 * they were. Also builds a plain "key value" line description of every option and finds the user's
 * settings and colour-scheme folders, creating them when missing.
 */
#include "atlas/core/options/atlas_options.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "atlas/core/options/color_schemes.h"
#include "atlas/core/util/user_folders.h"

namespace orvane::atlas {
namespace {

// The size a font's -size child is left out at, and read as when it is missing; this is 10 even
// for the label font, which SetDefaults sets to 12.
constexpr std::int32_t kFontSizeKeyDefault = 10;

// The stored words of a choice, by its value; "" is the value left out.
template <typename Choice, std::size_t N>
struct ChoiceWords {
    std::array<std::string_view, N> words;
    Choice omitted;

    // The word at the value's position; the value must lie in 0 to N-1.
    std::string_view WordOf(Choice value) const { return words[static_cast<std::size_t>(value)]; }
    // The value of a word; any other text is the omitted value.
    Choice ValueOf(std::string_view text) const
    {
        // Empty words are skipped, so empty text gives omitted rather than matching the blank
        // slot. In kShapeWords, "mercator" gives value 2 and "globe" gives msSpherical.
        for (std::size_t i = 0; i < N; ++i)
            if (!words[i].empty() && words[i] == text)
                return static_cast<Choice>(i);
        return omitted;
    }
};

// A value whose word is "" is written as text equal to WriteText's default "", and reading a
// missing or unknown word gives the table's omitted value.
constexpr ChoiceWords<TMapShape, 3> kShapeWords{{"", "cartesian", "mercator"}, msSpherical};
constexpr ChoiceWords<TScaleLegendSize, 3> kLegendWords{{"large", "", "none"}, slNormal};
constexpr ChoiceWords<TLayerVisibility, 3> kVisibilityWords{{"off", "on", ""}, lvAutomatic};
constexpr ChoiceWords<TGraticuleMode, 3> kGraticuleWords{{"off", "", "front"}, gmBehind};

template <typename Choice, std::size_t N>
void WriteChoice(TAppXMLElement& element, std::string_view key, const ChoiceWords<Choice, N>& words, Choice value)
{
    element.WriteText(key, words.WordOf(value), "");
}

template <typename Choice, std::size_t N>
Choice ReadChoice(const TAppXMLElement& element, std::string_view key, const ChoiceWords<Choice, N>& words)
{
    // A missing child and a child with an unrecognised word both give the omitted value.
    const TAppXMLElement child = element.Element(key);
    return child ? words.ValueOf(child.Text()) : words.omitted;
}

void WriteFont(TAppXMLElement& element, std::string_view prefix, const TAtlasFont& font)
{
    // Each child key is the prefix plus a suffix, so "label-font" gives "label-font-name",
    // "label-font-size" and so on.
    const std::string key(prefix);
    element.WriteText(key + "-name", font.Name, "Arial");
    element.WriteInteger(key + "-size", font.Size, kFontSizeKeyDefault);
    // The style flags count by their presence: written only when set.
    if (font.Bold)
        element.WriteBool(key + "-bold", true);
    // A flag that is not set writes nothing, which ReadFont reads back as false.
    if (font.Italic)
        element.WriteBool(key + "-italic", true);
    if (font.Underline)
        element.WriteBool(key + "-underline", true);
}

void ReadFont(const TAppXMLElement& element, std::string_view prefix, TAtlasFont& font)
{
    const std::string key(prefix);
    // A missing name gives "Arial".
    font.Name = element.ReadText(key + "-name", "Arial");
    // A missing size gives 10; a stored size outside the option range becomes the nearest bound.
    font.Size = std::clamp(element.ReadInteger(key + "-size", kFontSizeKeyDefault), kMinOptionFontSize,
                           kMaxOptionFontSize);
    // Only the child's presence is tested, not its text, so a "-bold" child holding "false" still
    // sets Bold.
    font.Bold = static_cast<bool>(element.Element(key + "-bold"));
    font.Italic = static_cast<bool>(element.Element(key + "-italic"));
    font.Underline = static_cast<bool>(element.Element(key + "-underline"));
}

// A folder path with one trailing "/"; created when missing. Empty when it cannot be made.
std::string EnsureFolder(const std::filesystem::path& folder)
{
    // The error_code overloads report failure through `error` instead of throwing; a folder that
    // could not be made fails the is_directory test.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return {};
    // "/x/Orvane" becomes "/x/Orvane/", while text already ending in "/" is kept as it is.
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

}  // namespace

void TAtlasOptions::SetDefaults()
{
    Colors.SetDefaults();
    SingleLandColor = false;
    LabelFont = TAtlasFont{};
    // The label font differs from a fresh TAtlasFont only in its size of 12.
    LabelFont.Size = 12;
    LabelOutline = true;
    Shape = msSpherical;
    ScaleLegend = slNormal;
    ScaleFont = TAtlasFont{};
    ScaleOutline = true;
    StatesVisible = lvAutomatic;
    CountiesVisible = lvAutomatic;
    CountryLabelsVisible = lvAutomatic;
    StateLabelsVisible = lvAutomatic;
    CountyLabelsVisible = lvAutomatic;
    Graticule = gmBehind;
}

void TAtlasOptions::SaveToXML(TAppXMLElement element) const
{
    // Colours get their own "colors" child; every other option is a keyed child of `element`
    // itself.
    Colors.SaveToXML(element.AddElement("colors"));
    element.WriteBool("single-land-color", SingleLandColor, false);
    WriteFont(element, "label-font", LabelFont);
    element.WriteBool("label-font-outline", LabelOutline, true);
    WriteChoice(element, "shape", kShapeWords, Shape);
    WriteChoice(element, "scale-legend", kLegendWords, ScaleLegend);
    WriteFont(element, "scale-font", ScaleFont);
    element.WriteBool("scale-font-outline", ScaleOutline, true);
    WriteChoice(element, "states-visible", kVisibilityWords, StatesVisible);
    WriteChoice(element, "counties-visible", kVisibilityWords, CountiesVisible);
    WriteChoice(element, "country-labels-visible", kVisibilityWords, CountryLabelsVisible);
    WriteChoice(element, "state-labels-visible", kVisibilityWords, StateLabelsVisible);
    WriteChoice(element, "county-labels-visible", kVisibilityWords, CountyLabelsVisible);
    WriteChoice(element, "graticule", kGraticuleWords, Graticule);
}

void TAtlasOptions::LoadFromXML(const TAppXMLElement& element)
{
    // Every field is assigned below, so nothing from the earlier state survives the load.
    SetDefaults();
    Colors.LoadFromXML(element.Element("colors"));
    SingleLandColor = element.ReadBool("single-land-color", false);
    ReadFont(element, "label-font", LabelFont);
    LabelOutline = element.ReadBool("label-font-outline", true);
    Shape = ReadChoice(element, "shape", kShapeWords);
    ScaleLegend = ReadChoice(element, "scale-legend", kLegendWords);
    ReadFont(element, "scale-font", ScaleFont);
    ScaleOutline = element.ReadBool("scale-font-outline", true);
    StatesVisible = ReadChoice(element, "states-visible", kVisibilityWords);
    CountiesVisible = ReadChoice(element, "counties-visible", kVisibilityWords);
    CountryLabelsVisible = ReadChoice(element, "country-labels-visible", kVisibilityWords);
    StateLabelsVisible = ReadChoice(element, "state-labels-visible", kVisibilityWords);
    CountyLabelsVisible = ReadChoice(element, "county-labels-visible", kVisibilityWords);
    Graticule = ReadChoice(element, "graticule", kGraticuleWords);
}

std::string TAtlasOptions::SaveToBytes() const
{
    TAppXMLDocument document("options");
    SaveToXML(document.Root());
    return document.ToBytes();
}

// The list holds at most one entry: the document's warning for the "options" root, when it has
// one.
std::vector<std::string> TAtlasOptions::LoadFromBytes(std::string_view bytes)
{
    const TAppXMLDocument document = TAppXMLDocument::FromBytes(bytes);
    TAtlasOptions read;
    // Read into a local object so that a throw from parsing or reading leaves *this unchanged.
    read.LoadFromXML(document.Root());
    *this = std::move(read);
    std::vector<std::string> warnings;
    if (std::optional<std::string> warning = document.UnreadWarning("options"))
        warnings.push_back(std::move(*warning));
    return warnings;
}

TFileResult TAtlasOptions::SaveToFile(const std::filesystem::path& fileName) const
{
    // Any std::exception from building or writing becomes a failed result carrying its message;
    // success is a default result.
    try {
        TAppXMLDocument document("options");
        SaveToXML(document.Root());
        document.SaveToFile(fileName);
        return {};
    } catch (const std::exception& error) {
        return TFileResult::Failed(error.what());
    }
}

TFileResult TAtlasOptions::LoadFromFile(const std::filesystem::path& fileName)
{
    std::error_code missing;
    // A missing file is not an error: a default result returns and the options stay as they were.
    // If the check itself fails, exists gives false and the same happens.
    if (!std::filesystem::exists(fileName, missing))
        return {};
    try {
        const TAppXMLDocument document = TAppXMLDocument::FromFile(fileName);
        TAtlasOptions read;
        read.LoadFromXML(document.Root());
        *this = std::move(read);
        TFileResult result;
        // The warning is labelled with the file name alone, so "/a/b/options.xml" gives
        // "options.xml"; it is empty when there is none.
        result.Warning = document.UnreadWarning(fileName.filename().string()).value_or("");
        return result;
    } catch (const std::exception& error) {
        return TFileResult::Failed(error.what());
    }
}

// Unlike the XML, the description lists every value, defaults included. Flags are written by
// AppXMLBoolToStr and choices by their words, so a choice at its omitted value prints as its key
// followed by a space.
std::string DescribeAtlasOptions(const TAtlasOptions& options)
{
    std::string text;
    auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key).append(" ").append(value).append("\n");
    };
    auto flag = [](bool value) { return AppXMLBoolToStr(value); };
    const std::string colors = DescribeAtlasColors(options.Colors);
    // Each line of the colour description, newline included, is copied with "colors/" put in front
    // of it.
    for (std::size_t start = 0, end; start < colors.size(); start = end + 1) {
        end = colors.find('\n', start);
        text.append("colors/").append(colors, start, end - start + 1);
    }
    line("single-land-color", flag(options.SingleLandColor));
    // Writes six lines per font; the outline flag goes under prefix plus "-outline", which matches
    // the XML key, such as "label-font-outline".
    auto font = [&](std::string_view prefix, const TAtlasFont& value, bool outline) {
        const std::string key(prefix);
        line(key + "-name", value.Name);
        line(key + "-size", std::to_string(value.Size));
        line(key + "-bold", flag(value.Bold));
        line(key + "-italic", flag(value.Italic));
        line(key + "-underline", flag(value.Underline));
        line(key + "-outline", flag(outline));
    };
    font("label-font", options.LabelFont, options.LabelOutline);
    line("shape", kShapeWords.WordOf(options.Shape));
    line("scale-legend", kLegendWords.WordOf(options.ScaleLegend));
    font("scale-font", options.ScaleFont, options.ScaleOutline);
    line("states-visible", kVisibilityWords.WordOf(options.StatesVisible));
    line("counties-visible", kVisibilityWords.WordOf(options.CountiesVisible));
    line("country-labels-visible", kVisibilityWords.WordOf(options.CountryLabelsVisible));
    line("state-labels-visible", kVisibilityWords.WordOf(options.StateLabelsVisible));
    line("county-labels-visible", kVisibilityWords.WordOf(options.CountyLabelsVisible));
    line("graticule", kGraticuleWords.WordOf(options.Graticule));
    return text;
}

// Gives the app data folder plus "Orvane/", created when missing; when there is no app data
// folder, or the folder cannot be made, it gives the program folder instead.
std::string GetUserSettingsFolder()
{
    const std::string data = GetUserAppDataFolder();
    if (!data.empty()) {
        std::string folder = EnsureFolder(std::filesystem::path(data) / "Orvane");
        if (!folder.empty())
            return folder;
    }
    return GetProgramFolder();
}

std::string GetColorSchemeFolder()
{
    const std::string settings = GetUserSettingsFolder();
    // A "Colors" folder under the settings folder; when that cannot be made, the settings folder
    // itself is used.
    std::string folder = EnsureFolder(std::filesystem::path(settings) / "Colors");
    return folder.empty() ? settings : folder;
}

}  // namespace orvane::atlas
