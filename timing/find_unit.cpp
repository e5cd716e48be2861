#include "timing/find_unit.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mirelune {

std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  constexpr std::size_t npos = std::u16string_view::npos;
  if (from >= text.size()) return npos;
  // Most searches end within a short lyric line, where a plain loop beats the call.
  const std::size_t nearEnd = std::min(text.size(), from + 32);
  for (std::size_t at = from; at < nearEnd; ++at) {
    if (text[at] == unit) return at;
  }
  from = nearEnd;
  if constexpr (std::endian::native == std::endian::little) {
    // The C library's byte search is vectorised; a hit on the unit's low byte is a
    // candidate, which is a match when it starts a code unit and its high byte agrees.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t end = text.size() * 2;
    const auto low = static_cast<unsigned char>(unit & 0xFF);
    for (std::size_t at = from * 2; at < end;) {
      const void* hit = std::memchr(bytes + at, low, end - at);
      if (hit == nullptr) return npos;
      const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
      if (offset % 2 == 0 && text[offset / 2] == unit) return offset / 2;
      at = offset + 1;
    }
    return npos;
  } else {
    return text.find(unit, from);
  }
}

}  // namespace mirelune
