#include "convert/elements.h"

#include <algorithm>

#include "timing/find_code_unit.h"

namespace mirelune {

void ElementClock::SkipPlainText(std::size_t limit) {
  if (t_ < 0) t_ = 0;
  const std::u16string_view text = text_.text();
  std::size_t runEnd = std::min(FindCodeUnit(text.substr(0, limit), u'\\', s_), limit);
  // A surrogate pair across the step's end is one element, left for the next step.
  if (PairStartsAt(text, runEnd - 1)) --runEnd;
  runEnd = std::max(runEnd, s_ + (PairStartsAt(text, s_) ? 2 : 1));
  // The speed is never negative, so no time within the run falls below 0.
  t_ = SaturatingAdd(t_, SaturatingMul(runEnd - s_, masSpeed_));
  s_ = runEnd;
}

Millis ElementClock::PassTag(std::size_t start, std::size_t length) const {
  // A tag alone is one display unit, or none when it takes no display time; the unit is
  // counted before its wait, as the reverse mode has always added them.
  Millis t = SaturatingAdd(t_, timing_.LastTagNW() ? 0 : masSpeed_);
  const std::u16string_view tag = text_.text().substr(start, length);
  // Of the short tags only «\w» and a digit waits: 50 ms a step beyond its unit. A longer
  // one may be a wait or hold one.
  if (length == 3 && tag[1] == u'w') return SaturatingAdd(t, Millis{tag[2] - u'0'} * 50 - masSpeed_);
  if (length > 3) return SaturatingAdd(t, timing_.InnerWait(tag));
  return t;
}

}  // namespace mirelune
