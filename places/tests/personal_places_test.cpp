#include <gtest/gtest.h>

#include <clocale>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "places/personal_places.h"
#include "testing/coordinate_pairs.h"

namespace orvane::places {
namespace {

namespace fs = std::filesystem;

class PersonalPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("orvane-personal-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "PersonalPlaces.xml"; }

    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

    std::string read() const
    {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
};

TEST_F(PersonalPlaces, AddsLooksUpSavesAndReloads)
{
    {
        TPersonalPlaceList list;
        list.LoadFromFile(file());  // missing: an empty dictionary
        EXPECT_EQ(list.Count(), 0u);
        list.Add("Springfield, Illinois", "Springfield, Sangamon County, Illinois", 39.80172, -89.64371);
        list.Add("Łódź", "Łódź, Poland", 51.50735094, 19.46667);
        list.Add("Aachen", "Aachen, Germany", 50.77, 6.08);
        list.Add("Springfield, Illinois", "Springfield, IL", 39.8, -89.6);  // replaces
        EXPECT_EQ(list.Count(), 3u);
        EXPECT_EQ(list.Items(0).SearchText, "Aachen");
        EXPECT_TRUE(list.Modified());
        list.Save();
        EXPECT_FALSE(list.Modified());
    }
    TPersonalPlaceList list;
    list.LoadFromFile(file());
    ASSERT_EQ(list.Count(), 3u);
    const TPersonalPlace* springfield = list.Lookup("Springfield, Illinois");
    ASSERT_NE(springfield, nullptr);
    EXPECT_EQ(springfield->MatchText, "Springfield, IL");
    EXPECT_DOUBLE_EQ(springfield->GetLongitude(), -89.6);
    const TPersonalPlace* lodz = list.Lookup("Łódź");
    ASSERT_NE(lodz, nullptr);
    EXPECT_EQ(lodz->Latitude, 515073509);  // seven decimals kept
    for (const char* miss : {"springfield, illinois", "Springfield,  Illinois", "Springfield, Illinois "})
        EXPECT_EQ(list.Lookup(miss), nullptr) << miss;
    EXPECT_FALSE(list.Modified());
}

TEST_F(PersonalPlaces, ReadsChildrenInAnyOrderAndSkipsStrangers)
{
    write("<?xml version=\"1.0\"?>\n<places>\n"
          "<place><match>Paris, France</match><other>x</other><search>Paris</search>"
          "<latitude>48,8534</latitude><longitude>2.3488</longitude></place>\n"
          "<note/>\n"
          "<place><search>Paris</search><match>Paris, Texas</match><latitude>33.66</latitude></place>\n"
          "<place><search>Nowhere</search><latitude>abc</latitude><longitude>1e999</longitude></place>\n"
          "</places>\n");
    TPersonalPlaceList list;
    list.LoadFromFile(file());
    ASSERT_EQ(list.Count(), 2u);
    const TPersonalPlace* paris = list.Lookup("Paris");
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->MatchText, "Paris, Texas");  // the later entry wins
    EXPECT_DOUBLE_EQ(paris->GetLatitude(), 33.66);
    EXPECT_EQ(paris->Longitude, 0);
    const TPersonalPlace* nowhere = list.Lookup("Nowhere");
    ASSERT_NE(nowhere, nullptr);
    EXPECT_EQ(nowhere->Latitude, 0);
    EXPECT_EQ(nowhere->Longitude, 0);
    EXPECT_FALSE(list.Modified());
}

// A place keeps a position only when both its coordinates are read: one that cannot be (no
// number, not finite, beyond the globe, empty, trailing text) leaves the place without one however
// good the other is, and one warning counts such coordinates. A missing coordinate is 0, a place.
TEST_F(PersonalPlaces, APlaceWithACoordinateThatCannotBeReadHasNoPositionAndIsWarnedOf)
{
    using namespace coordinate_pairs;
    std::vector<TPairCase> pairs = DamagedPairs();
    const std::size_t damagedCount = pairs.size();
    pairs.push_back({" 53.8 ", "-1.55"});
    pairs.push_back({"51,5", kMissing});
    pairs.push_back({"-90", "180"});

    std::string places;
    int damagedValues = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        places += "<place><search>" + std::to_string(1000 + i) + "</search><match>m</match>" + Elements(pairs[i]) + "</place>";
        damagedValues += pairs[i].Unreadable;
    }
    write("<places>" + places + "</places>");
    TPersonalPlaceList list;
    list.LoadFromFile(file());
    ASSERT_EQ(list.Count(), pairs.size());
    EXPECT_EQ(list.LoadWarning().rfind("PersonalPlaces.xml: " + std::to_string(damagedValues) +
                                           " coordinates could not be read and their places were left without a position, "
                                           "the first: \"abc\" in <latitude>",
                                       0),
              0u)
        << list.LoadWarning();
    for (std::size_t i = 0; i < damagedCount; ++i) {
        SCOPED_TRACE(Describe(pairs[i]));
        const TPersonalPlace& place = list.Items(i);
        EXPECT_EQ(place.SearchText, std::to_string(1000 + i));
        EXPECT_EQ(place.MatchText, "m");
        EXPECT_EQ(place.Latitude, 0);
        EXPECT_EQ(place.Longitude, 0);
    }
    EXPECT_EQ(list.Items(damagedCount).Latitude, 538000000);
    EXPECT_EQ(list.Items(damagedCount).Longitude, -15500000);
    EXPECT_EQ(list.Items(damagedCount + 1).Latitude, 515000000);
    EXPECT_EQ(list.Items(damagedCount + 1).Longitude, 0);
    EXPECT_EQ(list.Items(damagedCount + 2).Latitude, -900000000);
    EXPECT_EQ(list.Items(damagedCount + 2).Longitude, 1800000000);

    // One such coordinate is named alone; a clean file warns of nothing.
    list.LoadFromXml("<places><place><search>A</search><latitude>51.5</latitude><longitude>x</longitude></place></places>");
    EXPECT_EQ(list.LoadWarning(),
              "PersonalPlaces.xml: a coordinate could not be read and its place was left without a position: \"x\" in "
              "<longitude>");
    EXPECT_EQ(list.Lookup("A")->Latitude, 0);
    list.LoadFromXml("<places><place><search>A</search><latitude>51.5</latitude></place></places>");
    EXPECT_EQ(list.LoadWarning(), "");
}

TEST_F(PersonalPlaces, SavesOnlyWhenChangedAndNamed)
{
    write("<places><place><search>A</search><match>B</match><latitude>1</latitude><longitude>2</longitude></place></places>");
    const auto before = read();
    { TPersonalPlaceList list; list.LoadFromFile(file()); }
    EXPECT_EQ(read(), before);  // unchanged: not rewritten
    {
        TPersonalPlaceList list;
        list.LoadFromFile(file());
        list.Delete(0);
    }
    EXPECT_NE(read().find("<places"), std::string::npos);
    EXPECT_EQ(read().find("<search>"), std::string::npos);
    {
        TPersonalPlaceList unnamed;
        unnamed.Add("X", "Y", 1, 2);
        unnamed.Save();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
}

TEST_F(PersonalPlaces, AnUnreadableFileIsKeptAsideBeforeSaving)
{
    write("<places><place><search>Precious</search>");  // cut short
    TPersonalPlaceList list;
    EXPECT_THROW(list.LoadFromFile(file()), EPersonalPlacesError);
    EXPECT_EQ(list.Count(), 0u);
    list.Add("New", "New place", 1, 2);
    list.Save();
    std::ifstream kept(folder_ / "PersonalPlaces.xml.unreadable");
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), "<places><place><search>Precious</search>");
    TPersonalPlaceList reloaded;
    reloaded.LoadFromFile(file());
    EXPECT_EQ(reloaded.Count(), 1u);
}

TEST_F(PersonalPlaces, WritesTheDocumentForm)
{
    {
        TPersonalPlaceList list;
        list.LoadFromFile(file());
        list.Add("Zero", "", 0, 0);
        list.Add("A & B <x>", "M", -33.5, 151.25);
    }
    const std::string text = read();
    EXPECT_NE(text.find("<search>A &amp; B &lt;x&gt;</search>"), std::string::npos) << text;
    EXPECT_NE(text.find("<latitude>-33.5</latitude>"), std::string::npos) << text;
    EXPECT_NE(text.find("<longitude>151.25</longitude>"), std::string::npos) << text;
    EXPECT_NE(text.find("<latitude>0</latitude>"), std::string::npos) << text;  // zeros written too
    EXPECT_NE(text.find("<match></match>"), std::string::npos) << text;
}

TEST_F(PersonalPlaces, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    // scripts/install-deps.sh generates this locale for the test.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing";
    {
        TPersonalPlaceList list;
        list.LoadFromFile(file());
        list.Add("London", "London, England", 51.50735094, -0.1277583);
    }
    TPersonalPlaceList reloaded;
    reloaded.LoadFromFile(file());
    std::setlocale(LC_NUMERIC, "C");
    const std::string text = read();
    EXPECT_NE(text.find("<latitude>51.5073509</latitude>"), std::string::npos) << text;
    EXPECT_NE(text.find("<longitude>-0.1277583</longitude>"), std::string::npos) << text;
    ASSERT_EQ(reloaded.Count(), 1u);
    EXPECT_DOUBLE_EQ(reloaded.Items(0).GetLatitude(), 51.5073509);
}

TEST(PersonalPlacesInMemory, LoadsFromXmlTextAndRefusesBrokenDocuments)
{
    TPersonalPlaceList list;
    list.LoadFromXml("<places><place><search>A</search><latitude>1.5</latitude></place></places>");
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_DOUBLE_EQ(list.Items(0).GetLatitude(), 1.5);
    EXPECT_FALSE(list.Modified());
    EXPECT_THROW(list.LoadFromXml("<places><place>"), EPersonalPlacesError);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(PersonalPlaces, TextsSurviveTheRoundTripByteForByte)
{
    const std::string texts[] = {"Tab\there", "Line\nbreak", "  padded  ", "Ctrl\x01char", "Zürich", "a]]>b"};
    {
        TPersonalPlaceList list;
        list.LoadFromFile(file());
        for (const auto& text : texts)
            list.Add(text, text, 1, 1);
    }
    TPersonalPlaceList list;
    list.LoadFromFile(file());
    for (const auto& text : texts)
        EXPECT_NE(list.Lookup(text), nullptr) << text;
}

TEST_F(PersonalPlaces, TheFolderIsUnderTheUsersDataFolder)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    const fs::path found = GetPersonalPlacesFolder();
    if (old != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(found, folder_ / "Velquist Shared" / "Personal Places");
    EXPECT_TRUE(fs::is_directory(found));
}

}  // namespace
}  // namespace orvane::places
