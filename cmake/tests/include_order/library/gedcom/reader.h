#pragma once

#include "library/model.h"
// A reader that reaches sideways to another reader on its floor.
#include "library/paf/paf.h"
