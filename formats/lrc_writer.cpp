#include "formats/lrc_writer.h"

#include "formats/lrc_time.h"

namespace mirelune::formats {

namespace {

// The ID tags of `sheet`, one per line, and an empty line after them when there are any.
void AppendLrcHead(std::u16string& out, const LyricSheet& sheet) {
  for (const LyricIdTag& id : sheet.idTags) {
    out.push_back(u'[');
    out.append(id.key);
    out.push_back(u':');
    AppendOnOneLine(out, id.value);
    out.append(u"]\r\n");
  }
  if (!sheet.idTags.empty()) out.append(u"\r\n");
}

// `open` time `close`, as LRC writes a line tag («[…]») or a word tag («<…>»).
void AppendTimeTag(std::u16string& out, char16_t open, Millis time, int precision, char16_t close) {
  out.push_back(open);
  AppendLrcTime(out, time, precision);
  out.push_back(close);
}

}  // namespace

std::u16string WriteLrcLines(const LyricSheet& sheet, int precision, bool wordTags) {
  std::u16string out;
  AppendLrcHead(out, sheet);
  // A blank timed line goes before the first display line that starts at or after it, so
  // that a line starting at the same moment is shown, not cleared.
  auto blank = sheet.blankLines.begin();
  const auto appendBlankLinesUntil = [&](Millis time) {
    for (; blank != sheet.blankLines.end() && *blank <= time; ++blank) {
      AppendTimeTag(out, u'[', *blank, precision, u']');
      out.append(u"\r\n");
    }
  };
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    appendBlankLinesUntil(line.start);
    if (line.opensScriptLine && i > 0) out.append(u"\r\n");
    AppendTimeTag(out, u'[', line.start, precision, u']');
    for (const ShownText& shown : line.texts) {
      if (wordTags) AppendTimeTag(out, u'<', shown.time, precision, u'>');
      AppendOnOneLine(out, shown.text);
    }
    if (wordTags) AppendTimeTag(out, u'<', line.end, precision, u'>');
    out.append(u"\r\n");
  }
  appendBlankLinesUntil(kMillisMax);
  return out;
}

std::u16string WriteLrc(const LyricSheet& sheet, int precision) { return WriteLrcLines(sheet, precision, false); }

}  // namespace mirelune::formats
