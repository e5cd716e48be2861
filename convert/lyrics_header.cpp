#include "convert/lyrics_header.h"

#include <string>
#include <utility>

#include "convert/conversion.h"
#include "convert/lines.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"

namespace mirelune {
namespace {

// Where the first "\_q" of the value stands, if it stands before the first "%ILYX".
std::size_t LeadingQTag(std::u16string_view value) {
  const std::size_t q = value.find(kNoWaitTag);
  const std::size_t marker = value.find(kHeaderMarker);
  return q != npos && marker != npos && q < marker ? q : npos;
}

}  // namespace

std::optional<LyricsHeader> FindLyricsHeader(std::u16string_view text) {
  // "@" is rare in lyrics, unlike the CR LF in front of the key: look for it first.
  std::size_t lineStart = FindCodeUnit(text, u'@');
  for (; lineStart != npos; lineStart = FindCodeUnit(text, u'@', lineStart + 1)) {
    const bool atLineStart =
        lineStart == 0 || (lineStart >= 2 && text[lineStart - 2] == u'\r' && text[lineStart - 1] == u'\n');
    if (atLineStart && text.substr(lineStart).starts_with(kHeaderKey)) break;
  }
  if (lineStart == npos) return std::nullopt;
  const std::size_t valueStart = lineStart + kHeaderKey.size();
  const auto line = LineAt(text, lineStart);
  return LyricsHeader{lineStart, valueStart, line ? line->end : text.size(), line.has_value()};
}

bool QTagLeadsMarker(std::u16string_view value) { return LeadingQTag(value) != npos; }

bool LyricsHeaderAsksForQTag(std::u16string_view text) {
  const std::optional<LyricsHeader> header = FindLyricsHeader(text);
  if (!header || !header->hasLineBreak) return false;
  return QTagLeadsMarker(text.substr(header->valueStart, header->valueEnd - header->valueStart));
}

bool LyricsHeaderLacksMarker(std::u16string_view text) {
  const std::optional<LyricsHeader> header = FindLyricsHeader(text);
  if (!header) return false;
  // The value segment runs up to and including the CR LF that ends the header line.
  const std::size_t segmentEnd = header->hasLineBreak ? header->valueEnd + 2 : header->valueEnd;
  return text.substr(header->valueStart, segmentEnd - header->valueStart).find(kHeaderMarker) == npos;
}

std::u16string Conversion::AddQTag(std::u16string Txt) const {
  std::u16string out = std::move(Txt);
  // A header on the first line gets an empty line in front of it, whatever follows.
  if (out.starts_with(kHeaderKey)) out.insert(0, u"\r\n");

  const auto header = FindLyricsHeader(out);
  if (!header) {
    if (options_.QTag) {
      out += kDefaultHeader;
      out += u"\r\n";
    }
    return out;
  }

  // The value segment runs up to and including the CR LF that ends the header line.
  const std::size_t segmentEnd = header->hasLineBreak ? header->valueEnd + 2 : header->valueEnd;
  const std::u16string_view value =
      std::u16string_view(out).substr(header->valueStart, segmentEnd - header->valueStart);
  const bool hasMarker = value.find(kHeaderMarker) != npos;
  const std::size_t leadingQ = LeadingQTag(value);

  if (options_.QTag) {
    if (!hasMarker) {
      out += kHeaderFailure;
      out += u"\r\n";
    } else if (leadingQ == npos) {
      out.insert(header->valueStart, kNoWaitTag);
    }
  } else if (leadingQ != npos) {
    out.erase(header->valueStart + leadingQ, kNoWaitTag.size());
  }
  return out;
}

}  // namespace mirelune
