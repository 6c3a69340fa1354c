#pragma once

#include "library/model.h"
