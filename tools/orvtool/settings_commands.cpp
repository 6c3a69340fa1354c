// orvtool settings-dump: the user's preferences as the program reads them, through the program's
// settings files (Qt's INI settings).
#include "qt_commands.h"

#include "atlas/core/settings/preferences.h"
#include "atlas/qt/settings/ini_settings_hive.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvtool {
namespace {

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
    line("WebSite", preferences.WebSite);
    return 0;
}

const CommandRegistration settingsDump{QtCommand("settings-dump", runSettingsDump)};

}  // namespace
}  // namespace orvtool
