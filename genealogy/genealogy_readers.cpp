/*
 * Registers the GEDCOM, Legacy, Velquist, PAF and FTM importers in one call, through each reader's
 * own registration function.
 */
#include "genealogy/genealogy_readers.h"

#include "genealogy/ftm/ftm_reader.h"
#include "genealogy/gedcom/gedcom_reader.h"
#include "genealogy/legacy/legacy_reader.h"
#include "genealogy/paf/paf_reader.h"
#include "genealogy/velquist/velquist_reader.h"

namespace orvane::genealogy {

void RegisterGenealogyReaders()
{
    RegisterGedcomReader();
    RegisterLegacyReader();
    RegisterVelquistReader();
    RegisterPafReader();
    RegisterFtmReader();
}

}  // namespace orvane::genealogy
