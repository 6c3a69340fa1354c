#pragma once

// A low floor that reaches up: the include order check must refuse it.
#include "engine/core/globe/high.h"
