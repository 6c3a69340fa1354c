/*
 * Gathers what the program reports about itself: the version strings built in when the build was
 * configured, the build date as a date-time value and as text, and the web site taken from the
 * user's setting or the build's address. ProgramInfo builds the information once, for the running
 * executable, and ProgramWebSite reads the installed preferences only when there are any.
 */
#include "atlas/core/program/program_info.h"

#include "atlas/core/program/build_info.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/date_time.h"
#include "atlas/core/util/locale_formats.h"

#include <system_error>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

bool IsRunningProgram(const fs::path& file)
{
    std::error_code error;
    // The kernel's link to the running executable; where it cannot be read, no file is taken for
    // the running program.
    const fs::path running = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    // equivalent follows links on both sides, so passing "/proc/self/exe" itself matches; an error
    // from it counts as no match.
    return fs::equivalent(file, running, error) && !error;
}

}  // namespace

std::string FormatDayMonthYear(double dateTime)
{
    const CivilDate date = DecodeDate(dateTime);
    return std::to_string(date.Day) + " " + ShortMonthName(date.Month) + " " + std::to_string(date.Year);
}

TProgramInfo GetProgramInfo(const fs::path& programFile)
{
    TProgramInfo info;
    if (IsRunningProgram(programFile)) {
        info.CompanyName = "Velquist";
        info.FileDescription = "Orvane";
        info.FileVersion = ORVANE_BUILD_VERSION;
        info.InternalName = "Orvane";
        info.LegalCopyright = "Copyright \xC2\xA9 " + std::to_string(ORVANE_BUILD_YEAR) + " Velquist. All rights reserved.";
        info.OriginalFilename = "orvane";
        info.ProductName = "Orvane";
        info.ProductVersion = ORVANE_BUILD_VERSION;
    }
    info.BuildDate = EncodeDateTime(ORVANE_BUILD_YEAR, ORVANE_BUILD_MONTH, ORVANE_BUILD_DAY, ORVANE_BUILD_HOUR,
                                    ORVANE_BUILD_MINUTE);
    info.BuildDateText = FormatDayMonthYear(info.BuildDate);
    return info;
}

std::string ChooseWebSite(std::string_view setting, std::string_view built)
{
    // Only web addresses: the commands open a web site, never a file or a program.
    const auto webAddress = [](std::string_view address) {
        while (!address.empty() && address.front() == ' ')
            address.remove_prefix(1);
        while (!address.empty() && (address.back() == '/' || address.back() == ' '))
            address.remove_suffix(1);
        const auto startsWith = [address](std::string_view prefix) {
            if (address.size() <= prefix.size())
                return false;
            for (std::size_t i = 0; i < prefix.size(); ++i) {
                const char c = address[i];
                if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i])
                    return false;
            }
            return true;
        };
        const bool web = (startsWith("http://") || startsWith("https://")) &&
                         address.find_first_of(" \t\r\n") == std::string_view::npos;
        return web ? std::string(address) : std::string();
    };
    std::string chosen = webAddress(setting);
    // A setting that is not a web address falls back to the build's address, which must pass the
    // same test.
    return chosen.empty() ? webAddress(built) : chosen;
}

std::string ProgramWebSite()
{
    return ChooseWebSite(HasPreferences() ? std::string_view(Preferences().WebSite) : std::string_view(),
                         ORVANE_WEB_ADDRESS);
}

const TProgramInfo& ProgramInfo()
{
    // Initialised on the first call only; later calls return the same object.
    static const TProgramInfo info = GetProgramInfo("/proc/self/exe");
    return info;
}

}  // namespace orvane::atlas
