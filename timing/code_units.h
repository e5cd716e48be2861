#pragma once
// Tests on UTF-16 code units and ASCII characters, written once for every layer: the converters, the command
// line's codecs, the window, the tests and the fuzz targets. A character outside the
// Basic Multilingual Plane is two code units, a surrogate pair; cutting between them
// would write two broken characters.

#include <cstddef>
#include <string_view>

namespace mirelune {

// "Not found" for every search over a text of code units.
inline constexpr std::size_t npos = std::u16string_view::npos;

// True for the ASCII digits 0 to 9 only (full-width digits are not digits here).
constexpr bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// True for the ASCII letters A to Z and a to z only.
constexpr bool IsAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// An ASCII capital as its small letter; every other character as it is. Names that
// programs match without regard to case (LRC keys, encodings) are ASCII, so the
// locale's rules, which fold more, must not apply.
template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// True when `a` and `b` differ at most in the case of ASCII letters.
template <typename Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// True for the first code unit of a surrogate pair (U+D800 to U+DBFF).
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// True for the second code unit of a surrogate pair (U+DC00 to U+DFFF).
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True for either half of a surrogate pair.
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// True when a surrogate pair starts at i.
constexpr bool PairStartsAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// True when a CR LF, the end of a line as the converters read it, starts at i.
constexpr bool CrLfAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n';
}

// Where the line break at i of a text of bytes or code units ends: after a CR LF, or
// after a CR or an LF alone. Every line break a file may hold ends a line.
template <typename Char>
constexpr std::size_t LineBreakEnd(std::basic_string_view<Char> text, std::size_t i) {
  return text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n') ? i + 2 : i + 1;
}

// The character a surrogate pair stands for.
constexpr char32_t CodePointOfPair(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// The surrogate pair of a character above U+FFFF.
constexpr char16_t HighSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

}  // namespace mirelune
