#pragma once
// Converters walk a text line by line: a line ends with CR LF and the next one starts
// after it. A piece after the last CR LF is no line and is never passed on.

#include <cstddef>
#include <optional>
#include <string_view>

#include "timing/find_code_unit.h"

namespace mirelune {

struct Line {
  std::size_t start;  // first character
  std::size_t end;    // the CR of the CR LF that ends it

  std::size_t next() const { return end + 2; }
  // The line with its CR LF.
  std::u16string_view in(std::u16string_view text) const { return text.substr(start, end + 2 - start); }
  // The line without its CR LF.
  std::u16string_view textIn(std::u16string_view text) const { return text.substr(start, end - start); }
  bool empty() const { return start == end; }
};

// The line that starts at `start`, if a CR LF ends it.
inline std::optional<Line> LineAt(std::u16string_view text, std::size_t start) {
  for (std::size_t cr = FindCodeUnit(text, u'\r', start); cr != npos; cr = FindCodeUnit(text, u'\r', cr + 1)) {
    if (cr + 1 < text.size() && text[cr + 1] == u'\n') return Line{start, cr};
  }
  return std::nullopt;
}

}  // namespace mirelune
