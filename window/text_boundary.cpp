#include "window/text_boundary.h"

#include <cstdint>
#include <cstring>

#include "convert/lyrics_header.h"
#include "service/form_model.h"

namespace mirelune {

namespace {

constexpr bool IsEditorLineBreak(char16_t c) { return c == u'\n' || c == u'\u2029' || c == u'\u2028'; }

constexpr std::uint64_t kLanes = 0x0001000100010001;  // one in each of four UTF-16 units

// Whether one of the four units packed in `word` is zero (exact; no false hits).
constexpr bool HasZeroUnit(std::uint64_t word) { return ((word - kLanes) & ~word & (kLanes << 15)) != 0; }

// The first line break at or after `p`, or `end`. A whole TextIN passes through here on
// every Convert, so it tests four units at a time: LF, and U+2028/U+2029 as one pair.
const char16_t* NextLineBreak(const char16_t* p, const char16_t* const end) {
  for (; end - p >= 4; p += 4) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (HasZeroUnit(word ^ (kLanes * u'\n')) || HasZeroUnit((word | kLanes) ^ (kLanes * u'\u2029'))) break;
  }
  while (p != end && !IsEditorLineBreak(*p)) ++p;
  return p;
}

QStringView AsQStringView(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())); }

}  // namespace

std::u16string ToCrLf(QStringView raw) {
  const char16_t* p = raw.utf16();
  const char16_t* const end = p + raw.size();
  std::u16string text;
  text.reserve(std::size_t(raw.size()) + std::size_t(raw.size()) / 8 + 2);
  for (;;) {
    const char16_t* const lineBreak = NextLineBreak(p, end);
    text.append(p, std::size_t(lineBreak - p));
    if (lineBreak == end) return text;
    text.append(u"\r\n");
    p = lineBreak + 1;
  }
}

QString ShownText(std::u16string_view text) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QString CopiedText(QStringView selected) {
  QString text = selected.toString();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

bool HeaderAsksForQTag(QStringView raw) {
  // Most texts hold no header key at all; they need no CR LF copy of the whole text.
  if (!raw.contains(AsQStringView(kHeaderKey))) return false;
  const std::u16string text = ToCrLf(raw);
  return HeaderAsksForQTag(std::u16string_view(text));
}

}  // namespace mirelune
