#pragma once
// Searching a text for one code unit, the innermost loop of every converter: lines
// are found by their CR, tags by their backslash, bracket tags by their «]».

#include <cstddef>
#include <string_view>

#include "timing/code_units.h"

namespace mirelune {

// Position of the first `unit` at or after `from`; npos when there is none.
std::size_t FindCodeUnit(std::u16string_view text, char16_t unit, std::size_t from = 0);

}  // namespace mirelune
