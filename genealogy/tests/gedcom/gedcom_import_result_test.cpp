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
#include "testing/kept_text.h"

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

using kept_text::FirstDifference;
using kept_text::ReadWhole;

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
