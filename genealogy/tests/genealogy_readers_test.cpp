#include "genealogy/genealogy_readers.h"
#include "genealogy/reader_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane::genealogy {
namespace {

TEST(GenealogyReaders, RegistersEachImporterOnceHoweverOftenCalled)
{
    RegisterGenealogyReaders();
    RegisterGenealogyReaders();
    std::multiset<std::string> names;
    for (std::size_t i = 0; i < GenReaderList().GetCount(); ++i)
        names.insert(GenReaderList().GetItem(i).Name);
    for (const char* name : {"GEDCOM File", "Legacy", "Velquist", "PAF 5", "Family Tree Maker"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

}  // namespace
}  // namespace orvane::genealogy
