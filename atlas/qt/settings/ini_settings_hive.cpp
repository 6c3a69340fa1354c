/*
 * Opens settings keys as INI files in a per-application folder. Open first checks that the
 * application name can be a folder name. For machine keys it reads the first machine folder that
 * has the file; for user keys it uses the user folder and creates its directories when the key is
 * opened for writing. Each opened key is an IniKey: a QSettings on that file, entered into the
 * key's group once. Only a writable IniKey changes values, and it syncs in Store and again when it
 * is destroyed. UserFileOf and Open build the same path through FileOf.
 */
#include "atlas/qt/settings/ini_settings_hive.h"

#include "atlas/core/util/user_folders.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <system_error>

namespace orvane::atlas {

namespace fs = std::filesystem;

namespace {

// The application's name becomes a folder and a file name: nothing that could leave the folder.
bool CanBeFileName(std::string_view application)
{
    // "", "." and ".." are path components of their own, and a slash or backslash would split the
    // name, so any of these would make FileOf point outside the one folder. For example "Atlas"
    // passes and "../x" fails at find_first_of.
    return !application.empty() && application != "." && application != ".."
           && application.find_first_of("/\\") == std::string_view::npos;
}

fs::path FileOf(const fs::path& folder, const SettingsName& key)
{
    // Folder "/home/u/.config" and Application "Atlas" give "/home/u/.config/Atlas/Atlas.ini"; the
    // group never becomes part of the path.
    return folder / key.Application / (key.Application + ".ini");
}

QString ToQString(std::string_view text)
{
    // Passing the data pointer and the size means a string_view that is not null-terminated, or
    // one holding zeros, converts exactly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class IniKey : public SettingsKey {
public:
    // The group is entered once here, so every later name is relative to it; an empty group leaves
    // names at the file's top level.
    IniKey(const fs::path& file, const std::string& group, bool writable)
        : settings_(QString::fromStdString(file.string()), QSettings::IniFormat), writable_(writable)
    {
        if (!group.empty())
            settings_.beginGroup(QString::fromStdString(group));
    }
    ~IniKey() override
    {
        // Values written without a Store still reach the file when the key closes; read-only keys
        // never sync.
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
        // On a read-only key a write is dropped without a report, and so is a removal.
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
        // A read-only key reports failure without touching the file.
        if (!writable_)
            return false;
        settings_.sync();
        // Success is decided by the status after the sync, so an access or format error on writing
        // gives false.
        return settings_.status() == QSettings::NoError;
    }

private:
    mutable QSettings settings_;
    // Set by Open from the access it was asked for, not from the file's permissions; CanWrite is
    // what checks the file.
    bool writable_;
};

}  // namespace

IniSettingsHive::IniSettingsHive()
{
    // The folders are read once here, so a later change to the environment does not move this
    // hive.
    userFolder_ = GetUserConfigFolder();
    for (const std::string& folder : GetMachineConfigFolders())
        machineFolders_.emplace_back(folder);
}

IniSettingsHive::IniSettingsHive(fs::path userConfigFolder, std::vector<fs::path> machineConfigFolders)
    : userFolder_(std::move(userConfigFolder)), machineFolders_(std::move(machineConfigFolders))
{
}

fs::path IniSettingsHive::UserFileOf(const SettingsName& key) const
{
    // An empty path also makes Location return an empty string.
    if (!CanBeFileName(key.Application) || userFolder_.empty())
        return {};
    return FileOf(userFolder_, key);
}

std::unique_ptr<SettingsKey> IniSettingsHive::Open(const SettingsName& key, bool machine, SettingsAccess access)
{
    if (!CanBeFileName(key.Application))
        return nullptr;
    std::error_code error;
    if (machine) {
        // A machine key is never opened for writing.
        if (access == SettingsAccess::ReadWrite)
            return nullptr;  // the machine's settings belong to the system's administrator
        // Folders are tried in order and the first one holding a regular file wins. The error code
        // is ignored, so a folder that cannot be checked counts as having no file.
        for (const fs::path& folder : machineFolders_) {
            const fs::path file = FileOf(folder, key);
            if (fs::is_regular_file(file, error))
                return std::make_unique<IniKey>(file, key.Group, false);
        }
        return nullptr;
    }
    if (userFolder_.empty())
        return nullptr;
    const fs::path file = FileOf(userFolder_, key);
    if (access == SettingsAccess::ReadWrite) {
        // Creates <folder>/<Application> so that QSettings can create the file there; this
        // overload of create_directories reports through `error` instead of throwing.
        fs::create_directories(file.parent_path(), error);
        auto opened = std::make_unique<IniKey>(file, key.Group, true);
        // The key is refused if the folder could not be made or the file cannot be written.
        if (error || !opened->CanWrite())
            return nullptr;
        return opened;
    }
    // A read-only user key needs an existing file; a missing one gives nullptr, not an empty key.
    if (!fs::is_regular_file(file, error))
        return nullptr;
    return std::make_unique<IniKey>(file, key.Group, false);
}

}  // namespace orvane::atlas
