#include "timing/script_timing.h"

#include <algorithm>
#include <cstdint>

#include "timing/code_units.h"
#include "timing/find_code_unit.h"
#include "timing/wait_value.h"

namespace mirelune {
namespace {

// The ASCII characters of `set` as bits of a 128-bit mask, so that a test of one
// character against the set is a shift: the tag check runs for every backslash.
struct AsciiSet {
  std::uint64_t low = 0;   // U+0000 to U+003F
  std::uint64_t high = 0;  // U+0040 to U+007F
  constexpr explicit AsciiSet(std::u16string_view set) {
    for (const char16_t c : set) (c < 64 ? low : high) |= std::uint64_t{1} << (c % 64);
  }
  constexpr bool Has(char16_t c) const { return c < 64 ? (low >> c & 1) != 0 : c < 128 && (high >> (c - 64) & 1) != 0; }
};

constexpr AsciiSet kOneCharacterTags(u"hutcnvae01");  // «\h», «\u», …, «\0», «\1»
constexpr AsciiSet kUnderscoreTags(u"ievVq");         // «\_i», «\_e», …, «\_q»
constexpr AsciiSet kBracketTags(u"sbijm8f");          // «\s[», «\b[», …, «\f[»

// The character at i, or 0 (which no tag test matches) beyond the end.
constexpr char16_t At(std::u16string_view text, std::size_t i) { return i < text.size() ? text[i] : 0; }

}  // namespace

std::ptrdiff_t ScriptTiming::TagCheck(std::u16string_view Txt, std::size_t n) {
  BracketText text(Txt);
  return TagCheck(text, n);
}

std::ptrdiff_t ScriptTiming::TagCheck(BracketText& Txt, std::size_t n) {
  const std::u16string_view t = Txt.text();
  LastTagNW_ = false;
  if (At(t, n) != u'\\') return 0;

  const char16_t c = At(t, n + 1);
  if (kOneCharacterTags.Has(c)) {
    LastTagNW_ = TagNW_ && (c == u'h' || c == u'u');
    return 1;
  }

  const char16_t c2 = At(t, n + 2);
  if ((c == u'_' && kUnderscoreTags.Has(c2)) || ((c == u's' || c == u'w') && IsAsciiDigit(c2))) {
    LastTagNW_ = TagNW_ && ((c == u'_' && c2 == u'q') || c == u's');
    return 2;
  }

  const bool highPrecisionWait = c == u'_' && c2 == u'w' && At(t, n + 3) == u'[';
  if (!highPrecisionWait && !(kBracketTags.Has(c) && c2 == u'[')) return c == u'\\' ? -1 : 0;

  // A bracket tag runs to the first «]»; a «[» inside makes it no tag, except in «\j[…]».
  const std::size_t close = Txt.NextClose(n + 3);
  if (close == npos) return 0;
  const std::size_t contentsStart = highPrecisionWait ? n + 4 : n + 3;
  if (c != u'j' && t.substr(contentsStart, close - contentsStart).find(u'[') != npos) return 0;

  LastTagNW_ = TagNW_ && (c == u's' || c == u'b');
  return static_cast<std::ptrdiff_t>(close - n);
}

std::size_t ScriptTiming::HeadTagEnd(BracketText& Txt, std::size_t start) {
  std::size_t p = start;
  for (std::ptrdiff_t r = TagCheck(Txt, p); r > 0; r = TagCheck(Txt, p)) p += static_cast<std::size_t>(r) + 1;
  return p;
}

std::u16string_view ScriptTiming::HeadTag(std::u16string_view Txt) {
  BracketText text(Txt);
  return Txt.substr(0, HeadTagEnd(text, 0));
}

template <typename RunSink>
void ScriptTiming::ForEachDisplayUnit(std::u16string_view Txt, RunSink units) {
  BracketText text(Txt);
  std::size_t p = 0;
  while (p < Txt.size()) {
    if (Txt[p] != u'\\') {
      // Every character up to the next backslash is one display unit of its own.
      const std::size_t next = std::min(FindCodeUnit(Txt, u'\\', p), Txt.size());
      units(Txt.substr(p, next - p));
      p = next;
      continue;
    }
    const std::ptrdiff_t r = TagCheck(text, p);
    if (r == -1) {
      // An escaped backslash counts as «\» and the next character as one more
      // unit, which is not examined as the start of a tag.
      units(u"\\");
      p += 2;
    } else {
      // A tag counts as its last character, a no-wait tag as nothing.
      p += static_cast<std::size_t>(r);
    }
    if (!LastTagNW_ && p < Txt.size()) units(Txt.substr(p, 1));
    ++p;
  }
}

std::u16string ScriptTiming::TagModify(std::u16string_view Txt) {
  std::u16string units;
  ForEachDisplayUnit(Txt, [&units](std::u16string_view run) { units += run; });
  return units;
}

Millis ScriptTiming::MesLag(std::u16string_view Nakami) {
  std::uint64_t units = 0;
  ForEachDisplayUnit(Nakami, [&units](std::u16string_view run) { units += run.size(); });
  return SaturatingMul(units, MasSpeed_);
}

Millis ScriptTiming::InnerWait(std::u16string_view Txt) const {
  BracketText text(Txt);
  Millis sum = 0;
  std::size_t from = 0;
  for (std::size_t p = FindCodeUnit(Txt, u'\\', from); p != npos; p = FindCodeUnit(Txt, u'\\', from)) {
    from = p + 1;
    const char16_t c = At(Txt, p + 1);
    const char16_t c2 = At(Txt, p + 2);
    if (c == u'w' && IsAsciiDigit(c2)) {
      sum = SaturatingAdd(sum, Millis{c2 - u'0'} * 50 - MasSpeed_);
      continue;
    }
    if (!(c == u'_' && c2 == u'w' && At(Txt, p + 3) == u'[')) {
      if (c == u'\\') from = p + 2;  // the escaped backslash is skipped whole
      continue;
    }
    // The contents start right after «[»; the «]» that ends them is looked for one further on.
    const std::size_t close = text.NextClose(p + 5);
    if (close == npos) continue;
    if (const auto wait = ReadWaitValue(Txt.substr(p + 4, close - (p + 4)))) {
      sum = SaturatingAdd(sum, SaturatingSub(*wait, MasSpeed_));
    }
  }
  return sum;
}

Millis ScriptTiming::WaitTime(std::u16string_view Nakami, Millis s0, Millis s1) {
  Millis left = SaturatingSub(s1, s0);
  left = SaturatingSub(left, MesLag(Nakami));
  return SaturatingSub(left, InnerWait(Nakami));
}

}  // namespace mirelune
