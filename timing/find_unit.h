#pragma once
// Searching a text for one code unit, the innermost loop of every converter: lines
// are found by their CR, tags by their backslash, bracket tags by their «]».

#include <cstddef>
#include <string_view>

namespace mirelune {

// Position of the first `unit` at or after `from`; npos when there is none.
std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from = 0);

}  // namespace mirelune
