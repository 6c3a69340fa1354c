// Above every floor: names each reader.
#include "library/gedcom/reader.h"
#include "library/paf/paf.h"
