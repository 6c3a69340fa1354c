/*
 * Stores colour schemes as one XML file each in a folder, named after the scheme, and keeps a
 * sorted list of the names for display. Names are checked before they become paths. Reading goes
 * through TAtlasColors::LoadFromXML and refuses a document whose colours could not be read.
 * TColorSchemeList keeps its names in ListedBefore order, so Add can find a name's place by binary
 * search.
 */
#include "atlas/core/options/color_schemes.h"

#include <algorithm>

#include "atlas/core/util/app_xml.h"

namespace orvane::atlas {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders by ASCII case-folded text, then by bytes, so "blue" precedes "Green" and "Blue" precedes
// "blue".
bool ListedBefore(std::string_view a, std::string_view b)
{
    const auto folded = [](char x, char y) { return FoldAscii(x) < FoldAscii(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded))
        return false;
    // Only names equal under folding reach the byte comparison, which makes the order strict.
    // After sorting, identical names therefore sit side by side for std::unique.
    return a < b;
}

TAppXMLDocument SchemeDocument(const TAtlasColors& colors)
{
    TAppXMLDocument document(kColorSchemeRootName);
    colors.SaveToXML(document.Root());
    return document;
}

// A scheme is chosen whole from a list: one whose colour is no number is refused rather than
// shown with a colour it does not hold.
TAtlasColors ColorsOf(const TAppXMLDocument& document)
{
    TAtlasColors colors;
    colors.LoadFromXML(document.Root());
    // A value that LoadFromXML read as its default becomes an error here instead of a silent
    // default colour.
    if (const std::optional<std::string> unread = document.UnreadWarning(""))
        throw EAppXMLError("The colour scheme cannot be read: " + *unread);
    return colors;
}

bool EndsWithExtension(const std::string& fileName)
{
    // The name must be strictly longer than the extension, so a file named just ".colors" gives no
    // empty scheme name.
    return fileName.size() > kColorSchemeExtension.size() && fileName.ends_with(kColorSchemeExtension);
}

}  // namespace

bool IsValidColorSchemeName(std::string_view name)
{
    // Spaces, backslashes and other characters are accepted as part of a file name.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::filesystem::path ColorSchemeFileName(const std::filesystem::path& folder, std::string_view name)
{
    if (!IsValidColorSchemeName(name))
        throw EColorSchemeName("\"" + std::string(name) + "\" cannot be used as a color scheme name.");
    return folder / (std::string(name) + std::string(kColorSchemeExtension));
}

std::vector<std::string> ListColorSchemes(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error in opening or advancing the iterator ends the loop quietly. An unreadable folder
    // gives whatever was listed up to that point.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        // An entry whose type cannot be found is skipped, and the listing goes on.
        if (!entry->is_regular_file(typeError))
            continue;
        const std::string fileName = entry->path().filename().string();
        if (EndsWithExtension(fileName))
            names.push_back(fileName.substr(0, fileName.size() - kColorSchemeExtension.size()));
    }
    // Passing the names through TColorSchemeList sorts them and drops duplicates, matching the
    // order Add keeps.
    return TColorSchemeList(std::move(names)).Names();
}

std::string ColorSchemeToBytes(const TAtlasColors& colors) { return SchemeDocument(colors).ToBytes(); }

TAtlasColors ColorSchemeFromBytes(std::string_view bytes) { return ColorsOf(TAppXMLDocument::FromBytes(bytes)); }

void SaveColorScheme(const std::filesystem::path& folder, std::string_view name, const TAtlasColors& colors)
{
    SaveColorSchemeFile(ColorSchemeFileName(folder, name), colors);
}

void SaveColorSchemeFile(const std::filesystem::path& fileName, const TAtlasColors& colors)
{
    SchemeDocument(colors).SaveToFile(fileName);
}

TAtlasColors LoadColorScheme(const std::filesystem::path& folder, std::string_view name)
{
    return ColorsOf(TAppXMLDocument::FromFile(ColorSchemeFileName(folder, name)));
}

bool DeleteColorScheme(const std::filesystem::path& folder, std::string_view name) noexcept
{
    // The name is checked first so that a bad name gives false instead of the exception
    // ColorSchemeFileName throws.
    if (!IsValidColorSchemeName(name))
        return false;
    std::error_code error;
    try {
        // remove gives false for a missing file. The catch turns anything thrown while building
        // the path into false, keeping the noexcept promise.
        return std::filesystem::remove(ColorSchemeFileName(folder, name), error) && !error;
    } catch (...) {
        return false;
    }
}

std::string DescribeAtlasColors(const TAtlasColors& colors)
{
    std::string text;
    for (std::size_t i = 0; i < TAtlasColors::kCount; ++i)
        text.append(TAtlasColors::kKeys[i])
            .append(" ")
            .append(std::to_string(static_cast<std::int32_t>(colors.Get(static_cast<TAtlasColors::Index>(i)))))
            .append("\n");
    return text;
}

// --- the list ----------------------------------------------------------------------------------

TColorSchemeList::TColorSchemeList(std::vector<std::string> names) : names_(std::move(names))
{
    std::sort(names_.begin(), names_.end(), ListedBefore);
    // std::unique compares bytes. After the sort, identical names are adjacent, so each name is
    // kept once.
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

int TColorSchemeList::IndexOf(std::string_view name) const
{
    // Linear search by exact bytes; a name that differs only in case counts as another entry.
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
}

int TColorSchemeList::Add(std::string_view name)
{
    if (const int index = IndexOf(name); index >= 0)
        return index;
    // lower_bound needs the list in ListedBefore order, and the constructor, Add and Remove all
    // keep it.
    const auto place = std::lower_bound(names_.begin(), names_.end(), name,
                                        [](const std::string& listed, std::string_view wanted) { return ListedBefore(listed, wanted); });
    const auto inserted = names_.insert(place, std::string(name));
    return static_cast<int>(inserted - names_.begin());
}

void TColorSchemeList::Remove(std::string_view name)
{
    if (const int index = IndexOf(name); index >= 0)
        names_.erase(names_.begin() + index);
}

}  // namespace orvane::atlas
