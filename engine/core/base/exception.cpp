#include "engine/core/base/exception.h"
