#pragma once
// A character outside the Basic Multilingual Plane is two code units, a surrogate pair;
// a converter that cut between them would write two broken characters.

#include <cstddef>
#include <string_view>

namespace mirelune {

// True when a surrogate pair starts at i.
constexpr bool PairStartsAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
         text[i + 1] <= 0xDFFF;
}

}  // namespace mirelune
