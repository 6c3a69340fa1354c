/*
 * Checks how TDataConfig writes and reads its XML: the exact bytes a default config saves, an
 * import record's round trip to the millisecond, lenient reading of odd or missing values, and
 * file reads and writes that return their errors. Each parameterised reading case sets known field
 * values, loads a body wrapped by Document, then runs its own check, so a case can see both what
 * was read and what was left alone. The file test writes through a scratch folder and uses
 * scripted messages to show that failures are returned rather than shown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "atlas/core/document/data_config.h"
#include "atlas/core/tests/scratch_folder.h"
#include "atlas/core/ui/message_service.h"
#include "atlas/core/util/app_xml.h"
#include "atlas/core/util/date_time.h"

namespace orvane::atlas {
namespace {

// Every expected or loaded document starts with this declaration; the first test compares
// SaveToBytes output whole against it, so a change in the declared encoding fails there.
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Wraps a body in the declaration and a root element ending in a newline, the exact shape
// SaveToBytes produces, so expected text and parsed input share one form.
std::string Document(std::string_view body) { return std::string(kHead) + "<root>" + std::string(body) + "</root>\n"; }

TEST(DataConfig, AFileOfThisVersionHasAnEmptyConfigAndTheDateZeroAsItsCalendarDate)
{
    // A default config writes an empty config element and an import file whose date is zero, which
    // comes out as year 1899, month 12, day 30 with no time parts.
    const TDataConfig config;
    EXPECT_EQ(config.SaveToBytes(),
              Document("<config/><imports><file><year>1899</year><month>12</month><day>30</day></file></imports>"));
}

TEST(DataConfig, AnImportRecordIsWrittenAndReadBackToTheMillisecond)
{
    TDataConfig config;
    // The ampersand must be escaped as &amp; in the written text and come back unescaped.
    config.ImportFileName = "/home/ann/Family & Friends.ged";
    config.ImportType = TImportType::PersonalHistory;
    // A leap day with a nonzero millisecond, 29 February 2008 at 13:45:07.250, written as one
    // element per part.
    config.ImportFileDate = EncodeDateTime(2008, 2, 29, 13, 45, 7, 250);
    const std::string bytes = config.SaveToBytes();
    EXPECT_NE(bytes.find("<filename>/home/ann/Family &amp; Friends.ged</filename><type>Personal History</type>"
                         "<year>2008</year><month>2</month><day>29</day><hour>13</hour><minute>45</minute>"
                         "<second>7</second><millisecond>250</millisecond>"),
              std::string::npos)
        << bytes;

    TDataConfig back;
    back.LoadFromBytes(bytes);
    EXPECT_EQ(back.ImportFileName, config.ImportFileName);
    EXPECT_EQ(back.ImportType, TImportType::PersonalHistory);
    // The date is a floating value, so it is compared within a few units in the last place rather
    // than exactly.
    EXPECT_DOUBLE_EQ(back.ImportFileDate, config.ImportFileDate);
    // Neither version was set before saving, yet both read back as 1.
    EXPECT_EQ(back.FileVersion, 1);
    EXPECT_EQ(back.MinVersionCanRead, 1);
    EXPECT_TRUE(back.CanRead());
}

struct ReadCase {
    std::string name;
    std::string body;
    std::function<void(const TDataConfig&)> check;
};
// PrintToStringParamName names each instance by what PrintTo writes, so every case name must be
// unique and made only of letters, digits and underscores.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class DataConfigReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DataConfigReading, ReadsLeniently)
{
    TDataConfig config;
    // Values a missing element must leave alone.
    config.ImportFileName = "before.ged";
    config.ImportType = TImportType::Genealogy;
    config.ImportFileDate = 1000;
    config.LoadFromBytes(Document(GetParam().body));
    GetParam().check(config);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataConfigReading,
    ::testing::Values(
        ReadCase{"NewerVersionIsNotReadable", "<config><minversioncanread>2</minversioncanread></config>",
                 [](const TDataConfig& c) {
                     EXPECT_EQ(c.MinVersionCanRead, 2);
                     // A minimum readable version of 2 makes the file unreadable, while 1 (as the
                     // next case shows) does not.
                     EXPECT_FALSE(c.CanRead());
                 }},
        ReadCase{"VersionsThatAreNoNumbersReadAsOne",
                 "<config><fileversion>x1</fileversion><minversioncanread>abc</minversioncanread></config>",
                 [](const TDataConfig& c) {
                     // A version with a leading letter, or with no digits at all, falls back to 1
                     // rather than 0, so the file stays readable.
                     EXPECT_EQ(c.FileVersion, 1);
                     EXPECT_EQ(c.MinVersionCanRead, 1);
                     EXPECT_TRUE(c.CanRead());
                 }},
        ReadCase{"FebruaryThirtiethIsDateZero",
                 "<imports><file><year>2008</year><month>2</month><day>30</day></file></imports>",
                 [](const TDataConfig& c) { EXPECT_EQ(c.ImportFileDate, 0); }},
        ReadCase{"AllDatePartsMissingIsDateZero", "<imports><file><filename>a.ged</filename></file></imports>",
                 [](const TDataConfig& c) {
                     // With no date part present the date reads as zero rather than keeping the
                     // preset 1000, and the missing type becomes None: once a file element exists,
                     // each of its fields is replaced.
                     EXPECT_EQ(c.ImportFileDate, 0);
                     EXPECT_EQ(c.ImportFileName, "a.ged");
                     EXPECT_EQ(c.ImportType, TImportType::None);
                 }},
        ReadCase{"AnHourOutOfRangeIsDateZero",
                 "<imports><file><year>2008</year><month>2</month><day>3</day><hour>24</hour></file></imports>",
                 [](const TDataConfig& c) { EXPECT_EQ(c.ImportFileDate, 0); }},
        ReadCase{"DatePartsThatAreNoNumbersReadAsZero",
                 "<imports><file><year>2008</year><month>2</month><day>3</day><minute>ten</minute></file></imports>",
                 [](const TDataConfig& c) { EXPECT_EQ(c.ImportFileDate, EncodeDateTime(2008, 2, 3)); }},
        ReadCase{"TheTypeIsMatchedExactly", "<imports><file><type>genealogy</type></file></imports>",
                 [](const TDataConfig& c) { EXPECT_EQ(c.ImportType, TImportType::None); }},
        ReadCase{"GenealogyType", "<imports><file><type>Genealogy</type></file></imports>",
                 [](const TDataConfig& c) { EXPECT_EQ(c.ImportType, TImportType::Genealogy); }},
        ReadCase{"ElementsAreFoundDepthFirstBelowTheRoot",
                 "<other><config><minversioncanread>5</minversioncanread></config></other>"
                 "<config><minversioncanread>1</minversioncanread></config>"
                 "<imports><group><file><filename>deep.ged</filename></file></group><file><filename>flat.ged"
                 "</filename></file></imports>",
                 [](const TDataConfig& c) {
                     // The first matching element in document order wins at any depth: the config
                     // nested inside other gives 5 before the top-level one gives 1, and the file
                     // inside group comes before the flat one.
                     EXPECT_EQ(c.MinVersionCanRead, 5);
                     EXPECT_EQ(c.ImportFileName, "deep.ged");
                 }},
        ReadCase{"WithoutImportsTheImportStaysAsItWas", "<config/>",
                 [](const TDataConfig& c) {
                     // Without an imports element, none of the three import fields is touched.
                     EXPECT_EQ(c.ImportFileName, "before.ged");
                     EXPECT_EQ(c.ImportType, TImportType::Genealogy);
                     EXPECT_EQ(c.ImportFileDate, 1000);
                 }}),
    ::testing::PrintToStringParamName());

TEST(DataConfig, FilesReportTheirErrorsForAnErrorBoxAndShowNone)
{
    const testing_support::ScratchFolder folder;
    // Scripted messages record every message request; the empty Requests check below shows the
    // failures are returned, not shown.
    const ScopedScriptedMessages messages;
    TDataConfig config;
    config.ImportFileName = "kept.ged";
    {
        // An unclosed document; the temporary stream closes at the end of the block, so the bytes
        // are on disk before the load.
        std::ofstream(folder.file("Config.xml")) << "<root><config>";
    }
    const TFileResult read = config.LoadFromFile(folder.file("Config.xml"));
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.Error.empty());
    // A failed load leaves the fields as they were.
    EXPECT_EQ(config.ImportFileName, "kept.ged");

    // The folder named missing is never made, so the write fails.
    const TFileResult written = config.SaveToFile(folder.path() / "missing" / "Config.xml");
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.Error.empty());
    EXPECT_TRUE(messages->Requests().empty());

    // The same config still saves and loads where the folder exists.
    ASSERT_TRUE(config.SaveToFile(folder.file("Written.xml")));
    TDataConfig back;
    ASSERT_TRUE(back.LoadFromFile(folder.file("Written.xml")));
    EXPECT_EQ(back.ImportFileName, "kept.ged");
}

}  // namespace
}  // namespace orvane::atlas
