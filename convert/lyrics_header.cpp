#include "convert/lyrics_header.h"

#include <string>

#include "convert/conversion.h"

namespace mirelune {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// Where the first "\_q" of the value stands, if it stands before the first "%ILYX".
std::size_t LeadingQTag(std::u16string_view value) {
  const std::size_t q = value.find(kNoWaitTag);
  const std::size_t marker = value.find(kHeaderMarker);
  return q != npos && marker != npos && q < marker ? q : npos;
}

}  // namespace

std::optional<LyricsHeader> FindLyricsHeader(std::u16string_view text) {
  std::size_t lineStart = 0;
  if (!text.starts_with(kHeaderKey)) {
    std::u16string pattern = u"\r\n";
    pattern += kHeaderKey;
    const std::size_t found = text.find(pattern);
    if (found == npos) return std::nullopt;
    lineStart = found + 2;
  }
  const std::size_t valueStart = lineStart + kHeaderKey.size();
  const std::size_t lineBreak = text.find(u"\r\n", valueStart);
  return LyricsHeader{lineStart, valueStart, lineBreak == npos ? text.size() : lineBreak, lineBreak != npos};
}

bool QTagLeadsMarker(std::u16string_view value) { return LeadingQTag(value) != npos; }

std::u16string Conversion::AddQTag(std::u16string_view Txt) {
  std::u16string out;
  // A header on the first line gets an empty line in front of it, whatever follows.
  if (Txt.starts_with(kHeaderKey)) out = u"\r\n";
  out += Txt;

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
  const std::u16string_view value = std::u16string_view(out).substr(header->valueStart, segmentEnd - header->valueStart);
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
