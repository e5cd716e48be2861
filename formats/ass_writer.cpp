#include "formats/ass_writer.h"

#include "formats/lrc_time.h"
#include "timing/decimal.h"

namespace mirelune::formats {
namespace {

constexpr std::u16string_view kHead =
    u"[Script Info]\r\n"
    u"; Karaoke lyrics written by mirelune-convert\r\n"
    u"ScriptType: v4.00+\r\n"
    u"WrapStyle: 0\r\n"
    u"ScaledBorderAndShadow: yes\r\n"
    u"PlayResX: 1280\r\n"
    u"PlayResY: 720\r\n"
    u"\r\n"
    u"[V4+ Styles]\r\n"
    u"Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    u"Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    u"MarginR, MarginV, Encoding\r\n"
    u"Style: Default,Noto Sans CJK JP,48,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,"
    u"40,40,40,1\r\n"
    u"\r\n"
    u"[Events]\r\n"
    u"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// H:MM:SS.cc for a time in whole centiseconds.
void AppendAssTime(std::u16string& out, Millis centiseconds) {
  AppendDecimal(out, centiseconds / 360000);
  out.push_back(u':');
  AppendDecimal(out, centiseconds / 6000 % 60, 2);
  out.push_back(u':');
  AppendDecimal(out, centiseconds / 100 % 60, 2);
  out.push_back(u'.');
  AppendDecimal(out, centiseconds % 100, 2);
}

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == u'{' || c == u'}') {
      out.push_back(u'\\');
      out.push_back(c);
    } else if (c == u'\\') {
      out.push_back(c);
      out.push_back(u'\u2060');
    } else {
      out.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
    }
  }
}

}  // namespace

std::u16string WriteAss(const LyricSheet& sheet) {
  std::u16string out(kHead);
  for (const DisplayLine& line : sheet.lines) {
    const Millis start = NearestCentiseconds(line.start);
    const Millis end = NearestCentiseconds(line.end);
    out.append(u"Dialogue: 0,");
    AppendAssTime(out, start);
    out.push_back(u',');
    AppendAssTime(out, end);
    out.append(u",Default,,0,0,0,,");
    for (std::size_t i = 0; i < line.texts.size(); ++i) {
      const Millis from = NearestCentiseconds(line.texts[i].time);
      const Millis to = i + 1 < line.texts.size() ? NearestCentiseconds(line.texts[i + 1].time) : end;
      out.append(u"{\\k");
      AppendDecimal(out, to - from);
      out.push_back(u'}');
      AppendEscaped(out, line.texts[i].text);
    }
    out.append(u"\r\n");
  }
  return out;
}

}  // namespace mirelune::formats
