/*
 * Builds, addresses and saves error reports without any network access. The address comes from the
 * configured endpoint. BuildErrorReport puts that address, the program's details and the error
 * into plain text. SaveErrorReport writes the text into the folder from ErrorReportFolder under a
 * name stamped with the time, never over an existing file.
 */
#include "atlas/core/globals/error_report.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "atlas/core/program/program_info.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/settings/settings_hive.h"
#include "atlas/core/util/user_folders.h"
#include "atlas/core/util/url_text.h"

namespace orvane::atlas {
namespace {

std::string TimeStamp(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Creates the file only when it does not exist yet, readable by its owner alone.
bool WriteNewFile(const std::filesystem::path& file, std::string_view text)
{
    // O_EXCL makes open fail when the file already exists, which SaveErrorReport uses to detect a
    // name that is taken. Mode 0600 limits access to the owner.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A write of zero bytes also counts as failure, so the loop cannot spin. The partial file
        // is removed so that no truncated report is left behind.
        if (n <= 0) {
            ::close(fd);
            ::unlink(file.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // A failing close also returns false.
    return ::close(fd) == 0;
}

}  // namespace

std::string ErrorReportAddress(std::string_view endpoint, std::string_view fileVersion)
{
    if (endpoint.empty())
        return {};
    std::string address(endpoint);
    // Trailing slashes are dropped, so "E//" and "E" give the same address without a doubled
    // slash.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address + "/default.aspx?product=OV&version=" + URLEncode(fileVersion, false);
}

std::string ConfiguredErrorReportEndpoint()
{
    const std::unique_ptr<SettingsKey> key =
        ProgramSettingsHive()->Open(kProgramSettingsKey, false, SettingsAccess::ReadOnly);
    // A missing key or value both mean no endpoint.
    if (!key)
        return {};
    return key->Read(kErrorReportEndpointSetting).value_or(std::string());
}

std::optional<std::filesystem::path> ErrorReportFolder()
{
    const std::string state = GetUserStateFolder();
    if (state.empty())
        return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(state) / "Orvane";
    std::error_code error;
    // A creation error is ignored and the directory check below decides, so a folder that already
    // exists is accepted.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

std::string BuildErrorReport(std::string_view errorKind, std::string_view message, std::string_view address)
{
    const TProgramInfo& info = ProgramInfo();
    std::string report;
    report += "Orvane error report\n";
    report += "Version: " + info.FileVersion + "\n";
    report += "Built: " + info.BuildDateText + "\n";
    report += "Time: " + TimeStamp("%Y-%m-%d %H:%M:%S %z") + "\n";
    report += "Error: " + std::string(errorKind) + "\n";
    report += "Address: " + (address.empty() ? std::string("(none configured)") : std::string(address)) + "\n";
    // A blank line separates the header lines from the message.
    report += "\n";
    report += message;
    report += "\n";
    return report;
}

std::optional<std::filesystem::path> SaveErrorReport(const std::filesystem::path& folder, std::string_view report)
{
    const std::string stem = "error-report-" + TimeStamp("%Y%m%d-%H%M%S");
    // Tries the plain stem, then stem-1 to stem-99, for reports saved within the same second.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path file =
            folder / (stem + (attempt == 0 ? std::string() : "-" + std::to_string(attempt)) + ".txt");
        if (WriteNewFile(file, report))
            return file;
        std::error_code error;
        // Only a name that is already taken moves on to the next attempt; any other failure ends
        // the search at once.
        if (!std::filesystem::exists(file, error))
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace orvane::atlas
