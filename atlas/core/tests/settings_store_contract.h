/*
 * Builds a parameterized gtest suite around TvkPreferences. For each test, SetUp makes a fresh
 * HiveUnderTest from the parameter's factory, and NewStore wraps that hive in a new store already
 * set to kContractKey. Tests drive the store through Open, reads, writes and Close. They then
 * inspect or seed the storage directly through Stored and Preset. Several tests call SaveStrings,
 * LoadStrings, LoadForm or SaveString without Open and still find values stored or loaded, while
 * Mode stays Closed afterwards.
 */
#pragma once

// What the preferences store does on any settings hive. Each test program instantiates this
// suite with its hives (the in-memory one here, the INI files in atlas/qt/tests), so both
// backends are held to the same behaviour.

#include "atlas/core/settings/preferences_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace orvane::atlas::settings_tests {

// One hive to test, with ways to look behind the store's back. The user's key can be written;
// the machine's key is read-only and, until Preset with machine true, does not exist.
class HiveUnderTest {
public:
    virtual ~HiveUnderTest() = default;
    virtual std::shared_ptr<SettingsHive> Hive() = 0;
    // Stores a value as another program would, creating the key.
    virtual void Preset(const SettingsName& key, const std::string& name, const std::string& value, bool machine) = 0;
    // The values of a key as they stand in the storage.
    virtual std::map<std::string, std::string> Stored(const SettingsName& key, bool machine) = 0;
};

// name labels the instantiation and appears in the test names. make runs once per test in SetUp,
// so no hive state carries over between tests.
struct HiveKind {
    std::string name;
    std::function<std::unique_ptr<HiveUnderTest>()> make;
};

// Lets gtest print the parameter by its name in failure messages instead of as raw bytes.
inline void PrintTo(const HiveKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// A key separate from the program's own settings key, which the store is pointed at by NewStore.
inline const SettingsName kContractKey{"OrvaneTest", {}};

class SettingsStoreContract : public ::testing::TestWithParam<HiveKind> {
protected:
    void SetUp() override { hive_ = GetParam().make(); }

    // Each call builds an independent store on the hive, so a test can use a second store after a
    // first one has closed.
    std::unique_ptr<TvkPreferences> NewStore()
    {
        auto store = std::make_unique<TvkPreferences>(hive_->Hive());
        store->SetKey(kContractKey);
        return store;
    }
    // The user's key as it stands in the storage, read without going through the store.
    std::map<std::string, std::string> UserValues() { return hive_->Stored(kContractKey, false); }

    std::unique_ptr<HiveUnderTest> hive_;
};

TEST_P(SettingsStoreContract, MissingValuesAreWrittenBackOnlyWhenWritable)
{
    auto store = NewStore();
    // Open(false) opens the user's key read-write. Each read of a missing name returns its default
    // and, because the key is writable, that default is stored.
    ASSERT_TRUE(store->Open(false));
    EXPECT_EQ(store->Mode(), PreferencesMode::ReadWrite);
    EXPECT_EQ(store->ReadString("Word", "default"), "default");
    EXPECT_EQ(store->ReadInteger("Number", -12), -12);
    EXPECT_TRUE(store->ReadBool("Flag", true));
    store->Close();
    // Integers are written back in decimal with their sign, and booleans as "true".
    EXPECT_EQ(UserValues(), (std::map<std::string, std::string>{{"Flag", "true"}, {"Number", "-12"}, {"Word", "default"}}));

    hive_->Preset(kContractKey, "Shared", "from the machine", true);
    // Open(true) opens the machine's key, which is read-only. The write, the new integer and the
    // delete below are all dropped, and the default for "Missing" is not stored.
    ASSERT_TRUE(store->Open(true));
    EXPECT_EQ(store->Mode(), PreferencesMode::ReadOnly);
    EXPECT_EQ(store->ReadString("Shared", "x"), "from the machine");
    EXPECT_EQ(store->ReadString("Missing", "x"), "x");
    store->WriteString("Shared", "changed");
    store->WriteInteger("New", 1);
    store->DeleteValue("Shared");
    store->Close();
    EXPECT_EQ(hive_->Stored(kContractKey, true), (std::map<std::string, std::string>{{"Shared", "from the machine"}}));
}

TEST_P(SettingsStoreContract, ClosedKeyReadsDefaultsAndWritesNothing)
{
    auto store = NewStore();
    EXPECT_EQ(store->Mode(), PreferencesMode::Closed);
    EXPECT_EQ(store->ReadString("Word", "d"), "d");
    // The machine's key was never preset, so it cannot be opened, and a failed Open leaves the
    // mode Closed.
    EXPECT_FALSE(store->Open(true)) << "the machine's key does not exist and cannot be created";
    EXPECT_EQ(store->Mode(), PreferencesMode::Closed);
    EXPECT_EQ(store->ReadInteger("Number", 5), 5);
    store->WriteString("Word", "x");
    // Passing true as the last argument also targets the missing machine's key. The load gives its
    // default and the save stores nothing.
    EXPECT_EQ(store->LoadInteger("Number", 9, true), 9);
    store->SaveString("Word", "x", true);
    EXPECT_TRUE(hive_->Stored(kContractKey, true).empty());
}

TEST_P(SettingsStoreContract, StoredTextsThatAreNoNumbersGiveDefaultsAndStay)
{
    struct Case {
        const char* stored;
        std::int32_t integer;  // what ReadInteger(…, 7) gives
        bool flag;             // what ReadBool(…, true) gives
    };
    // Integers accept a sign and surrounding spaces, but not trailing text, a decimal point or
    // anything past 2147483647; those give the default 7. Among these texts only "false" and "0"
    // read as false. Every text the store cannot parse keeps the default true and stays stored
    // unchanged.
    const Case cases[] = {
        {"42", 42, true},     {" -3 ", -3, true},        {"+8", 8, true},  {"0", 0, false},
        {"false", 7, false},  {"TRUE", 7, true},         {"abc", 7, true}, {"", 7, true},
        {"12x", 7, true},     {"2147483648", 7, true},   {"1.5", 7, true},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same name before a new store opens, so each read sees only that
        // case's text.
        hive_->Preset(kContractKey, "Value", c.stored, false);
        auto store = NewStore();
        ASSERT_TRUE(store->Open(false));
        EXPECT_EQ(store->ReadInteger("Value", 7), c.integer) << c.stored;
        EXPECT_EQ(store->ReadBool("Value", true), c.flag) << c.stored;
        store->Close();
        EXPECT_EQ(UserValues()["Value"], c.stored) << "an unreadable value is kept as typed";
    }
}

TEST_P(SettingsStoreContract, ShorterListLeavesOnlyItsOwnItems)
{
    auto store = NewStore();
    // A list is stored as one value per item, named by the list name plus a 1-based index, plus
    // the list name followed by "Count". The shorter second save removes MRU3 to MRU5 left by the
    // first.
    store->SaveStrings("MRU", {"a", "b", "c", "d", "e"});
    store->SaveStrings("MRU", {"first", "second"});
    EXPECT_EQ(UserValues(), (std::map<std::string, std::string>{{"MRU1", "first"}, {"MRU2", "second"}, {"MRUCount", "2"}}));
    EXPECT_EQ(store->Mode(), PreferencesMode::Closed);

    // loaded starts with a stale item to show that LoadStrings replaces the vector's contents
    // rather than appending to them.
    std::vector<std::string> loaded{"stale"};
    store->LoadStrings("MRU", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second"}));

    // A count beyond the items stored gives the items there are.
    hive_->Preset(kContractKey, "MRUCount", "2000000000", false);
    // The count of 2000000000 is limited by the two items actually present.
    store->LoadStrings("MRU", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second"}));
    // Saving an empty list leaves only the count, stored as "0".
    store->SaveStrings("MRU", {});
    EXPECT_EQ(UserValues(), (std::map<std::string, std::string>{{"MRUCount", "0"}}));
}

TEST_P(SettingsStoreContract, FormPlacementComesBackOnTheDesktop)
{
    auto store = NewStore();
    const ScreenRect desktop{0, 0, 1920, 1080};
    // Nothing stored: the defaults, which are written back.
    auto placement = store->LoadForm("frmTest", true, 0, 0, 1920, 1080, desktop);
    ASSERT_TRUE(placement.has_value());
    // The defaults 0, 0, 1920 × 1080 come back as 50, 50, 1820, 930. Here 1820 = 1920 − 2 × 50 and
    // 930 = 1080 − 150.
    EXPECT_EQ(*placement, (FormPlacement{50, 50, 1820, 930, true}));
    EXPECT_EQ(UserValues()["frmTestWidth"], "1820");
    EXPECT_EQ(UserValues()["frmTestMax"], "true");

    store->SaveForm("frmTest", {5000, 300, 800, 600, false});
    placement = store->LoadForm("frmTest", true, 0, 0, 1920, 1080, desktop);
    ASSERT_TRUE(placement.has_value());
    // Left 5000 with width 800 is clamped to 1120 = 1920 − 800, the same result ClampFormPlacement
    // gives.
    EXPECT_EQ(*placement, (FormPlacement{1120, 300, 800, 600, false})) << "the right edge on the desktop's right edge";
    EXPECT_EQ(store->Mode(), PreferencesMode::Closed);

    // The final true aims at the machine's key, which does not exist, so no placement is returned.
    EXPECT_FALSE(store->LoadForm("frmTest", false, 10, 10, 1920, 1080, desktop, true).has_value())
        << "a key that cannot be opened leaves the window where it is";
}

TEST_P(SettingsStoreContract, TextsComeBackAsStored)
{
    // Texts that resemble INI syntax (separators, comment marks, a group header, quotes,
    // backslashes, percent signs, the "@Variant(" prefix that Qt's QSettings treats specially),
    // plus surrounding spaces, escaped bytes and the empty string, must all come back unchanged.
    const std::string texts[] = {
        "",      " leading and trailing ", "a, b, c", "x=y", "#not a comment", ";not either",
        "[not a group]", "C:\\Users\\ann\\Documents", "\"quoted\"", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
        "@Variant(nothing)", "100%",
    };
    auto store = NewStore();
    int index = 0;
    // Each text gets its own numbered name, and all of them are saved before any is loaded.
    for (const std::string& text : texts)
        store->SaveString("Text" + std::to_string(index++), text);
    index = 0;
    for (const std::string& text : texts)
        EXPECT_EQ(store->LoadString("Text" + std::to_string(index++), "default"), text);
}

}  // namespace orvane::atlas::settings_tests
