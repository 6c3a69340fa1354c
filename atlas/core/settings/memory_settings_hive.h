#pragma once

// Settings kept in memory: for tests, which also use it to play a user's settings that cannot
// be written (read-only) or cannot even be read.

#include "atlas/core/settings/settings_hive.h"

#include <map>
#include <mutex>

namespace orvane::atlas {

class MemorySettingsHive : public SettingsHive {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    std::unique_ptr<SettingsKey> Open(const SettingsName& key, bool machine, SettingsAccess access) override;

    // How a hive may be used; both true at first. A hive that is not writable still opens its
    // existing keys read-only; one that is not readable opens nothing.
    void SetWritable(bool machine, bool writable);
    void SetReadable(bool machine, bool readable);

    // The values of a key as they stand (empty when the key does not exist), and whether it does.
    Values ValuesOf(const SettingsName& key, bool machine = false) const;
    bool HasKey(const SettingsName& key, bool machine = false) const;
    // Puts values in place as if another program had stored them, creating the key.
    void SetValue(const SettingsName& key, std::string_view name, std::string_view value, bool machine = false);

private:
    class Key;
    struct Hive {
        std::map<SettingsName, Values> keys;
        bool writable = true;
        bool readable = true;
    };
    Hive& HiveOf(bool machine) { return machine ? machine_ : user_; }
    const Hive& HiveOf(bool machine) const { return machine ? machine_ : user_; }

    // Keys write through to the maps; the lock lets several keys be open at once.
    mutable std::mutex mutex_;
    Hive user_;
    Hive machine_;
};

}  // namespace orvane::atlas
