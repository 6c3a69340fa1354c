// orvtool for the atlas's own routines: comma-separated lines and the user's preferences.
#include "command.h"

#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/csv_line.h"
#include "atlas/qt/settings/ini_settings_hive.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <stdexcept>

namespace orvtool {
namespace {

int runCsvSplit(const Invocation& call)
{
    if (call.args.size() != 1)
        throw std::invalid_argument("usage: orvtool csv-split LINE");
    for (const std::string& field : orvane::atlas::SplitCSVLine(call.args[0]))
        call.out << field << '\n';
    return 0;
}

// The preferences as the program reads them at start-up (a first run stores them too).
int runSettingsDump(const Invocation& call)
{
    if (!call.args.empty())
        throw std::invalid_argument("usage: orvtool settings-dump");
    using orvane::atlas::StoredWord;
    const orvane::atlas::TPreferences preferences(std::make_shared<orvane::atlas::IniSettingsHive>());
    const auto line = [&](std::string_view name, std::string_view value) { call.out << name << '\t' << value << '\n'; };
    line("LatLongStringFormat", StoredWord(preferences.LatLongStringFormat));
    line("LatLongDirectionFormat", StoredWord(preferences.LatLongDirectionFormat));
    line("BearingFormat", StoredWord(preferences.BearingFormat));
    line("DistanceUnits", StoredWord(preferences.DistanceUnits));
    line("SizeUnits", StoredWord(preferences.SizeUnits));
    line("DefaultAtlasFolder", preferences.DefaultAtlasFolder);
    line("DefaultMapFolder", preferences.DefaultMapFolder);
    line("DefaultGenealogyFolder", preferences.DefaultGenealogyFolder);
    line("DefaultPictureFolder", preferences.DefaultPictureFolder);
    line("AnimationSpeed", std::to_string(preferences.AnimationSpeed));
    line("AnimationRepeat", StoredWord(preferences.AnimationRepeat));
    line("TimeShowNoDates", preferences.TimeShowNoDates ? "true" : "false");
    return 0;
}

const CommandRegistration csvSplit{
    {"csv-split", "LINE", "the fields of one comma-separated line, one a line", runCsvSplit}};

const CommandRegistration settingsDump{
    {"settings-dump", "", "the user's preferences as the program reads them, name<TAB>value a line", runSettingsDump}};

}  // namespace
}  // namespace orvtool
