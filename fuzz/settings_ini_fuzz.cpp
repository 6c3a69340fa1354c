// Reads arbitrary bytes as the user's settings file: whatever the file holds, the preferences
// read as values in their ranges (defaults where the file's texts mean nothing), window places
// and recent-file lists load, and nothing crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "atlas/core/settings/preferences.h"
#include "atlas/core/util/file_system.h"
#include "atlas/qt/settings/ini_settings_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane::atlas;
    static const std::filesystem::path folder = CreateTempFolder();
    // A new file name for every input: the INI reader keeps files it has read in a cache keyed
    // by name, size and time, which a rewritten file of the same size could hit.
    static unsigned long run = 0;
    const std::string name = "F" + std::to_string(++run);
    const SettingsName key{name, {}};
    auto hive = std::make_shared<IniSettingsHive>(folder, std::vector<std::filesystem::path>{});
    const std::filesystem::path file = hive->UserFileOf(key);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    {
        TPreferences preferences(hive);
        preferences.SetKey(key);
        preferences.Load();
        if (static_cast<int>(preferences.LatLongStringFormat) > 1 || static_cast<int>(preferences.DistanceUnits) > 2
            || static_cast<int>(preferences.SizeUnits) > 2)
            __builtin_trap();
        std::vector<std::string> recent;
        preferences.LoadStrings("MRU", recent);
        preferences.LoadForm("frmMain", true, 0, 0, 1920, 1080, {0, 0, 1920, 1080});
    }
    DeleteFolderTree(file.parent_path());
    return 0;
}
