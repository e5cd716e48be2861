#include "convert/segmenter.h"

#include "convert/conversion.h"
#include "convert/lines.h"
#include "timing/bracket_text.h"
#include "timing/code_units.h"

namespace mirelune {
namespace {

// The classes Mojisyu returns, by name; the numbers are the ones it has always returned.
enum MojiClass : int {
  kLineEnd = -1,          // CR
  kSpace = -2,            // space or ideographic space
  kOtherCharacter = 0,    // kana, kanji and everything else: one piece each
  kAsciiWord = 1,         // ASCII letter or digit
  kJoinsBefore = 2,       // small kana or Japanese punctuation
  kAsciiPunctuation = 3,  // ( ) . , ! ?
};

// ASCII letters, digits and punctuation run together into one piece.
constexpr bool InAsciiRun(int g) { return g == kAsciiWord || g == kAsciiPunctuation; }

// Small kana and Japanese punctuation, which join the character before them:
// ぁぃぅぇぉっゃゅょ、，？！・。．ー～‥…゜ﾟァィゥェォッャュョ
constexpr bool JoinsBefore(char16_t c) {
  // clang-format off
  switch (c) {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
    case 0x3085: case 0x3087: case 0x3001: case 0xFF0C: case 0xFF1F: case 0xFF01: case 0x30FB:
    case 0x3002: case 0xFF0E: case 0x30FC: case 0xFF5E: case 0x2025: case 0x2026: case 0x309C:
    case 0xFF9F: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3:
    case 0x30E3: case 0x30E5: case 0x30E7:
      return true;
    default:
      return false;
  }
  // clang-format on
}

// The class of an ASCII character.
constexpr int AsciiClass(char16_t c) {
  if (c == u'\r') return kLineEnd;
  if (c == u' ') return kSpace;
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return kAsciiWord;
  switch (c) {
    case u'(':
    case u')':
    case u'.':
    case u',':
    case u'!':
    case u'?': return kAsciiPunctuation;
    default: return kOtherCharacter;
  }
}

constexpr int CharClass(char16_t c) {
  if (c < 0x80) return AsciiClass(c);
  if (c == u'　') return kSpace;
  return JoinsBefore(c) ? kJoinsBefore : kOtherCharacter;
}

// The class of the character at i; beyond the end, an ordinary character's.
int ClassAt(std::u16string_view text, std::size_t i) { return i < text.size() ? CharClass(text[i]) : kOtherCharacter; }

}  // namespace

int Mojisyu(std::u16string_view Txt) { return Txt.empty() ? kOtherCharacter : CharClass(Txt.front()); }

std::u16string Conversion::Omake(std::u16string_view Tin) {
  BoundedText out(resultLimit_, Tin.size() * 2);
  for (auto line = LineAt(Tin, 0); line; line = LineAt(Tin, line->next())) {
    const std::u16string_view whole = line->in(Tin);
    if (line->empty() || whole.starts_with(u"//") || whole.starts_with(u'@')) {
      out.append(whole);
      continue;
    }
    // Positions below are within this line, CR LF included; tags that open the
    // rest of the line are looked for through one memo of the line's «]».
    BracketText text(whole);
    const std::size_t end = whole.size() - 2;
    std::size_t s = 0;
    do {
      int g = kOtherCharacter;
      for (;;) {
        const std::size_t tagsEnd = timing_.HeadTagEnd(text, s);
        out.append(whole.substr(s, tagsEnd - s));
        s = tagsEnd;
        g = ClassAt(whole, s);
        // A CR without its LF cannot end a piece; it is a character like any other.
        if (g == kLineEnd && !CrLfAt(whole, s)) g = kOtherCharacter;
        if (g != kSpace) break;
        // A space does not end the piece: it is joined to what follows it.
        out.append(whole[s]);
        ++s;
      }

      std::size_t length = 0;
      if (InAsciiRun(g)) {
        while (InAsciiRun(ClassAt(whole, s + length))) ++length;
        if (ClassAt(whole, s + length) == kSpace) ++length;
      } else if (g == kOtherCharacter) {
        // A surrogate pair is one character.
        length = PairStartsAt(whole, s) ? 2 : 1;
        const int next = ClassAt(whole, s + length);
        if (next == kJoinsBefore || next == kSpace || next == kAsciiPunctuation) ++length;
      } else if (g == kJoinsBefore) {
        length = 1;
      }
      out.append(whole.substr(s, length));
      s += length;

      // The last piece of a lyric line carries a line break for the host, unless an
      // empty line or the text's end follows.
      if (s >= end && line->next() < Tin.size() && !CrLfAt(Tin, line->next())) out.append(u"\\n");
      out.append(u"\r\n");
    } while (s < end);
  }
  return std::move(out).take();
}

}  // namespace mirelune
