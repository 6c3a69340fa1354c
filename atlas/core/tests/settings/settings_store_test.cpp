/*
 * Runs the shared settings-store contract against the in-memory hive. It adds checks of a store on
 * a hive that cannot be read, and of how saved window placements are clamped onto a desktop.
 * MemoryHiveUnderTest adapts MemorySettingsHive to the contract's HiveUnderTest. The instantiation
 * hands the contract a factory that builds a fresh adapter for each test.
 */
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/tests/settings_store_contract.h"

namespace orvane::atlas {
namespace {


class MemoryHiveUnderTest : public settings_tests::HiveUnderTest {
public:
    // Makes the machine's key read-only, as HiveUnderTest requires; the user's key stays writable.
    MemoryHiveUnderTest() { hive_->SetWritable(true, false); }
    std::shared_ptr<SettingsHive> Hive() override { return hive_; }
    void Preset(const SettingsName& key, const std::string& name, const std::string& value, bool machine) override
    {
        hive_->SetValue(key, name, value, machine);
    }
    std::map<std::string, std::string> Stored(const SettingsName& key, bool machine) override
    {
        const auto values = hive_->ValuesOf(key, machine);
        // Converts the hive's values into the std::map that the contract compares against.
        return {values.begin(), values.end()};
    }

private:
    std::shared_ptr<MemorySettingsHive> hive_ = std::make_shared<MemorySettingsHive>();
};

}  // namespace

namespace settings_tests {
// The name generator makes each test name end in the hive's name, "Memory".
INSTANTIATE_TEST_SUITE_P(Memory, SettingsStoreContract,
                         ::testing::Values(HiveKind{"Memory", [] { return std::make_unique<MemoryHiveUnderTest>(); }}),
                         [](const auto& info) { return info.param.name; });
}  // namespace settings_tests

namespace {

TEST(SettingsStore, UnreadableHiveLeavesEveryKeyClosed)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    hive->SetValue(SettingsName{"X", {}}, "A", "1");
    // With the user's key unreadable, Open fails, reads give their defaults and SaveStrings stores
    // nothing. Readability is restored only for the count, which still shows the single value
    // preset above.
    hive->SetReadable(false, false);
    TvkPreferences store(hive);
    store.SetKey(SettingsName{"X", {}});
    EXPECT_FALSE(store.Open());
    EXPECT_EQ(store.ReadInteger("A", 3), 3);
    store.SaveStrings("L", {"a"});
    hive->SetReadable(false, true);
    EXPECT_EQ(hive->ValuesOf(SettingsName{"X", {}}).size(), 1u);

    // Not writable but readable: open read-only, nothing written back.
    hive->SetWritable(false, false);
    // A readable but unwritable key still opens, but only read-only.
    EXPECT_TRUE(store.Open());
    EXPECT_EQ(store.Mode(), PreferencesMode::ReadOnly);
    EXPECT_EQ(store.ReadInteger("B", 3), 3);
    store.Close();
    // Closing a read-only session stores nothing, so the default read for "B" never reaches the
    // hive.
    EXPECT_EQ(hive->ValuesOf(SettingsName{"X", {}}).size(), 1u);
}

TEST(FormPlacement, ClampsOntoTheDesktop)
{
    struct Case {
        FormPlacement stored;
        ScreenRect desktop;
        FormPlacement expected;
    };
    const ScreenRect hd{0, 0, 1920, 1080};
    // With a 1920-pixel-wide desktop, left 5000 or 1871 moves to 1120 = 1920 − 800, while 1870
    // stays. Top 1081 moves to 480 = 1080 − 600, but 1080 stays. Negative positions move to 0. On
    // a desktop starting at −1920, −1500 stays and −2500 moves to −1920.
    const Case cases[] = {
        {{5000, 10, 800, 600, false}, hd, {1120, 10, 800, 600, false}},
        {{1871, 10, 800, 600, false}, hd, {1120, 10, 800, 600, false}},  // more than 50 short of the edge
        {{1870, 10, 800, 600, false}, hd, {1870, 10, 800, 600, false}},  // exactly 50: stays
        {{-300, -20, 800, 600, true}, hd, {0, 0, 800, 600, true}},
        {{10, 1081, 800, 600, false}, hd, {10, 480, 800, 600, false}},
        {{10, 1080, 800, 600, false}, hd, {10, 1080, 800, 600, false}},
        // A second screen left of the primary one.
        {{-1500, 100, 800, 600, false}, {-1920, 0, 3840, 1080}, {-1500, 100, 800, 600, false}},
        {{-2500, 100, 800, 600, false}, {-1920, 0, 3840, 1080}, {-1920, 100, 800, 600, false}},
    };
    for (const auto& c : cases) {
        const FormPlacement clamped = ClampFormPlacement(c.stored, c.desktop);
        EXPECT_EQ(clamped, c.expected) << c.stored.Left << "," << c.stored.Top << " -> " << clamped.Left << ","
                                       << clamped.Top;
    }
}

}  // namespace
}  // namespace orvane::atlas
