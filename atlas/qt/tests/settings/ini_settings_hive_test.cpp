/*
 * Tests the INI-file settings hive. First the shared settings-store contract runs through an
 * adapter that presets and reads the hive's files directly with QSettings. Then single tests check
 * the file layout, writes that fail, key names that would leave the folder, reading a file written
 * by hand, damaged files and machine-wide folders. The adapter gives the hive a user root "config"
 * and a single machine folder "etc". A machine file sits under "etc" with the same folder name and
 * file name as the user file.
 */
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/core/tests/settings_store_contract.h"
#include "atlas/core/util/file_system.h"
#include "atlas/qt/settings/ini_settings_hive.h"

#include <QFile>
#include <QSettings>

#include <fstream>
#include <sstream>

namespace orvane::atlas {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchFolder;

using testing_support::TextOf;

// Built in the return statement, so guaranteed copy elision lets a QSettings, which as a QObject
// cannot be copied, be returned by value.
QSettings SettingsFile(const fs::path& file)
{
    return QSettings(QString::fromStdString(file.string()), QSettings::IniFormat);
}

// Lets the shared contract drive an IniSettingsHive by presetting values and reading back the
// files the hive itself uses.
class IniHiveUnderTest : public settings_tests::HiveUnderTest {
public:
    IniHiveUnderTest() : hive_(std::make_shared<IniSettingsHive>(scratch_.path() / "config", std::vector{scratch_.path() / "etc"})) {}

    std::shared_ptr<SettingsHive> Hive() override { return hive_; }

    // The folder is made first. The value reaches the file when the QSettings is destroyed at the
    // end of the method, because its destructor writes pending changes.
    void Preset(const SettingsName& key, const std::string& name, const std::string& value, bool machine) override
    {
        const fs::path file = FileOf(key, machine);
        fs::create_directories(file.parent_path());
        QSettings settings = SettingsFile(file);
        settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }

    // A missing file gives an empty map. QSettings reads an unquoted value with commas as a string
    // list, so lists are joined back with ", ": a stored "a, b" reads as two items and comes back
    // as "a, b".
    std::map<std::string, std::string> Stored(const SettingsName& key, bool machine) override
    {
        std::map<std::string, std::string> values;
        const fs::path file = FileOf(key, machine);
        if (!fs::exists(file))
            return values;
        const QSettings settings = SettingsFile(file);
        for (const QString& name : settings.allKeys()) {
            const QVariant value = settings.value(name);
            values[name.toStdString()] = value.typeId() == QMetaType::QStringList
                                             ? value.toStringList().join(QStringLiteral(", ")).toStdString()
                                             : value.toString().toStdString();
        }
        return values;
    }

private:
    // Keeps the user file's folder name and file name and moves them under "etc". For example,
    // config/Orvane/Orvane.ini becomes etc/Orvane/Orvane.ini.
    fs::path FileOf(const SettingsName& key, bool machine) const
    {
        const fs::path user = hive_->UserFileOf(key);
        return machine ? scratch_.path() / "etc" / user.parent_path().filename() / user.filename() : user;
    }

    ScratchFolder scratch_;
    std::shared_ptr<IniSettingsHive> hive_;
};

}  // namespace

namespace settings_tests {
// Runs every contract test once against the INI adapter, naming the instance by the parameter's
// name.
INSTANTIATE_TEST_SUITE_P(Ini, SettingsStoreContract,
                         ::testing::Values(HiveKind{"Ini", [] { return std::make_unique<IniHiveUnderTest>(); }}),
                         [](const auto& info) { return info.param.name; });
}  // namespace settings_tests

namespace {

TEST(IniSettingsHive, ProgramKeyIsOneFileWithTheValueNamesAtItsTopLevel)
{
    const ScratchFolder scratch;
    auto hive = std::make_shared<IniSettingsHive>(scratch.path(), std::vector<fs::path>{});
    // The program key maps to <root>/Orvane/Orvane.ini.
    const fs::path file = scratch.path() / "Orvane" / "Orvane.ini";
    EXPECT_EQ(hive->UserFileOf(kProgramSettingsKey), file);

    TvkPreferences store(hive);
    store.SetKey(kProgramSettingsKey);
    // A list is stored as a count plus numbered entries, MRUCount and MRU1, as the checks below
    // show.
    store.SaveStrings("MRU", {"/home/ann/Family.oat"});
    store.SaveInteger("SideBarWidth", 240);
    const std::string text = TextOf(file);
    // QSettings writes keys that have no group under [General].
    EXPECT_NE(text.find("[General]"), std::string::npos) << text;
    EXPECT_NE(text.find("MRUCount=1"), std::string::npos) << text;
    EXPECT_NE(text.find("MRU1=/home/ann/Family.oat"), std::string::npos) << text;
    EXPECT_NE(text.find("SideBarWidth=240"), std::string::npos) << text;

    // A group is a group of the same file.
    store.SetKey({"Orvane", "Publisher"});
    // A key with a second part writes into the same file under that group, so QSettings reads it
    // back as "Publisher/Zoom".
    store.SaveInteger("Zoom", 3);
    EXPECT_EQ(SettingsFile(file).value("Publisher/Zoom").toInt(), 3);
}

TEST(IniSettingsHive, PreferencesThatCannotBeWrittenAreReportedWithTheirFile)
{
    const ScratchFolder scratch;
    // A settings folder that cannot be made (a file stands in its place), and a settings file
    // that cannot be written (a folder stands in its place): neither stops the program, and
    // saving answers false.
    std::ofstream(scratch.path() / "config") << "not a folder";
    // A folder at the file's own path keeps the file from being written.
    fs::create_directories(scratch.path() / "other" / "Orvane" / "Orvane.ini");
    for (const fs::path& folder : {scratch.path() / "config", scratch.path() / "other"}) {
        auto hive = std::make_shared<IniSettingsHive>(folder, std::vector<fs::path>{});
        TPreferences preferences(hive);
        // Location names the intended file even when it cannot be made.
        EXPECT_EQ(preferences.Location(), (folder / "Orvane" / "Orvane.ini").string());
        preferences.AnimationSpeed = 9;
        EXPECT_FALSE(preferences.Save()) << folder;
    }
    // This folder does not exist yet, so saving here must create it. A fresh TPreferences reading
    // 9 shows the value reached the hive.
    auto hive = std::make_shared<IniSettingsHive>(scratch.path() / "fine", std::vector<fs::path>{});
    TPreferences preferences(hive);
    preferences.AnimationSpeed = 9;
    EXPECT_TRUE(preferences.Save());
    EXPECT_EQ(TPreferences(hive).AnimationSpeed, 9);
}

TEST(IniSettingsHive, KeysOutsideTheProgramsFolderCannotBeOpened)
{
    const ScratchFolder scratch;
    IniSettingsHive hive(scratch.path() / "config", {});
    // Each of these names is refused: the empty name, the dot names, names with either kind of
    // separator, and one that climbs out.
    for (const char* application : {"", ".", "..", "a/b", "a\\b", "../Orvane"}) {
        const SettingsName key{application, {}};
        EXPECT_EQ(hive.Open(key, false, SettingsAccess::ReadWrite), nullptr) << application;
        EXPECT_TRUE(hive.UserFileOf(key).empty()) << application;
    }
    // Refused opens leave nothing on disk, not even the config root.
    EXPECT_FALSE(fs::exists(scratch.path() / "config"));
}

TEST(IniSettingsHive, AFileWrittenByAnEarlierVersionReadsTheSame)
{
    // As the program has always written it: the program's values in [General], the Publisher's
    // in their own group, lists with their count.
    const ScratchFolder scratch;
    const fs::path file = scratch.path() / "Orvane" / "Orvane.ini";
    fs::create_directories(file.parent_path());
    // "Kilometers" in the file reads as the Kilometres value of the enum.
    std::ofstream(file) << "[General]\nAnimationSpeed=9\nDistanceUnits=Kilometers\nMRUCount=2\n"
                           "MRU1=/home/ann/Family.orvl\nMRU2=/home/ann/Other.orvl\n"
                           "[Publisher]\nZoom=3\n";
    auto hive = std::make_shared<IniSettingsHive>(scratch.path(), std::vector<fs::path>{});
    const TPreferences preferences(hive);
    EXPECT_EQ(preferences.AnimationSpeed, 9);
    EXPECT_EQ(preferences.DistanceUnits, places::DistanceUnits::Kilometres);
    TvkPreferences store(hive);
    store.SetKey(kProgramSettingsKey);
    std::vector<std::string> recent;
    store.LoadStrings("MRU", recent);
    EXPECT_EQ(recent, (std::vector<std::string>{"/home/ann/Family.orvl", "/home/ann/Other.orvl"}));
    store.SetKey({"Orvane", "Publisher"});
    EXPECT_EQ(store.LoadInteger("Zoom", 0), 3);
}

TEST(IniSettingsHive, DamagedFilesReadAsDefaults)
{
    // Binary noise, an unclosed group and unclosed value wrappers, empty names and groups with an
    // unclosed quote and a non-boolean, and numbers beyond the int range.
    const std::string damaged[] = {
        std::string("\0\xFF\xFE garbage \x01\x02", 14),
        "[General\nAnimationSpeed=@Variant(\\0\\0\\0\\x7f\\xff\\xff)\nLatLongStringFormat=@ByteArray(\n",
        "=\n==\n[]\n[/]\nAnimationSpeed=\"unclosed\nTimeShowNoDates=maybe\n",
        "AnimationSpeed=99999999999999999999\nMRUCount=2147483647\n",
    };
    // Each text gets its own scratch folder, so no file carries over between cases.
    for (const std::string& text : damaged) {
        const ScratchFolder scratch;
        const fs::path file = scratch.path() / "Orvane" / "Orvane.ini";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        auto hive = std::make_shared<IniSettingsHive>(scratch.path(), std::vector<fs::path>{});
        const TPreferences preferences(hive);
        // Every field falls back to its default, whatever the damaged text held.
        EXPECT_EQ(preferences.AnimationSpeed, 127);
        EXPECT_EQ(preferences.LatLongStringFormat, places::CoordinateStringFormat::DegreesMinutesSeconds);
        EXPECT_FALSE(preferences.TimeShowNoDates);
        std::vector<std::string> recent;
        TvkPreferences store(hive);
        store.SetKey(kProgramSettingsKey);
        store.LoadStrings("MRU", recent);
        // The last text has a huge MRUCount but no MRU entries, and it still loads an empty list.
        EXPECT_TRUE(recent.empty());
    }
}

TEST(IniSettingsHive, MachineSettingsComeFromTheFirstFolderThatHasThem)
{
    const ScratchFolder scratch;
    const fs::path second = scratch.path() / "second" / "Orvane" / "Orvane.ini";
    fs::create_directories(second.parent_path());
    SettingsFile(second).setValue("Shared", "second");
    // The first machine folder has no file and the second has one.
    IniSettingsHive hive(scratch.path() / "config", {scratch.path() / "first", scratch.path() / "second"});
    // Machine settings never open for writing: asking for ReadWrite gives null even though a file
    // exists.
    EXPECT_EQ(hive.Open(kProgramSettingsKey, true, SettingsAccess::ReadWrite), nullptr);
    // A read-only open skips the empty first folder and reads the second.
    const auto key = hive.Open(kProgramSettingsKey, true, SettingsAccess::ReadOnly);
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->Writable());
    EXPECT_EQ(key->Read("Shared"), "second");
}

}  // namespace
}  // namespace orvane::atlas
