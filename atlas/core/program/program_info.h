#pragma once

// What the program says about itself: the version strings and the build date that the About and
// splash windows show and error reports carry.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::atlas {

struct TProgramInfo {
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalCopyright;  // the legal notice
    std::string LegalTradeMarks;
    std::string OriginalFilename;
    std::string ProductName;
    std::string ProductVersion;
    std::string Comments;
    double BuildDate = 0;        // date_time.h; fixed when the build was configured
    std::string BuildDateText;   // "d mmm yyyy" with the locale's short month name: "7 Mar 2026"
};

// The information of a program file: the version strings built into this program when
// `programFile` is the running program (the same file), else ten empty strings. BuildDate and
// BuildDateText are this build's in either case.
TProgramInfo GetProgramInfo(const std::filesystem::path& programFile);

// The running program's information, read once.
const TProgramInfo& ProgramInfo();

// The maker's web site: the user's setting "WebSite" when it holds an http or https address, else
// the address the build sets; without a trailing "/". Empty when neither gives one: this copy of
// the program then has no web site.
std::string ProgramWebSite();
// The same choice between a setting and the build's address.
std::string ChooseWebSite(std::string_view setting, std::string_view built);

// "d mmm yyyy" of a date-time value (the time of day is ignored).
std::string FormatDayMonthYear(double dateTime);

}  // namespace orvane::atlas
