#pragma once

#include "base/temp_dir.h"
