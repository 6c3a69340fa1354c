#pragma once

// Where settings are kept: a hive of keys, each key a set of named text values. The preferences
// store (preferences_store.h) reads and writes through this interface; atlas/qt's IniSettingsHive
// keeps them in INI files where Linux keeps configuration, MemorySettingsHive keeps them in
// memory for tests and tools.
//
// A key is named by the application whose settings it holds and a group of them (SettingsName);
// each hive maps that name onto its own storage. There are two hives of keys: the user's and the
// machine's (shared by all users).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::atlas {

// The name of a key: the application ("Orvane") and a group of its settings, "" for its top
// level, "A/B" for group B within group A.
struct SettingsName {
    std::string Application;
    std::string Group;

    friend bool operator==(const SettingsName&, const SettingsName&) = default;
    friend bool operator<(const SettingsName& a, const SettingsName& b)
    {
        return a.Application != b.Application ? a.Application < b.Application : a.Group < b.Group;
    }
};

// One open key. Values are texts; the store turns numbers and Booleans into texts and back.
class SettingsKey {
public:
    virtual ~SettingsKey() = default;

    // The value, or nothing when the key has no value of that name.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;

    // Whether Write and Remove change anything.
    virtual bool Writable() const = 0;

    // Sets or removes one value. On a key that is not writable they do nothing. Values reach the
    // storage at the latest when the key is destroyed; a failure to store them is not reported
    // (settings are a convenience and never worth stopping the program for).
    virtual void Write(std::string_view name, std::string_view value) = 0;
    virtual void Remove(std::string_view name) = 0;

    // Stores what Write and Remove changed now, for callers that must know it arrived (the
    // program's options). False when it could not be stored; a key that is not writable stores
    // nothing and answers false.
    virtual bool Store() { return Writable(); }
};

enum class SettingsAccess : unsigned char {
    ReadWrite,  // created when missing
    ReadOnly,   // never created
};

class SettingsHive {
public:
    virtual ~SettingsHive() = default;

    // Opens `key` of the user's settings (`machine` false) or of the machine's. ReadWrite opens
    // the key for writing and creates it when missing; ReadOnly opens an existing key without
    // creating it. Gives nothing when the key cannot be opened that way (the storage cannot be
    // written, the key does not exist, or the hive does not know the key's name). The caller owns
    // the key; the hive must outlive it.
    virtual std::unique_ptr<SettingsKey> Open(const SettingsName& key, bool machine, SettingsAccess access) = 0;

    // Where the user's `key` is kept, as a person would look for it (a file's path); empty when
    // the hive has no such place.
    virtual std::string Location(const SettingsName& /*key*/) const { return {}; }
};

// The hive the program keeps its settings in. Until start-up installs the real one (atlas/qt's
// IniSettingsHive), this is a MemorySettingsHive, so nothing outlives the process.
std::shared_ptr<SettingsHive> ProgramSettingsHive();

// Makes `hive` the program's hive and gives back the one it replaces; a null hive puts a fresh
// in-memory hive in its place. Objects that already hold the old hive keep using it.
std::shared_ptr<SettingsHive> InstallProgramSettingsHive(std::shared_ptr<SettingsHive> hive);

}  // namespace orvane::atlas
