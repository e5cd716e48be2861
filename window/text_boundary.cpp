#include "window/text_boundary.h"

#include "convert/lyrics_header.h"

namespace mirelune {

namespace {

constexpr bool IsEditorLineBreak(char16_t c) { return c == u'\n' || c == u'\u2029' || c == u'\u2028'; }

QStringView AsQStringView(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())); }

}  // namespace

std::u16string ToCrLf(QStringView raw) {
  std::u16string text;
  text.reserve(std::size_t(raw.size()) + std::size_t(raw.size()) / 16 + 2);
  const char16_t* const units = raw.utf16();
  const std::size_t size = std::size_t(raw.size());
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!IsEditorLineBreak(units[i])) continue;
    text.append(units + runStart, i - runStart);
    text.append(u"\r\n");
    runStart = i + 1;
  }
  text.append(units + runStart, size - runStart);
  return text;
}

QString FromCrLf(std::u16string_view text) {
  QString shown;
  shown.reserve(qsizetype(text.size()));
  std::size_t runStart = 0;
  for (std::size_t lineBreak = text.find(u"\r\n"); lineBreak != std::u16string_view::npos;
       lineBreak = text.find(u"\r\n", runStart)) {
    shown.append(AsQStringView(text.substr(runStart, lineBreak - runStart)));
    shown.append(u'\n');
    runStart = lineBreak + 2;
  }
  shown.append(AsQStringView(text.substr(runStart)));
  return shown;
}

bool HeaderAsksForQTag(QStringView raw) {
  // Most texts hold no header key at all; they need no CR LF copy of the whole text.
  if (!raw.contains(AsQStringView(kHeaderKey))) return false;
  const std::u16string text = ToCrLf(raw);
  const std::optional<LyricsHeader> header = FindLyricsHeader(text);
  if (!header || !header->hasLineBreak) return false;
  return QTagLeadsMarker(std::u16string_view(text).substr(header->valueStart, header->valueEnd - header->valueStart));
}

}  // namespace mirelune
