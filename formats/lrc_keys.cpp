#include "formats/lrc_keys.h"

namespace mirelune::formats {

std::size_t LrcKeyEnd(std::u16string_view text, std::size_t from) {
  while (from < text.size() && IsLrcKeyChar(text[from])) ++from;
  return from;
}

bool IsStandardLrcKey(std::u16string_view key) {
  for (const std::u16string_view standard : kStandardLrcKeys) {
    if (EqualsIgnoringAsciiCase(key, standard)) return true;
  }
  return false;
}

bool IsOffsetKey(std::u16string_view key) { return EqualsIgnoringAsciiCase(key, kOffsetKey); }

}  // namespace mirelune::formats
