/*
 * Tests that loading a genealogy file through the import host fills the database, records the
 * file's name and modification time on success, and calls the host's modified, data-changed and
 * home callbacks in that order. The fixture registers the readers, picks the one for a ".ged"
 * name, and wires each callback to append to `records` or `steps`, so the tests compare what was
 * called. After a failed load no record is added, the database is left empty, the callbacks still
 * run, and the file counts as needing loading again.
 */
#include "atlas/core/import/genealogy_import.h"
#include "atlas/core/tests/scratch_folder.h"
#include "genealogy/gen_database.h"
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using testing_support::ScratchFolder;

// Two individuals, so a successful load leaves the Individuals count at 2.
constexpr const char* kTwoPeople = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 PLAC York\n"
                                   "0 @I2@ INDI\n1 NAME Bob /Lee/\n0 TRLR\n";

class GenealogyImport : public ::testing::Test {
protected:
    GenealogyImport()
    {
        genealogy::RegisterGenealogyReaders();
        // The readers are registered first; each test asserts this lookup found a reader before
        // dereferencing it.
        gedcom = genealogy::FindGenReaderForFile("x.ged");
        host.Database = &database;
        host.RecordImport = [this](const TGenealogyImportRecord& record) { records.push_back(record); };
        host.MarkModified = [this] { steps.push_back("modified"); };
        host.DataChanged = [this] { steps.push_back("data changed"); };
        host.GoHome = [this] { steps.push_back("home"); };
    }
    std::string Write(const char* name, const char* text)
    {
        const std::string file = scratch.file(name);
        // Binary mode writes the text's "\n" line ends unchanged.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    ScratchFolder scratch;
    const genealogy::TGenReaderInfo* gedcom = nullptr;
    genealogy::TGenDatabase database;
    TGenealogyImportHost host;
    std::vector<TGenealogyImportRecord> records;
    std::vector<std::string> steps;
};

TEST_F(GenealogyImport, ASuccessfulLoadIsRecordedWithTheFilesTime)
{
    ASSERT_NE(gedcom, nullptr);
    const std::string file = Write("lee.ged", kTwoPeople);
    EXPECT_TRUE(GenealogyFileNeedsLoading(database, file));
    ASSERT_TRUE(LoadGenealogyFile(host, file, *gedcom));
    EXPECT_EQ(database.Individuals.GetCount(), 2u);
    // The file's modification time, which the record's FileDate must equal.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].FileName, file);
    EXPECT_EQ(records[0].FileDate, info.st_mtime);
    EXPECT_EQ(steps, (std::vector<std::string>{"modified", "data changed", "home"}));
    EXPECT_FALSE(GenealogyFileNeedsLoading(database, file));
    // Exactly the same name only.
    EXPECT_TRUE(GenealogyFileNeedsLoading(database, file + " "));
}

TEST_F(GenealogyImport, AFailedLoadIsNotRecordedAndForgetsTheFileSoThatItCanBeRetried)
{
    ASSERT_NE(gedcom, nullptr);
    ASSERT_TRUE(LoadGenealogyFile(host, Write("first.ged", kTwoPeople), *gedcom));
    const std::string file = Write("broken.ged", "no genealogy here\n");
    EXPECT_FALSE(LoadGenealogyFile(host, file, *gedcom));
    EXPECT_FALSE(database.LastError().empty());
    EXPECT_EQ(records.size(), 1u);
    // The database was cleared first; the grids and the Explorer hear of it all the same.
    EXPECT_EQ(database.Individuals.GetCount(), 0u);
    // Six steps: three from the first load and three from the failed one.
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_TRUE(GenealogyFileNeedsLoading(database, file));

    // Good text under the same name loads again and adds a second record.
    Write("broken.ged", kTwoPeople);
    ASSERT_TRUE(LoadGenealogyFile(host, file, *gedcom));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].FileName, file);
}

}  // namespace
}  // namespace orvane::atlas
