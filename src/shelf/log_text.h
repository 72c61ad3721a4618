#pragma once
// How the shelf's diagnostic lines spell their values. Lists and optional
// ids are spelt by core/log_format.h, as the worker spells them too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/group_id.h"
#include "core/log_format.h"

namespace tessaron::shelf {

// A float rounded to a whole number, halves away from zero: 883.5 gives "884", -0.2 gives "0".
std::string whole(float value);

}  // namespace tessaron::shelf
