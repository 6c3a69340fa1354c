#include "genealogy/genealogy_readers.h"

#include "genealogy/gedcom/gedcom_reader.h"

namespace orvane::genealogy {

void RegisterGenealogyReaders()
{
    RegisterGedcomReader();
}

}  // namespace orvane::genealogy
