// The whole result of importing each GEDCOM fixture and a generated tree, in its GenDB.xml form,
// against the form kept beside the fixtures. Work on the reader's speed must leave these bytes
// as they are; a change of what is imported updates them on purpose, with
// ORVANE_UPDATE_IMPORT_RESULTS=1 set while the test runs, and the difference is reviewed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/gedcom/gedcom_synthetic.h"
#include "genealogy/gen_database.h"
#include "genealogy/gendb_xml.h"
#include "genealogy/tests/import_test_support.h"

namespace orvane::genealogy {
namespace {

const std::filesystem::path kData = std::filesystem::path(ORVANE_SOURCE_DIR) / "genealogy/tests/data/gedcom";

std::string ImportedXml(const std::string& fileName)
{
    TGenDatabase database;
    if (!database.Open(fileName, GenReaderClass<TGedcomReader>()))
        return "import failed: " + database.LastError();
    return TGenXMLWriter(database).WriteToString();
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two texts differ, for a message that points at the change.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "no line differs";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + ": expected \"" + (moreA ? lineA : "(end)") + "\", got \"" +
                   (moreB ? lineB : "(end)") + "\"";
    }
}

void ExpectKeptResult(const std::string& imported, const std::string& resultName)
{
    const auto kept = kData / "results" / resultName;
    if (const char* update = std::getenv("ORVANE_UPDATE_IMPORT_RESULTS"); update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary) << imported;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
    const std::string expected = ReadWhole(kept);
    EXPECT_TRUE(imported == expected) << resultName << " differs at " << FirstDifference(expected, imported);
}

TEST(GedcomImportResult, EachFixtureImportsToItsKeptGenDbXml)
{
    for (const char* name : {"charset_ansel.ged", "charset_ansi.ged", "charset_utf16le.ged", "charset_utf8_bom.ged",
                             "cr_only.ged", "reader_family.ged", "real_dates.ged", "truncated.ged"}) {
        SCOPED_TRACE(name);
        ExpectKeptResult(ImportedXml((kData / name).string()), std::string(name) + ".xml");
    }
}

TEST(GedcomImportResult, AGeneratedTreeImportsToItsKeptGenDbXml)
{
    testing_support::ScratchFolder folder;
    const std::string path = folder / "generated.ged";
    {
        std::ofstream out(path, std::ios::binary);
        WriteSyntheticGedcom(out, {400, 34});
    }
    ExpectKeptResult(ImportedXml(path), "generated-400.ged.xml");
}

}  // namespace
}  // namespace orvane::genealogy
