#include "formats/elrc_writer.h"

#include "formats/lrc_time.h"
#include "formats/lrc_writer.h"

namespace mirelune::formats {
namespace {

void AppendWordTag(std::u16string& out, Millis time, int precision) {
  out.push_back(u'<');
  AppendLrcTime(out, time, precision);
  out.push_back(u'>');
}

}  // namespace

std::u16string WriteElrc(const LyricSheet& sheet, int precision) {
  std::u16string out;
  AppendLrcHead(out, sheet);
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    if (line.opensScriptLine && i > 0) out.append(u"\r\n");
    AppendLrcLineTag(out, line.start, precision);
    for (const ShownText& shown : line.texts) {
      AppendWordTag(out, shown.time, precision);
      AppendOnOneLine(out, shown.text);
    }
    AppendWordTag(out, line.end, precision);
    out.append(u"\r\n");
  }
  return out;
}

}  // namespace mirelune::formats
