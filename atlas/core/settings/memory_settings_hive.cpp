/*
 * Keeps two in-memory hives, user and machine, each a map from key name to a map of values, and
 * hands out keys that read and write through to those maps under the owner's single mutex. Open
 * decides whether a key is handed out and whether it may write; the test helpers read and fill the
 * maps directly.
 */
#include "atlas/core/settings/memory_settings_hive.h"

namespace orvane::atlas {

class MemorySettingsHive::Key : public SettingsKey {
public:
    // Holds a reference to its hive, which must outlive the key; whether it may write is fixed
    // when it is opened, so a later SetWritable does not change it.
    Key(MemorySettingsHive& owner, SettingsName key, bool machine, bool writable)
        : owner_(owner), key_(std::move(key)), machine_(machine), writable_(writable)
    {
    }

    std::optional<std::string> Read(std::string_view name) const override
    {
        const std::lock_guard lock(owner_.mutex_);
        const auto& keys = owner_.HiveOf(machine_).keys;
        const auto key = keys.find(key_);
        if (key == keys.end())
            return std::nullopt;
        // The transparent comparator lets a string_view be looked up without building a string.
        const auto found = key->second.find(name);
        if (found == key->second.end())
            return std::nullopt;
        return found->second;
    }

    bool Writable() const override { return writable_; }

    void Write(std::string_view name, std::string_view value) override
    {
        // Writes and removals on a read-only key are dropped without any report.
        if (!writable_)
            return;
        const std::lock_guard lock(owner_.mutex_);
        owner_.HiveOf(machine_).keys[key_].insert_or_assign(std::string(name), std::string(value));
    }

    void Remove(std::string_view name) override
    {
        if (!writable_)
            return;
        const std::lock_guard lock(owner_.mutex_);
        Values& values = owner_.HiveOf(machine_).keys[key_];
        if (const auto found = values.find(name); found != values.end())
            values.erase(found);
    }

private:
    MemorySettingsHive& owner_;
    SettingsName key_;
    bool machine_;
    bool writable_;
};

std::unique_ptr<SettingsKey> MemorySettingsHive::Open(const SettingsName& key, bool machine, SettingsAccess access)
{
    const std::lock_guard lock(mutex_);
    Hive& hive = HiveOf(machine);
    // A hive that is not readable refuses even write access.
    if (!hive.readable)
        return nullptr;
    const bool exists = hive.keys.find(key) != hive.keys.end();
    if (access == SettingsAccess::ReadWrite) {
        if (!hive.writable)
            return nullptr;
        // Opening for writing creates the key at once, so HasKey is true even if nothing is
        // written; a read-only open of a missing key gives null.
        hive.keys.try_emplace(key);
        return std::make_unique<Key>(*this, key, machine, true);
    }
    if (!exists)
        return nullptr;
    return std::make_unique<Key>(*this, key, machine, false);
}

void MemorySettingsHive::SetWritable(bool machine, bool writable)
{
    const std::lock_guard lock(mutex_);
    HiveOf(machine).writable = writable;
}

void MemorySettingsHive::SetReadable(bool machine, bool readable)
{
    const std::lock_guard lock(mutex_);
    HiveOf(machine).readable = readable;
}

MemorySettingsHive::Values MemorySettingsHive::ValuesOf(const SettingsName& key, bool machine) const
{
    const std::lock_guard lock(mutex_);
    const Hive& hive = HiveOf(machine);
    const auto found = hive.keys.find(key);
    return found != hive.keys.end() ? found->second : Values{};
}

bool MemorySettingsHive::HasKey(const SettingsName& key, bool machine) const
{
    const std::lock_guard lock(mutex_);
    const Hive& hive = HiveOf(machine);
    return hive.keys.find(key) != hive.keys.end();
}

void MemorySettingsHive::SetValue(const SettingsName& key, std::string_view name, std::string_view value, bool machine)
{
    const std::lock_guard lock(mutex_);
    HiveOf(machine).keys[key].insert_or_assign(std::string(name), std::string(value));
}

}  // namespace orvane::atlas
