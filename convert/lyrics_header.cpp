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
    const bool atLineStart = lineStart == 0 || (lineStart >= 2 && CrLfAt(text, lineStart - 2));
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

bool HeaderStageInParts::IsPlain(std::u16string_view part) {
  return part.empty() || (part.ends_with(u"\r\n") && !FindLyricsHeader(part));
}

bool HeaderStageInParts::TakeAsItIs(std::u16string_view part) {
  if (!heldBack_.empty()) return false;
  if (!part.empty()) started_ = true;
  return true;
}

std::u16string HeaderStageInParts::Add(std::u16string part) {
  std::u16string text;
  if (heldBack_.empty()) {
    text = std::move(part);
  } else {
    text = std::move(heldBack_);
    text += part;
    heldBack_.clear();
  }
  // A line without its CR LF yet waits for the rest of it: the stage reads whole lines.
  if (!text.ends_with(u"\r\n")) {
    const std::size_t lastBreak = text.rfind(u"\r\n");
    const std::size_t lastLine = lastBreak == npos ? 0 : lastBreak + 2;
    heldBack_.assign(text, lastLine);
    text.resize(lastLine);
  }
  Edit(text);
  return text;
}

std::u16string HeaderStageInParts::Finish() {
  std::u16string end = std::move(heldBack_);
  heldBack_.clear();
  Edit(end);
  if (!headerSeen_ && qTag_) {
    end += kDefaultHeader;
    end += u"\r\n";
  }
  if (failureLine_) {
    end += kHeaderFailure;
    end += u"\r\n";
  }
  return end;
}

void HeaderStageInParts::Edit(std::u16string& lines) {
  if (lines.empty()) return;
  if (!started_) {
    started_ = true;
    // A header on the first line gets an empty line in front of it, whatever follows.
    if (lines.starts_with(kHeaderKey)) lines.insert(0, u"\r\n");
  }
  if (headerSeen_) return;
  const auto header = FindLyricsHeader(lines);
  if (!header) return;
  headerSeen_ = true;

  // The value segment runs up to and including the CR LF that ends the header line.
  const std::size_t segmentEnd = header->hasLineBreak ? header->valueEnd + 2 : header->valueEnd;
  const std::u16string_view value =
      std::u16string_view(lines).substr(header->valueStart, segmentEnd - header->valueStart);
  const bool hasMarker = value.find(kHeaderMarker) != npos;
  const std::size_t leadingQ = LeadingQTag(value);

  if (qTag_) {
    if (!hasMarker) {
      failureLine_ = true;
    } else if (leadingQ == npos) {
      lines.insert(header->valueStart, kNoWaitTag);
    }
  } else if (leadingQ != npos) {
    lines.erase(header->valueStart + leadingQ, kNoWaitTag.size());
  }
}

std::u16string Conversion::AddQTag(std::u16string Txt) const {
  HeaderStageInParts stage(options_.QTag);
  std::u16string out = stage.Add(std::move(Txt));
  out += stage.Finish();
  return out;
}

}  // namespace mirelune
