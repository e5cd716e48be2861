#pragma once
// A text with a memo of where its next «]» stands. Bracket tags («\s[…]», «\_w[…]»)
// end at the first «]» after them; a walk that asks this at every position of a text
// full of unclosed brackets would search the same stretch again each time. The memo
// makes every walk over one text cost time linear in the text, backward jumps included.

#include <cstddef>
#include <string_view>

#include "timing/code_units.h"

namespace mirelune {

class BracketText {
 public:
  explicit BracketText(std::u16string_view text) : text_(text) {}

  std::u16string_view text() const { return text_; }

  // Position of the first «]» at or after `from`; npos when there is none.
  std::size_t NextClose(std::size_t from);

 private:
  std::u16string_view text_;
  // No «]» stands in [memoFrom_, memoFound_), and memoFound_ is the next one (or npos).
  std::size_t memoFrom_ = npos;
  std::size_t memoFound_ = npos;
};

}  // namespace mirelune
