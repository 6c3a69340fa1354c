#pragma once

// A file at the library's root, on the floor below the readers, that reaches up to one.
#include "library/gedcom/reader.h"
