#include "atlas/qt/settings/ini_settings_hive.h"

#include "atlas/core/util/user_folders.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <system_error>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// "\Software\Orvane\A\B" gives the name "Orvane" and the group "A/B".
struct KeyPlace {
    std::string name;
    std::string group;
};

std::optional<KeyPlace> PlaceOfKey(std::string_view key)
{
    constexpr std::string_view kRoot = "\\Software\\";
    if (key.substr(0, kRoot.size()) != kRoot)
        return std::nullopt;
    key.remove_prefix(kRoot.size());
    const std::size_t separator = key.find('\\');
    KeyPlace place{std::string(key.substr(0, separator)), {}};
    // The name becomes a folder and a file name: nothing that could leave the folder.
    if (place.name.empty() || place.name == "." || place.name == ".." || place.name.find('/') != std::string::npos)
        return std::nullopt;
    if (separator != std::string_view::npos) {
        for (const char c : key.substr(separator + 1))
            place.group.push_back(c == '\\' ? '/' : c);
    }
    return place;
}

fs::path FileOf(const fs::path& folder, const KeyPlace& place)
{
    return folder / place.name / (place.name + ".ini");
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class IniKey : public SettingsKey {
public:
    IniKey(const fs::path& file, const std::string& group, bool writable)
        : settings_(QString::fromStdString(file.string()), QSettings::IniFormat), writable_(writable)
    {
        if (!group.empty())
            settings_.beginGroup(QString::fromStdString(group));
    }
    ~IniKey() override
    {
        if (writable_)
            settings_.sync();
    }

    std::optional<std::string> Read(std::string_view name) const override
    {
        const QVariant value = settings_.value(ToQString(name));
        if (!value.isValid())
            return std::nullopt;
        // An unquoted value with commas reads as a list; it was one text when it was typed.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", ")).toStdString();
        return value.toString().toStdString();
    }

    bool Writable() const override { return writable_; }
    // Whether the file can be written (or created).
    bool CanWrite() const { return settings_.isWritable(); }

    void Write(std::string_view name, std::string_view value) override
    {
        if (writable_)
            settings_.setValue(ToQString(name), ToQString(value));
    }

    void Remove(std::string_view name) override
    {
        if (writable_)
            settings_.remove(ToQString(name));
    }

    bool Store() override
    {
        if (!writable_)
            return false;
        settings_.sync();
        return settings_.status() == QSettings::NoError;
    }

private:
    mutable QSettings settings_;
    bool writable_;
};

}  // namespace

IniSettingsHive::IniSettingsHive()
{
    userFolder_ = GetUserConfigFolder();
    for (const std::string& folder : GetMachineConfigFolders())
        machineFolders_.emplace_back(folder);
}

IniSettingsHive::IniSettingsHive(fs::path userConfigFolder, std::vector<fs::path> machineConfigFolders)
    : userFolder_(std::move(userConfigFolder)), machineFolders_(std::move(machineConfigFolders))
{
}

fs::path IniSettingsHive::UserFileOf(std::string_view key) const
{
    const auto place = PlaceOfKey(key);
    if (!place || userFolder_.empty())
        return {};
    return FileOf(userFolder_, *place);
}

std::unique_ptr<SettingsKey> IniSettingsHive::Open(std::string_view key, bool machine, SettingsAccess access)
{
    const auto place = PlaceOfKey(key);
    if (!place)
        return nullptr;
    std::error_code error;
    if (machine) {
        if (access == SettingsAccess::ReadWrite)
            return nullptr;  // the machine's settings belong to the system's administrator
        for (const fs::path& folder : machineFolders_) {
            const fs::path file = FileOf(folder, *place);
            if (fs::is_regular_file(file, error))
                return std::make_unique<IniKey>(file, place->group, false);
        }
        return nullptr;
    }
    if (userFolder_.empty())
        return nullptr;
    const fs::path file = FileOf(userFolder_, *place);
    if (access == SettingsAccess::ReadWrite) {
        fs::create_directories(file.parent_path(), error);
        auto opened = std::make_unique<IniKey>(file, place->group, true);
        if (error || !opened->CanWrite())
            return nullptr;
        return opened;
    }
    if (!fs::is_regular_file(file, error))
        return nullptr;
    return std::make_unique<IniKey>(file, place->group, false);
}

}  // namespace orvane::atlas
