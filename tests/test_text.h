#pragma once
// Helpers that make UTF-16 texts readable in test failures.

#include <string>
#include <string_view>

#include "timing/code_units.h"

namespace mirelune::test {

// `text` as UTF-8 with CR and LF shown as ␍ and ␊, so line breaks stand apart from a «\n» tag.
inline std::string Visible(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (PairStartsAt(text, i)) {
      c = CodePointOfPair(text[i], text[i + 1]);
      ++i;
    }
    if (c == u'\r') {
      out += "␍";
    } else if (c == u'\n') {
      out += "␊";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace mirelune::test
