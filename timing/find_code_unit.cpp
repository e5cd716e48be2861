#include "timing/find_code_unit.h"

#include "timing/code_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirelune {

std::size_t FindCodeUnit(std::u16string_view text, char16_t unit, std::size_t from) {
  std::size_t at = from;
#if defined(__SSE2__)
  // Eight code units compared at a time: lyric lines are short, so a call into the
  // C library would cost more than the search itself.
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int matches = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
    if (matches != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(matches))) / 2;
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == unit) return at;
  }
  return npos;
}

}  // namespace mirelune
