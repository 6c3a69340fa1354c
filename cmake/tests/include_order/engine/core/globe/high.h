#pragma once

#include "engine/core/base/ok.h"
