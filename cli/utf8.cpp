#include "cli/utf8.h"

#include <cstdint>

#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the sequence a lead byte opens and the bits it carries; 0 for bytes
// that open none. F5 to F7 open four-byte forms that can only hold values above
// U+10FFFF, and are read as such so that the message names that problem.
struct Lead {
  std::size_t length;
  char32_t bits;
};
constexpr Lead ReadLead(unsigned char b) {
  if (b >= 0xC0 && b <= 0xDF) return {2, char32_t{b} & 0x1Fu};
  if (b >= 0xE0 && b <= 0xEF) return {3, char32_t{b} & 0x0Fu};
  if (b >= 0xF0 && b <= 0xF7) return {4, char32_t{b} & 0x07u};
  return {0, 0};
}

// The smallest value that needs a sequence of each length; anything less is overlong.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

void AppendCodePoint(std::u16string& text, char32_t value) {
  if (value < 0x10000) {
    text.push_back(static_cast<char16_t>(value));
    return;
  }
  text.push_back(HighSurrogateOf(value));
  text.push_back(LowSurrogateOf(value));
}

void AppendUtf8(std::string& out, char32_t value) {
  auto put = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  if (value < 0x80) {
    put(value);
  } else if (value < 0x800) {
    put(0xC0 | (value >> 6));
    put(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    put(0xE0 | (value >> 12));
    put(0x80 | ((value >> 6) & 0x3F));
    put(0x80 | (value & 0x3F));
  } else {
    put(0xF0 | (value >> 18));
    put(0x80 | ((value >> 12) & 0x3F));
    put(0x80 | ((value >> 6) & 0x3F));
    put(0x80 | (value & 0x3F));
  }
}

Unexpected<BadBytes> Failure(DecodeProblem problem, std::size_t offset) {
  return Unexpected{BadBytes{problem, offset}};
}

}  // namespace

Decoded DecodeUtf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text.push_back(b);
      ++i;
      continue;
    }
    if (IsContinuation(b)) return Failure(DecodeProblem::StrayContinuation, i);
    const Lead lead = ReadLead(b);
    if (lead.length == 0) return Failure(DecodeProblem::InvalidByte, i);

    char32_t value = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
      if (i + k >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[i + k]))) {
        return Failure(DecodeProblem::Truncated, i);
      }
      value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    }
    if (value < kSmallestOfLength[lead.length]) return Failure(DecodeProblem::Overlong, i);
    if (IsSurrogate(value)) return Failure(DecodeProblem::Surrogate, i);
    if (value > 0x10FFFF) return Failure(DecodeProblem::AboveUnicode, i);
    AppendCodePoint(text, value);
    i += lead.length;
  }
  return text;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (PairStartsAt(text, i)) {
      AppendUtf8(out, CodePointOfPair(c, text[i + 1]));
      ++i;
    } else if (IsSurrogate(c)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace mirelune::cli
