#include "formats/lrc_writer.h"

#include "formats/lrc_time.h"

namespace mirelune::formats {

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

void AppendLrcLineTag(std::u16string& out, Millis time, int precision) {
  out.push_back(u'[');
  AppendLrcTime(out, time, precision);
  out.push_back(u']');
}

std::u16string WriteLrc(const LyricSheet& sheet, int precision) {
  std::u16string out;
  AppendLrcHead(out, sheet);
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    if (line.opensScriptLine && i > 0) out.append(u"\r\n");
    AppendLrcLineTag(out, line.start, precision);
    for (const ShownText& shown : line.texts) AppendOnOneLine(out, shown.text);
    out.append(u"\r\n");
  }
  return out;
}

}  // namespace mirelune::formats
