/*
 * Tests of the reader registry. Calling RegisterGenealogyReaders repeatedly must leave each named
 * importer listed exactly once, and FindGenReaderForFile must pick a reader by the file's
 * extension whatever its letter case.
 */
#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane::genealogy {
namespace {

TEST(GenealogyReaders, RegistersEachImporterOnceHoweverOftenCalled)
{
    // Called twice on purpose: a second call must not add entries again.
    RegisterGenealogyReaders();
    RegisterGenealogyReaders();
    // A multiset keeps duplicates, so a reader registered twice shows as a count of 2.
    std::multiset<std::string> names;
    for (std::size_t i = 0; i < GenReaderList().GetCount(); ++i)
        names.insert(GenReaderList().GetItem(i).Name);
    for (const char* name : {"GEDCOM File", "Legacy", "Velquist", "PAF 5", "Family Tree Maker"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(GenealogyReaders, AreFoundByTheirFileMasks)
{
    RegisterGenealogyReaders();
    // ".gedc" and "family.vqt.bak" must find nothing, while "family.vqtc" is Velquist, so a mask
    // matches only the whole final extension.
    const std::pair<const char*, const char*> cases[] = {
        {"tree.ged", "GEDCOM File"}, {"tree.gedcom", "GEDCOM File"}, {"TREE.GEDCOM", "GEDCOM File"},
        {"Tree.GED", "GEDCOM File"}, {"tree.gedc", nullptr},         {"FAMILY.FDB", "Legacy"},
        {"family.vqtc", "Velquist"}, {"Family.VQT", "Velquist"},      {"family.vqt.bak", nullptr},
        {"notes.txt", nullptr},
    };
    for (const auto& [fileName, reader] : cases) {
        const TGenReaderInfo* found = FindGenReaderForFile(fileName);
        if (reader == nullptr)
            EXPECT_EQ(found, nullptr) << fileName;
        else
            EXPECT_EQ(found ? found->Name : "(none)", reader) << fileName;
    }
}

}  // namespace
}  // namespace orvane::genealogy
