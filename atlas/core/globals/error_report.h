#pragma once

// Error reports. When an error escapes every handler the program shows its error window; the
// user may keep a report of it. The program never talks to the network: "Send" saves the report
// as a text file under the user's state folder ($XDG_STATE_HOME/Orvane, else
// ~/.local/state/Orvane) together with the address it is meant for, and shows where it is, so
// the user can pass it on. The address is built from a configured endpoint (the setting
// "ErrorReportEndpoint" of the program's key, empty by default) as
//   ENDPOINT + "/default.aspx?product=OV&version=" + the file version, URL-encoded
// (every "." as "%2E", blanks as "%20"). Without an endpoint the report names no address.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::atlas {

inline constexpr std::string_view kErrorReportEndpointSetting = "ErrorReportEndpoint";

// The address a report is meant for; empty when there is no endpoint.
std::string ErrorReportAddress(std::string_view endpoint, std::string_view fileVersion);
// The endpoint from the program's settings; empty when none is set.
std::string ConfiguredErrorReportEndpoint();

// The folder reports are saved in (created when missing); nothing when the system names none.
std::optional<std::filesystem::path> ErrorReportFolder();

// What a report says: the program and its version, the time, the kind and text of the error,
// and the address it is meant for.
std::string BuildErrorReport(std::string_view errorKind, std::string_view message, std::string_view address);

// Saves a report as "error-report-YYYYMMDD-HHMMSS[-N].txt" in the folder (never over another
// report); the file's path, or nothing when it could not be written.
std::optional<std::filesystem::path> SaveErrorReport(const std::filesystem::path& folder, std::string_view report);

}  // namespace orvane::atlas
