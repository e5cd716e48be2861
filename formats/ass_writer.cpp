/*
 * Writes a LyricSheet as an ASS karaoke script: the fixed header, then one Dialogue per display
 * line, starting at the line's start rounded to centiseconds and ending at its CueEnds end. Each
 * text element gets a \k duration and escaped text, and a trailing textless \k covers the time
 * after the line's end.
 */
#include "formats/ass_writer.h"

#include <algorithm>
#include <vector>

#include "formats/cue_times.h"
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
  // Hours are taken without a modulo; 123456 cs gives 0:20:34.56.
  AppendDecimal(out, centiseconds / 360000);
  out.push_back(u':');
  AppendDecimal(out, centiseconds / 6000 % 60, 2);
  out.push_back(u':');
  AppendDecimal(out, centiseconds / 100 % 60, 2);
  out.push_back(u'.');
  AppendDecimal(out, centiseconds % 100, 2);
}

// Durations are never negative: element times never decrease, a line's end is never before its
// last element, and the clamp to the event's end keeps that order.
void AppendKaraoke(std::u16string& out, Millis centiseconds) {
  out.append(u"{\\k");
  AppendDecimal(out, centiseconds, 1);
  out.push_back(u'}');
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
      // A CR or LF held as text becomes a space, since a raw break would end the Dialogue line.
      out.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
    }
  }
}

}  // namespace

std::u16string WriteAss(const LyricSheet& sheet) {
  std::u16string out(kHead);
  // One cue end per line, in the order of sheet.lines, so index n pairs a line with its end.
  const std::vector<Millis> cueEnds = CueEnds(sheet.lines);
  for (std::size_t n = 0; n < sheet.lines.size(); ++n) {
    const DisplayLine& line = sheet.lines[n];
    const Millis start = NearestCentiseconds(line.start);
    const Millis end = NearestCentiseconds(cueEnds[n]);
    out.append(u"Dialogue: 0,");
    AppendAssTime(out, start);
    out.push_back(u',');
    AppendAssTime(out, end);
    out.append(u",Default,,0,0,0,,");
    // A character the next line cuts off is never highlighted: it starts at the event's end.
    const auto karaokeTime = [&](Millis time) { return std::min(NearestCentiseconds(time), end); };
    const Millis shownUntil = karaokeTime(line.end);
    for (std::size_t i = 0; i < line.texts.size(); ++i) {
      const Millis from = karaokeTime(line.texts[i].time);
      // Each element lasts until the next one's rounded time, so rounding never adds up along the
      // line: elements at 12004 ms and 12056 ms become 1200 and 1206 cs, a \k6.
      const Millis to = i + 1 < line.texts.size() ? karaokeTime(line.texts[i + 1].time) : shownUntil;
      AppendKaraoke(out, to - from);
      AppendEscaped(out, line.texts[i].text);
    }
    if (shownUntil < end) AppendKaraoke(out, end - shownUntil);
    out.append(u"\r\n");
  }
  return out;
}

}  // namespace mirelune::formats
