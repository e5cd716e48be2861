/*
 * Scans a run of key characters, and tests a key against the offset key in any ASCII case.
 */
#include "formats/lrc_keys.h"

namespace mirelune::formats {

std::size_t LrcKeyEnd(std::u16string_view text, std::size_t from) {
  while (from < text.size() && IsLrcKeyChar(text[from])) ++from;
  return from;
}

bool IsOffsetKey(std::u16string_view key) { return EqualsIgnoringAsciiCase(key, kOffsetKey); }

}  // namespace mirelune::formats
