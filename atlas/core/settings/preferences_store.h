#pragma once

// TvkPreferences: the settings under one key of a settings hive (settings_hive.h) as typed
// values, window placements and numbered lists.
//
// Invariants:
// - Mode() is Closed, ReadWrite or ReadOnly; Open() leaves it ReadWrite when the key could be
//   opened (and created) for writing, else ReadOnly when it exists and can be read, else Closed.
// - Reading never fails: a missing value, a closed key or a stored text that does not read as
//   the asked type gives the caller's default.
// - A missing value read from a ReadWrite key is written back with the default, so that after a
//   first run the storage shows every setting; a value that is present but unreadable as the
//   asked type is left as it stands (it may be a user's typing error worth keeping).
// - Writes and deletes change nothing unless the key is ReadWrite.
//
// Stored forms: strings as they are, integers as decimal text of a 32-bit value, Booleans as
// "true" or "false" ("1" and "0" and any case read too; another integer reads as true). A window
// placement under the name N is N + "Left", "Top", "Width", "Height" (integers) and N + "Max"
// (Boolean); a list under the name N is N + "Count" and the items N + "1" .. N + count.
//
// The load/save helpers below (LoadForm .. SaveInteger) open the key themselves and close it
// before they return, whatever was open before.

#include "atlas/core/settings/form_placement.h"
#include "atlas/core/settings/settings_hive.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

enum class PreferencesMode : std::uint8_t {
    Closed = 0,
    ReadWrite = 1,
    ReadOnly = 2,
};

class TvkPreferences {
public:
    // On the given hive (shared), by default the program's; the key names no application until
    // SetKey (the INI files cannot open it).
    explicit TvkPreferences(std::shared_ptr<SettingsHive> hive = ProgramSettingsHive());
    virtual ~TvkPreferences();
    TvkPreferences(const TvkPreferences&) = delete;
    TvkPreferences& operator=(const TvkPreferences&) = delete;

    PreferencesMode Mode() const { return mode_; }
    const SettingsName& Key() const { return key_; }
    // Takes effect at the next Open.
    void SetKey(SettingsName key) { key_ = std::move(key); }

    // Closes an open key, then opens Key() of the user's (`machine` false) or the machine's
    // hive as the invariants say. True when the key is open (Mode() is not Closed).
    bool Open(bool machine = false);
    // Closes the key when open (stored values reach the storage); Mode() is Closed.
    void Close();
    // Stores what was written since the key was opened, now. False when the key is not open for
    // writing or the storage refused the values.
    bool Flush();
    // Where Key() of the user's settings is kept (a file's path), or empty when the hive does not say.
    std::string Location() const;

    std::string ReadString(std::string_view name, std::string_view defaultValue);
    bool ReadBool(std::string_view name, bool defaultValue);
    std::int32_t ReadInteger(std::string_view name, std::int32_t defaultValue);

    void WriteString(std::string_view name, std::string_view value);
    void WriteBool(std::string_view name, bool value);
    void WriteInteger(std::string_view name, std::int32_t value);
    void DeleteValue(std::string_view name);

    // The placement stored under `formName`, clamped onto `desktop` (ClampFormPlacement).
    // Missing values default to Left 50, Top 50, the given width and height (0 means the
    // screen's width - 100 and height - 150) and `defaultMaximized`. Nothing when the key cannot
    // be opened: the window then keeps the place it has.
    std::optional<FormPlacement> LoadForm(std::string_view formName, bool defaultMaximized, int defaultWidth,
                                          int defaultHeight, int screenWidth, int screenHeight,
                                          const ScreenRect& desktop, bool machine = false);
    void SaveForm(std::string_view formName, const FormPlacement& placement, bool machine = false);

    // Replaces `strings` by the list stored under `name` (empty when the key cannot be opened).
    void LoadStrings(std::string_view name, std::vector<std::string>& strings, bool machine = false);
    // Stores the list under `name`, removing the items an older, longer list left behind.
    void SaveStrings(std::string_view name, const std::vector<std::string>& strings, bool machine = false);

    // One value each; the loads give `defaultValue` when the key cannot be opened.
    std::string LoadString(std::string_view name, std::string_view defaultValue, bool machine = false);
    void SaveString(std::string_view name, std::string_view value, bool machine = false);
    std::int32_t LoadInteger(std::string_view name, std::int32_t defaultValue, bool machine = false);
    void SaveInteger(std::string_view name, std::int32_t value, bool machine = false);

private:
    std::optional<std::string> ReadText(std::string_view name);

    std::shared_ptr<SettingsHive> hive_;
    std::unique_ptr<SettingsKey> open_;
    PreferencesMode mode_ = PreferencesMode::Closed;
    SettingsName key_;
};

// The texts of stored numbers and Booleans, shared with anything that shows stored values.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text);
std::optional<bool> ParseStoredBool(std::string_view text);

}  // namespace orvane::atlas
