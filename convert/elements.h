#pragma once
// A script line read element by element, as the reverse mode stamps it: one tag, one
// escaped backslash, or one character, a surrogate pair whole (split, it would be
// written as two broken characters).

#include <cstddef>

#include "timing/bracket_text.h"
#include "timing/code_units.h"
#include "timing/script_timing.h"

namespace mirelune {

struct Element {
  std::size_t length;  // code units
  bool isTag;          // a tag, rather than a character or an escaped backslash
};

// The element that starts at s of `text`; s must lie within it.
inline Element ElementAt(ScriptTiming& timing, BracketText& text, std::size_t s) {
  // Only a backslash begins a tag or an escaped backslash.
  if (text.text()[s] != u'\\') return {PairStartsAt(text.text(), s) ? std::size_t{2} : std::size_t{1}, false};
  const std::ptrdiff_t r = timing.TagCheck(text, s);
  if (r > 0) return {static_cast<std::size_t>(r) + 1, true};
  if (r == -1) return {2, false};
  return {1, false};
}

}  // namespace mirelune
