/*
 * Implements TvkPreferences on top of a SettingsHive. Open asks for the widest access the key
 * allows, keeps the SettingsKey in open_ and records in mode_ what that key permits. The Read
 * methods go through ReadText, parse stored text with ParseStoredInteger or ParseStoredBool, and
 * write a missing value back with its default. Write, DeleteValue and Flush act only in ReadWrite
 * mode. The Load and Save helpers wrap one Open and Close around a batch of values; window
 * placements and lists use several values whose names are the caller's name joined with a suffix.
 */
#include "atlas/core/settings/preferences_store.h"

#include <charconv>

namespace orvane::atlas {

namespace {

// Strips only spaces and tabs. A stored "42\n" keeps its newline and will not parse as a number.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, so "TRUE" and "True" both match "true". Texts of different
// lengths are unequal without comparing any characters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Builds value names such as "MainLeft" from "Main" and "Left", or "Files3" from "Files" and "3".
std::string Joined(std::string_view a, std::string_view b)
{
    std::string name(a);
    name.append(b);
    return name;
}

}  // namespace

// Examples: " +42\t" reads as 42 and "-7" as -7. "", "42x", "4 2" and anything outside the 32-bit
// range give nothing, because from_chars must succeed and consume every character.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text)
{
    text = TrimBlanks(text);
    // Only one '+' is removed, because from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Words are tried before numbers. "TRUE" gives true, "0" gives false, "7" gives true, and "yes" or
// "" give nothing.
std::optional<bool> ParseStoredBool(std::string_view text)
{
    const std::string_view word = TrimBlanks(text);
    if (EqualsIgnoringAsciiCase(word, "true"))
        return true;
    if (EqualsIgnoringAsciiCase(word, "false"))
        return false;
    if (const auto number = ParseStoredInteger(word))
        return *number != 0;
    return std::nullopt;
}

TvkPreferences::TvkPreferences(std::shared_ptr<SettingsHive> hive) : hive_(std::move(hive)) {}

TvkPreferences::~TvkPreferences()
{
    Close();
}

// Any earlier key is dropped first, so an object never holds two keys. Mode() stays Closed when
// there is no hive or neither access works.
bool TvkPreferences::Open(bool machine)
{
    Close();
    if (!hive_)
        return false;
    // A hive may hand back a key from a ReadWrite request that is still not writable. That key is
    // kept and treated as ReadOnly without a second Open. Only when no key came back is the key
    // tried again read-only, and that attempt never creates it.
    if ((open_ = hive_->Open(key_, machine, SettingsAccess::ReadWrite)) && open_->Writable())
        mode_ = PreferencesMode::ReadWrite;
    else if (open_ || (open_ = hive_->Open(key_, machine, SettingsAccess::ReadOnly)))
        mode_ = PreferencesMode::ReadOnly;
    return mode_ != PreferencesMode::Closed;
}

void TvkPreferences::Close()
{
    // Destroying the key is when, by the SettingsKey contract, its written values reach the
    // storage at the latest.
    open_.reset();
    mode_ = PreferencesMode::Closed;
}

std::optional<std::string> TvkPreferences::ReadText(std::string_view name)
{
    if (!open_)
        return std::nullopt;
    return open_->Read(name);
}

// A missing value is written back with its default, which happens only in ReadWrite mode. A closed
// key also gives the default, but writes nothing.
std::string TvkPreferences::ReadString(std::string_view name, std::string_view defaultValue)
{
    if (auto value = ReadText(name))
        return std::move(*value);
    WriteString(name, defaultValue);
    return std::string(defaultValue);
}

bool TvkPreferences::ReadBool(std::string_view name, bool defaultValue)
{
    const auto text = ReadText(name);
    if (!text) {
        WriteBool(name, defaultValue);
        return defaultValue;
    }
    // A value that is present but unreadable gives the default and is left unchanged in the
    // storage.
    return ParseStoredBool(*text).value_or(defaultValue);
}

std::int32_t TvkPreferences::ReadInteger(std::string_view name, std::int32_t defaultValue)
{
    const auto text = ReadText(name);
    if (!text) {
        WriteInteger(name, defaultValue);
        return defaultValue;
    }
    return ParseStoredInteger(*text).value_or(defaultValue);
}

void TvkPreferences::WriteString(std::string_view name, std::string_view value)
{
    if (mode_ == PreferencesMode::ReadWrite)
        open_->Write(name, value);
}

void TvkPreferences::WriteBool(std::string_view name, bool value)
{
    WriteString(name, value ? "true" : "false");
}

void TvkPreferences::WriteInteger(std::string_view name, std::int32_t value)
{
    WriteString(name, std::to_string(value));
}

bool TvkPreferences::Flush()
{
    // The mode test comes first, so open_ is only dereferenced when a ReadWrite key is held.
    return mode_ == PreferencesMode::ReadWrite && open_->Store();
}

std::string TvkPreferences::Location() const
{
    return hive_ ? hive_->Location(key_) : std::string();
}

void TvkPreferences::DeleteValue(std::string_view name)
{
    if (mode_ == PreferencesMode::ReadWrite)
        open_->Remove(name);
}

std::optional<FormPlacement> TvkPreferences::LoadForm(std::string_view formName, bool defaultMaximized,
                                                      int defaultWidth, int defaultHeight, int screenWidth,
                                                      int screenHeight, const ScreenRect& desktop, bool machine)
{
    if (!Open(machine))
        return std::nullopt;
    // With a screen of 1920 by 1080 and zero sizes, a first run gets a width of 1820 and a height
    // of 930.
    if (defaultWidth == 0)
        defaultWidth = screenWidth - 100;
    if (defaultHeight == 0)
        defaultHeight = screenHeight - 150;
    FormPlacement placement;
    placement.Left = ReadInteger(Joined(formName, "Left"), 50);
    placement.Top = ReadInteger(Joined(formName, "Top"), 50);
    placement.Width = ReadInteger(Joined(formName, "Width"), defaultWidth);
    placement.Height = ReadInteger(Joined(formName, "Height"), defaultHeight);
    placement.Maximized = ReadBool(Joined(formName, "Max"), defaultMaximized);
    Close();
    // Values that were read, including ones a user edited by hand, are brought onto the desktop by
    // ClampFormPlacement before the window uses them.
    return ClampFormPlacement(placement, desktop);
}

void TvkPreferences::SaveForm(std::string_view formName, const FormPlacement& placement, bool machine)
{
    // The result of Open is ignored. On a key that is read-only or closed, every write below does
    // nothing.
    Open(machine);
    WriteInteger(Joined(formName, "Left"), placement.Left);
    WriteInteger(Joined(formName, "Top"), placement.Top);
    WriteInteger(Joined(formName, "Width"), placement.Width);
    WriteInteger(Joined(formName, "Height"), placement.Height);
    WriteBool(Joined(formName, "Max"), placement.Maximized);
    Close();
}

void TvkPreferences::LoadStrings(std::string_view name, std::vector<std::string>& strings, bool machine)
{
    strings.clear();
    Open(machine);
    // Reading the count writes 0 back when it is missing. A key that cannot be opened gives 0, so
    // the list stays empty.
    const std::int32_t count = ReadInteger(Joined(name, "Count"), 0);
    for (std::int32_t i = 1; i <= count; ++i) {
        // A count far beyond the items really stored must not make millions of empty ones.
        auto item = ReadText(Joined(name, std::to_string(i)));
        if (!item)
            break;
        strings.push_back(std::move(*item));
    }
    Close();
}

void TvkPreferences::SaveStrings(std::string_view name, const std::vector<std::string>& strings, bool machine)
{
    Open(machine);
    // Example: a stored list of 5 and a new list of 3. Items 4 and 5 are read and removed, then
    // Count becomes 3 and items 1 to 3 are written.
    const std::int32_t old = ReadInteger(Joined(name, "Count"), 0);
    const auto count = static_cast<std::int32_t>(strings.size());
    for (std::int32_t i = count + 1; i <= old; ++i) {
        const std::string item = Joined(name, std::to_string(i));
        if (!ReadText(item))
            break;  // the items of a list end at the first one missing
        DeleteValue(item);
    }
    WriteInteger(Joined(name, "Count"), count);
    for (std::int32_t i = 0; i < count; ++i)
        WriteString(Joined(name, std::to_string(i + 1)), strings[static_cast<std::size_t>(i)]);
    Close();
}

std::string TvkPreferences::LoadString(std::string_view name, std::string_view defaultValue, bool machine)
{
    // When the key opens read-only, the default is returned but cannot be written back.
    if (!Open(machine))
        return std::string(defaultValue);
    std::string value = ReadString(name, defaultValue);
    Close();
    return value;
}

void TvkPreferences::SaveString(std::string_view name, std::string_view value, bool machine)
{
    Open(machine);
    WriteString(name, value);
    Close();
}

std::int32_t TvkPreferences::LoadInteger(std::string_view name, std::int32_t defaultValue, bool machine)
{
    if (!Open(machine))
        return defaultValue;
    const std::int32_t value = ReadInteger(name, defaultValue);
    Close();
    return value;
}

void TvkPreferences::SaveInteger(std::string_view name, std::int32_t value, bool machine)
{
    Open(machine);
    WriteInteger(name, value);
    Close();
}

}  // namespace orvane::atlas
