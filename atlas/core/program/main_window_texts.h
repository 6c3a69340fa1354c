#pragma once

// The texts and addresses the main window builds from the atlas and the program, without a window.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::atlas {

inline constexpr std::string_view kProgramTitle = "Orvane";
inline constexpr std::string_view kCannotFindPrefix = "Cannot find ";
// What the web-site and update commands say in a copy without a web site.
inline constexpr std::string_view kNoWebSiteMessage = "This copy of Orvane has no web site set.";

// The save question: "The atlas " + the file name, trimmed of outer blanks together, then
// " has changed.", two line feeds and "Do you want to save the changes?". An atlas without a
// name gives "The atlas has changed.\n\nDo you want to save the changes?".
std::string SaveQueryText(std::string_view atlasFileName);

// "Orvane - " + the file's name without its folder, or "Orvane" for an empty name.
std::string MainWindowCaption(const std::filesystem::path& atlasFileName);

// Whether the file is a publisher file: the extension ".orvm" in any case.
bool IsPublisherFile(const std::filesystem::path& fileName);

// The update check's address: site + "/updates?product=OV&version=" + the version encoded with
// every byte but ASCII letters and digits as "%XX" (1.2.0.5 is sent as 1%2E2%2E0%2E5).
std::string UpdateCheckAddress(std::string_view webSite, std::string_view fileVersion);

// Whether a command-line argument asks to register or unregister the program's components:
// "REGSERVER" or "UNREGSERVER" after "/" or "-", in any case. The program has nothing to
// register on Linux, so it ends at once with success.
bool IsRegistrationSwitch(std::string_view argument);

}  // namespace orvane::atlas
