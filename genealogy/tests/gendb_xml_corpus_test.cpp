// Every GenDB.xml the tests hold, old forms and new, damaged and whole, read in one pass and
// through the whole document tree the program read them with before: the same genealogy, the
// same warnings and the same messages (gendb_xml_tree_reader.h says what changed on purpose).

#include "fixtures/genealogy/synthetic_tree.h"
#include "genealogy/gen_reader.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/tests/gendb_xml_tree_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvane::genealogy {
namespace {

namespace fs = std::filesystem;
using testing_support::CompareReadings;
using testing_support::ReadWithPullReader;
using testing_support::ReadWithTreeReader;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The GenDB.xml of a genealogy with every kind of item, link and text the writer escapes.
std::string WrittenSample()
{
    TGenDatabase db;
    TGenReader reader(db);
    TGenEventType* birth = reader.AddEventType(1, "Birth & <Baptism>", "");
    TGenEventType* death = reader.AddEventType(2, "Death", "[Name] died [InDesc]");
    TGenEventType* zero = reader.AddEventType(0, "Residence", "[Name] lived \"here\"");
    TGenPlace* london = reader.AddPlaceWithCoords(7, "London, England", 51.5072, -0.1276, false, true);
    london->Standardized = "London, Greater London, England";
    TGenPlace* south = reader.AddPlaceWithCoords(8, "Tab\there, line\nfeed", -90, 180, false, true);
    TGenIndiv* john = reader.AddIndividual(12, "John Henry", "Smith & Sons <Ltd>", TGenSex::Male);
    TGenIndiv* mary = reader.AddIndividual(13, "Mar\xC3\xAD" "a", "\xE6\x97\xA5\xF0\x9F\x8C\xB3", TGenSex::Female);
    TGenIndiv* pat = reader.AddIndividual(14, "Pat", "", TGenSex::Unknown);
    reader.AddIndivEvent(birth, john, StrToFlexDate("5 Jan 1850").date, london, "", "", true, false, false, false);
    reader.AddIndivEvent(death, john, StrToFlexDate("BET 1900 AND 1905").date, south, "the workhouse", "", false,
                         false, true, false);
    reader.AddIndivEvent(zero, mary, StrToFlexDate("abt 44 BC").date, nullptr, "  spaced\r\n ", "", false, false,
                         false, false);
    TGenFamily* family = reader.AddFamily(20, john, mary);
    reader.AddChild(family, pat);
    reader.AddFamilyEvent(birth, family, StrToFlexDate("1875").date, london, "a <b>", "", true);
    reader.AddFamily(21, nullptr, mary);
    return TGenXMLWriter(db).WriteToString();
}

std::string WrittenSyntheticTree(std::int32_t people)
{
    TGenDatabase db;
    fixtures::LoadSyntheticTree(db, {people, 3});
    return TGenXMLWriter(db).WriteToString();
}

void ExpectSameReading(std::string_view bytes, const std::string& what)
{
    const std::string differs = CompareReadings(bytes, ReadWithPullReader(bytes), ReadWithTreeReader(bytes));
    EXPECT_EQ(differs, "") << what;
}

TEST(GenDBXmlCorpus, EveryDocumentOfTheTestsReadsAsThroughTheDocumentTree)
{
    std::vector<fs::path> files;
    for (const char* folder : {"genealogy/tests/data/gendb", "fuzz/seeds/gendb_xml_fuzz"})
        for (const auto& entry : fs::directory_iterator(fs::path(ORVANE_SOURCE_DIR) / folder))
            files.push_back(entry.path());
    ASSERT_GE(files.size(), 30u);
    for (const fs::path& file : files)
        ExpectSameReading(readFile(file), file.filename().string());
    ExpectSameReading(WrittenSample(), "the written sample");
    ExpectSameReading(WrittenSyntheticTree(300), "a written tree of 300 people");
}

// The written sample cut at every length, and with every byte in turn replaced by each of a few
// that matter to XML: the same messages at the same offsets, or the same genealogy.
TEST(GenDBXmlCorpus, EveryCutAndDamagedCopyReadsAsThroughTheDocumentTree)
{
    const std::string sample = WrittenSample();
    for (std::size_t size = 0; size < sample.size(); ++size)
        ExpectSameReading(std::string_view(sample).substr(0, size), "cut at " + std::to_string(size));
    const char damages[] = {'\0', '<', '>', '&', '/', '"', '!', '?', 'x', ' ', '\r', '\xE9'};
    for (std::size_t at = 0; at < sample.size(); ++at) {
        for (const char damage : damages) {
            if (sample[at] == damage)
                continue;
            std::string damaged = sample;
            damaged[at] = damage;
            ExpectSameReading(damaged, "byte " + std::to_string(at) + " made " + std::to_string(int{damage}));
            if (testing::Test::HasFailure())
                return;
        }
    }
}

}  // namespace
}  // namespace orvane::genealogy
