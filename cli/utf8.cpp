#include "cli/utf8.h"

#include <cstddef>
#include <cstdint>

#include "timing/code_units.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The most three-byte characters the codec reads or writes in one step.
constexpr std::size_t kThreeByteRun = 16;

// The smallest value that needs a sequence of each length; anything less is overlong.
constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// Output gathered in a buffer that stays in the cache and appended to the result in
// bulk: the result, reserved up front, is touched only as far as it is filled, and no
// unit is written through the string's own bounds checks one at a time.
template <typename Unit>
class ChunkWriter {
 public:
  static constexpr std::size_t kMostAtOnce = 48;  // the most units one Room call may ask for

  explicit ChunkWriter(std::basic_string<Unit>& out) : out_(out) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;
  ~ChunkWriter() = default;

  // Where the next `count` (at most kMostAtOnce) units go; Advance says how many were written.
  Unit* Room(std::size_t count) {
    if (kSize - used_ < count) Flush();
    return buffer_ + used_;
  }
  void Advance(std::size_t count) { used_ += count; }
  void Put(Unit unit) {
    *Room(1) = unit;
    ++used_;
  }
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 1 << 13;
  std::basic_string<Unit>& out_;
  Unit buffer_[kSize];
  std::size_t used_ = 0;
};

// The decoder behind both public forms. With `kToCrLf` every line break is written as
// CR LF. Returns the byte offset and kind of the first bad sequence, if any.
template <bool kToCrLf>
Expected<std::size_t, BadBytes> DecodeInto(std::string_view bytes, std::u16string& text) {
  const auto* const p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  ChunkWriter<char16_t> out(text);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b >= 0x80) {
      // Kana and kanji, most of a Japanese lyric, take three bytes and come in runs: a run
      // is read three bytes to a unit, each checked as a whole, until something else comes.
      if ((b & 0xF0) == 0xE0) {
        char16_t* const room = out.Room(kThreeByteRun);
        std::size_t made = 0;
        while (made < kThreeByteRun && n - i >= 3) {
          const std::uint32_t sequence = p[i] | std::uint32_t{p[i + 1]} << 8 | std::uint32_t{p[i + 2]} << 16;
          if ((sequence & 0xC0C0F0u) != 0x8080E0u) break;
          const std::uint32_t value =
              (sequence & 0x0Fu) << 12 | (sequence & 0x3F00u) >> 2 | (sequence & 0x3F0000u) >> 16;
          if (value < 0x800 || IsSurrogate(value)) break;  // overlong or a surrogate: named below
          room[made++] = static_cast<char16_t>(value);
          i += 3;
        }
        out.Advance(made);
        if (made > 0) continue;
      }
      if (IsContinuation(b)) return Unexpected{BadBytes{DecodeProblem::StrayContinuation, i}};
      const Lead lead = ReadLead(b);
      if (lead.length == 0) return Unexpected{BadBytes{DecodeProblem::InvalidByte, i}};
      char32_t value = lead.bits;
      for (std::size_t k = 1; k < lead.length; ++k) {
        if (i + k >= n || !IsContinuation(p[i + k])) return Unexpected{BadBytes{DecodeProblem::Truncated, i}};
        value = (value << 6) | (p[i + k] & 0x3Fu);
      }
      if (value < kSmallestOfLength[lead.length]) return Unexpected{BadBytes{DecodeProblem::Overlong, i}};
      if (IsSurrogate(value)) return Unexpected{BadBytes{DecodeProblem::Surrogate, i}};
      if (value > 0x10FFFF) return Unexpected{BadBytes{DecodeProblem::AboveUnicode, i}};
      if (value < 0x10000) {
        out.Put(static_cast<char16_t>(value));
      } else {
        char16_t* const room = out.Room(2);
        room[0] = HighSurrogateOf(value);
        room[1] = LowSurrogateOf(value);
        out.Advance(2);
      }
      i += lead.length;
      continue;
    }
    if (kToCrLf && (b == '\r' || b == '\n')) {
      char16_t* const room = out.Room(2);
      room[0] = u'\r';
      room[1] = u'\n';
      out.Advance(2);
      i += b == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
      continue;
    }
#if defined(__SSE2__)
    if (n - i >= 16) {
      // A run of ASCII: sixteen bytes widened at once, of which those before the first
      // byte that needs a closer look (not ASCII, or a line break to rewrite) are kept.
      // The byte at i is plain ASCII, so the run moves on by one at least.
      const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      char16_t* const room = out.Room(16);
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(room), _mm_unpacklo_epi8(bytes16, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(room + 8), _mm_unpackhi_epi8(bytes16, zero));
      unsigned special = static_cast<unsigned>(_mm_movemask_epi8(bytes16));
      if constexpr (kToCrLf) {
        special |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8('\r'))) |
                                         _mm_movemask_epi8(_mm_cmpeq_epi8(bytes16, _mm_set1_epi8('\n'))));
      }
      const std::size_t ascii = special == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(special));
      out.Advance(ascii);
      i += ascii;
      continue;
    }
#endif
    out.Put(b);
    ++i;
  }
  out.Flush();
  return i;
}

// Puts the UTF-8 bytes of one value that is not ASCII.
void PutMultiByte(ChunkWriter<char>& out, char32_t value) {
  char* const room = out.Room(4);
  auto put = [room](std::size_t at, std::uint32_t b) { room[at] = static_cast<char>(b); };
  if (value < 0x800) {
    put(0, 0xC0 | (value >> 6));
    put(1, 0x80 | (value & 0x3F));
    out.Advance(2);
  } else if (value < 0x10000) {
    put(0, 0xE0 | (value >> 12));
    put(1, 0x80 | ((value >> 6) & 0x3F));
    put(2, 0x80 | (value & 0x3F));
    out.Advance(3);
  } else {
    put(0, 0xF0 | (value >> 18));
    put(1, 0x80 | ((value >> 12) & 0x3F));
    put(2, 0x80 | ((value >> 6) & 0x3F));
    put(3, 0x80 | (value & 0x3F));
    out.Advance(4);
  }
}

// The encoder behind both public forms: each CR LF is written as `lineBreak`.
void EncodeInto(std::u16string_view text, LineBreak lineBreak, std::string& bytes) {
  const bool rewriteBreaks = lineBreak != LineBreak::CrLf;
  const char breakByte = lineBreak == LineBreak::Cr ? '\r' : '\n';
  const char16_t* const p = text.data();
  const std::size_t n = text.size();
  ChunkWriter<char> out(bytes);
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = p[i];
    if (c >= 0x80) {
      if (c >= 0x800 && !IsSurrogate(c)) {
        // Kana and kanji, most of a Japanese lyric, three bytes each, written a run at a time.
        char* const room = out.Room(3 * kThreeByteRun);
        std::size_t made = 0;
        for (std::size_t k = 0; k < kThreeByteRun && i < n && p[i] >= 0x800 && !IsSurrogate(p[i]); ++k, ++i) {
          room[made] = static_cast<char>(0xE0 | (p[i] >> 12));
          room[made + 1] = static_cast<char>(0x80 | ((p[i] >> 6) & 0x3F));
          room[made + 2] = static_cast<char>(0x80 | (p[i] & 0x3F));
          made += 3;
        }
        out.Advance(made);
      } else if (PairStartsAt(text, i)) {
        PutMultiByte(out, CodePointOfPair(c, p[i + 1]));
        i += 2;
      } else {
        PutMultiByte(out, IsSurrogate(c) ? char32_t{0xFFFD} : char32_t{c});
        ++i;
      }
      continue;
    }
    if (rewriteBreaks && c == u'\r' && i + 1 < n && p[i + 1] == u'\n') {
      out.Put(breakByte);
      i += 2;
      continue;
    }
#if defined(__SSE2__)
    if (n - i >= 8) {
      // A run of ASCII: eight units narrowed at once, of which those before the first
      // unit that needs a closer look (not ASCII, or a CR to rewrite) are kept. The unit
      // at i is written as it is, so the run moves on by one at least.
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      char* const room = out.Room(8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(room), _mm_packus_epi16(units, units));
      const __m128i zero = _mm_setzero_si128();
      unsigned special =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x80)), zero))) ^
          0xFFFFu;
      if (rewriteBreaks) {
        // A CR at i is not a CR LF (those were taken above) and is written as it is.
        special |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_set1_epi16('\r')))) & ~3u;
      }
      const std::size_t ascii = special == 0 ? 8 : static_cast<std::size_t>(__builtin_ctz(special)) / 2;
      out.Advance(ascii);
      i += ascii;
      continue;
    }
#endif
    out.Put(static_cast<char>(c));
    ++i;
  }
  out.Flush();
}

}  // namespace

Decoded DecodeUtf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  const Expected<std::size_t, BadBytes> decoded = DecodeInto<false>(bytes, text);
  if (!decoded) return Unexpected{decoded.error()};
  return text;
}

Decoded DecodeUtf8ToCrLf(std::string_view bytes) {
  std::u16string text;
  // Each byte gives at most one unit, a line break at most two; reserved memory that is
  // never written is never given pages.
  text.reserve(2 * bytes.size());
  const Expected<std::size_t, BadBytes> decoded = DecodeInto<true>(bytes, text);
  if (!decoded) return Unexpected{decoded.error()};
  return text;
}

Expected<FormedText, BadBytes> DecodeUtf8ToConversionForm(std::string_view bytes) {
  FormedText formed;
  std::size_t skipped = 0;
  if (bytes.starts_with(kUtf8ByteOrderMark)) {
    formed.form.byteOrderMark = true;
    skipped = kUtf8ByteOrderMark.size();
    bytes.remove_prefix(skipped);
  }
  formed.form.lineBreak = FirstLineBreak(bytes);
  // Each byte gives at most one unit, a line break at most two; reserved memory that is
  // never written is never given pages. Two more for the line break the conversion adds.
  formed.body.reserve(2 * bytes.size() + 2);
  const Expected<std::size_t, BadBytes> decoded = DecodeInto<true>(bytes, formed.body);
  if (!decoded) return Unexpected{BadBytes{decoded.error().problem, decoded.error().offset + skipped}};
  return formed;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(3 * text.size());
  EncodeInto(text, LineBreak::CrLf, bytes);
  return bytes;
}

std::string EncodeUtf8FromConversionForm(std::u16string_view result, TextForm form) {
  std::string bytes;
  bytes.reserve(3 * result.size() + kUtf8ByteOrderMark.size());
  if (form.byteOrderMark) bytes.append(kUtf8ByteOrderMark);
  EncodeInto(result, form.lineBreak, bytes);
  return bytes;
}

void AppendUtf8(std::u16string_view part, LineBreak lineBreak, std::string& bytes) {
  EncodeInto(part, lineBreak, bytes);
}

}  // namespace mirelune::cli
