#pragma once

// Colour schemes: the thirteen colours of the atlas options kept under a name the user gives, one
// file a scheme, "NAME.colors" in the colour-scheme folder (GetColorSchemeFolder), in the
// application's XML form with the document element "colorscheme" holding the colours as
// TAtlasColors writes them.
//
// The name becomes part of a path, so names that would leave the folder or name no file are
// refused: empty, ".", "..", or holding "/" or NUL.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/core/options/atlas_colors.h"

namespace orvane::atlas {

inline constexpr std::string_view kColorSchemeExtension = ".colors";
inline constexpr std::string_view kColorSchemeRootName = "colorscheme";

// A scheme name that cannot name a file; its text is meant for the user.
class EColorSchemeName : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

bool IsValidColorSchemeName(std::string_view name);

// folder / (name + ".colors"); throws EColorSchemeName for a name that is not valid.
std::filesystem::path ColorSchemeFileName(const std::filesystem::path& folder, std::string_view name);

// The names of the regular files in `folder` whose names end exactly in ".colors" (and have
// something before it), without the extension, in TColorSchemeList's order. A missing or
// unreadable folder gives none.
std::vector<std::string> ListColorSchemes(const std::filesystem::path& folder);

// The document of a scheme and back. Reading throws EAppXMLError for a malformed document or a
// colour that is not a number; a document element of another name is read all the same (the
// colours are found by their keys).
std::string ColorSchemeToBytes(const TAtlasColors& colors);
TAtlasColors ColorSchemeFromBytes(std::string_view bytes);

// Writes the scheme through a temporary file beside it, replacing a scheme of that name.
// Throws EColorSchemeName for a bad name and EAppXMLError when the file cannot be written.
void SaveColorScheme(const std::filesystem::path& folder, std::string_view name, const TAtlasColors& colors);
// Writes a scheme document to any file name (orvtool), as SaveColorScheme does.
void SaveColorSchemeFile(const std::filesystem::path& fileName, const TAtlasColors& colors);
// Throws EColorSchemeName for a bad name and EAppXMLError when the file cannot be read or parsed.
TAtlasColors LoadColorScheme(const std::filesystem::path& folder, std::string_view name);
// Deletes the scheme's file; every failure (bad name, missing file, no permission) gives false.
bool DeleteColorScheme(const std::filesystem::path& folder, std::string_view name) noexcept;

// The colours one "KEY value" a line in their stored order, as decimal integers (orvtool).
std::string DescribeAtlasColors(const TAtlasColors& colors);

// The sorted names a scheme list shows, kept in step with saving and deleting: ordered without
// regard to ASCII case, then by bytes; a name appears once.
class TColorSchemeList {
public:
    TColorSchemeList() = default;
    explicit TColorSchemeList(std::vector<std::string> names);

    const std::vector<std::string>& Names() const { return names_; }
    int Count() const { return static_cast<int>(names_.size()); }
    // The name's position, or -1.
    int IndexOf(std::string_view name) const;
    // Puts the name in its place unless it is listed already; gives its position either way.
    int Add(std::string_view name);
    // Takes the name out when it is listed.
    void Remove(std::string_view name);

private:
    std::vector<std::string> names_;
};

}  // namespace orvane::atlas
