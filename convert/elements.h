#pragma once
// A script line read element by element, as the reverse mode stamps it: one tag, one
// escaped backslash, or one character, a surrogate pair whole (split, it would be
// written as two broken characters). The element clock stamps each with the moment the
// host shows it; the reverse mode, the late-line report and the lyric files all read the
// time from it, so they cannot disagree.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "timing/bracket_text.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"
#include "timing/millis.h"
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

// True for the waits «\w» with a digit and «\_w[…]», and the no-wait toggle «\_q»: the
// elements the reverse mode's second stage drops. Only what follows the element's first
// code unit (a tag's backslash) is looked at, so the same test reads an element line
// from right after its time tag.
constexpr bool IsWaitOrNoWait(std::u16string_view element) {
  const char16_t c = element.size() > 1 ? element[1] : u'\0';
  return c == u'w' || (c == u'_' && element.size() > 2 && (element[2] == u'w' || element[2] == u'q'));
}

// One element and the moments around it.
struct TimedElement {
  std::size_t start;  // where it starts in the text
  Element element;
  Millis shown;  // when the host shows it, never negative
  Millis after;  // when the host goes on to the next element; a negative wait may make it negative
};

// The moments the host shows the elements of a script line: each element's display
// units at the message speed, and what its waits add. A time that a negative wait makes
// negative is taken as 0, and the line goes on from there, as a written time tag does.
class ElementClock {
 public:
  // MasSpeed: the message speed `timing` counts with (never negative).
  ElementClock(ScriptTiming& timing, BracketText& text, int MasSpeed)
      : timing_(timing), text_(text), masSpeed_(MasSpeed) {}

  // Starts over at s, where the host is at time t.
  void Start(std::size_t s, Millis t) {
    s_ = s;
    t_ = t;
  }

  // Where the next element starts.
  std::size_t position() const { return s_; }
  // When the host shows the next element.
  Millis time() const { return t_ < 0 ? 0 : t_; }

  // The element at the position, with its moments; the clock moves past it. The
  // position must lie within the text.
  TimedElement Next() {
    if (t_ < 0) t_ = 0;
    const std::size_t start = s_;
    const Element element = ElementAt(timing_, text_, s_);
    const Millis shown = t_;
    s_ += element.length;
    if (!element.isTag) {
      // A character is a display unit for each code unit; a backslash that opens no
      // tag, alone or escaped «\\», shows as one character.
      const std::size_t units = text_.text()[start] == u'\\' ? 1 : element.length;
      t_ = SaturatingAdd(t_, SaturatingMul(units, masSpeed_));
    } else {
      t_ = PassTag(start, element.length);
    }
    return {start, element, shown, t_};
  }

  // Passes the characters from the position up to the next backslash or to `limit`,
  // whichever comes first, in one step: they hold no tag and no wait, so each code unit
  // is one display unit. A surrogate pair across `limit` is left whole for the next step,
  // but at least one element is passed. The position must lie before `limit` and hold no
  // backslash.
  void SkipPlainText(std::size_t limit) {
    if (t_ < 0) t_ = 0;
    const std::u16string_view text = text_.text();
    std::size_t runEnd = std::min(FindCodeUnit(text.substr(0, limit), u'\\', s_), limit);
    // A surrogate pair across the step's end is one element, left for the next step,
    // unless it is the first.
    if (PairStartsAt(text, runEnd - 1) && --runEnd == s_) runEnd += 2;
    // The speed is never negative, so no time within the run falls below 0.
    t_ = SaturatingAdd(t_, SaturatingMul(runEnd - s_, masSpeed_));
    s_ = runEnd;
  }

 private:
  // The time after the tag of `length` code units at `start`, which the tag check that
  // found it has just classed.
  Millis PassTag(std::size_t start, std::size_t length) const {
    // A tag alone is one display unit, or none when it takes no display time; the unit is
    // counted before its wait, as the reverse mode has always added them.
    const Millis t = SaturatingAdd(t_, timing_.LastTagNW() ? 0 : masSpeed_);
    const std::u16string_view tag = text_.text().substr(start, length);
    // Of the short tags only «\w» and a digit waits: 50 ms a step beyond its unit. A
    // longer one may be a wait or hold one.
    if (length == 3 && tag[1] == u'w') return SaturatingAdd(t, Millis{tag[2] - u'0'} * 50 - masSpeed_);
    if (length > 3) return SaturatingAdd(t, timing_.InnerWait(tag));
    return t;
  }

  ScriptTiming& timing_;
  BracketText& text_;
  Millis masSpeed_;
  std::size_t s_ = 0;
  Millis t_ = 0;
};

}  // namespace mirelune
