// The display lines of any script and every writer over them: no crash, no sanitizer
// report, no time beyond libFuzzer's -timeout; display lines well formed; and each written
// file read back gives the same times: LRC and Enhanced-LRC tags through the LRC reader's
// own time syntax, SRT cue times and ASS Dialogue times with their \k durations; and the
// cues those two write never overlap.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/result_limit.h"
#include "formats/ass_writer.h"
#include "formats/cue_times.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_time.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace mirelune;
using namespace mirelune::formats;

// Reads a written file from the front.
class Written {
 public:
  explicit Written(std::u16string_view text) : text_(text) {}

  void Expect(std::u16string_view part, const char* what) {
    fuzz::Check(text_.substr(pos_, part.size()) == part, what);
    pos_ += part.size();
  }
  // The text up to the next `close`, which is passed over.
  std::u16string_view Until(char16_t close, const char* what) {
    const std::size_t end = text_.find(close, pos_);
    fuzz::Check(end != std::u16string_view::npos, what);
    const std::u16string_view inside = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return inside;
  }
  // A decimal number up to `close`.
  Millis Number(char16_t close, const char* what) {
    const std::u16string_view digits = Until(close, what);
    fuzz::Check(!digits.empty(), what);
    Millis value = 0;
    for (const char16_t c : digits) {
      fuzz::Check(c >= u'0' && c <= u'9', what);
      value = value * 10 + (c - u'0');
    }
    return value;
  }
  void Skip(std::size_t count) { pos_ += count; }
  bool Peek(std::u16string_view part) const { return text_.substr(pos_, part.size()) == part; }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

Millis Rounded(Millis t, int precision) { return precision == 3 ? t : NearestCentiseconds(t) * 10; }

// The time inside an LRC tag, as the reader reads it.
void ExpectLrcTime(Written& file, char16_t close, Millis want, int precision, const char* what) {
  const LrcTime time = ReadLrcTime(file.Until(close, what));
  fuzz::Check(time.kind == LrcTimeKind::Time && time.millis == Rounded(want, precision), what);
}

void SkipHead(Written& file, const LyricSheet& sheet) {
  for (std::size_t i = 0; i < sheet.idTags.size(); ++i) file.Until(u'\n', "an ID tag line has no end");
  if (!sheet.idTags.empty()) file.Expect(u"\r\n", "no empty line after the ID tags");
}

void CheckLrc(const LyricSheet& sheet, int precision, bool enhanced) {
  const std::u16string text = enhanced ? WriteElrc(sheet, precision) : WriteLrc(sheet, precision);
  Written file(text);
  SkipHead(file, sheet);
  // Blank timed lines stand before the first display line that starts at or after them.
  auto blank = sheet.blankLines.begin();
  const auto expectBlankLinesUntil = [&](Millis time) {
    for (; blank != sheet.blankLines.end() && *blank <= time; ++blank) {
      file.Expect(u"[", "a blank timed line missing or out of time order");
      ExpectLrcTime(file, u']', *blank, precision, "a blank timed line reads back another time");
      file.Expect(u"\r\n", "a blank timed line holds text");
    }
  };
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    expectBlankLinesUntil(line.start);
    if (line.opensScriptLine && i > 0) file.Expect(u"\r\n", "no empty line between script lines");
    file.Expect(u"[", "a display line without its line tag");
    ExpectLrcTime(file, u']', line.start, precision, "the line tag reads back another time");
    for (const ShownText& shown : line.texts) {
      if (enhanced) {
        file.Expect(u"<", "a text element without its word tag");
        ExpectLrcTime(file, u'>', shown.time, precision, "a word tag reads back another time");
      }
      file.Skip(shown.text.size());
    }
    if (enhanced) {
      file.Expect(u"<", "a display line without its end tag");
      ExpectLrcTime(file, u'>', line.end, precision, "the end tag reads back another time");
    }
    file.Expect(u"\r\n", "a display line does not end where its text does");
  }
  expectBlankLinesUntil(kMillisMax);
  fuzz::Check(file.AtEnd(), "text after the last display line");
}

Millis SrtTime(Written& file, char16_t close, const char* what) {
  const Millis hours = file.Number(u':', what);
  const Millis minutes = file.Number(u':', what);
  const Millis seconds = file.Number(u',', what);
  const Millis millis = file.Number(close, what);
  fuzz::Check(minutes < 60 && seconds < 60 && millis < 1000, what);
  return ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
}

void CheckSrt(const LyricSheet& sheet, const std::vector<Millis>& cueEnds) {
  const std::u16string text = WriteSrt(sheet);
  Written file(text);
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    fuzz::Check(file.Number(u'\r', "a cue without its number") == static_cast<Millis>(i + 1), "cues misnumbered");
    file.Expect(u"\n", "a cue number without LF");
    fuzz::Check(SrtTime(file, u' ', "a cue's start") == sheet.lines[i].start, "a cue starts at another time");
    file.Expect(u"--> ", "a cue without its arrow");
    fuzz::Check(SrtTime(file, u'\r', "a cue's end") == cueEnds[i], "a cue ends at another time");
    file.Expect(u"\n", "a cue's times without LF");
    for (const ShownText& shown : sheet.lines[i].texts) file.Skip(shown.text.size());
    file.Expect(u"\r\n\r\n", "a cue's text does not end where the display line's does");
  }
  fuzz::Check(file.AtEnd(), "text after the last cue");
}

Millis AssTime(Written& file, const char* what) {
  const Millis hours = file.Number(u':', what);
  const Millis minutes = file.Number(u':', what);
  const Millis seconds = file.Number(u'.', what);
  const Millis hundredths = file.Number(u',', what);
  fuzz::Check(minutes < 60 && seconds < 60 && hundredths < 100, what);
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

void CheckAss(const LyricSheet& sheet, const std::vector<Millis>& cueEnds) {
  const std::u16string text = WriteAss(sheet);
  const std::size_t events = text.find(u"Dialogue: ");
  fuzz::Check(sheet.lines.empty() == (events == std::u16string::npos), "Dialogue lines do not match display lines");
  if (sheet.lines.empty()) return;
  Written file(std::u16string_view(text).substr(events));
  for (std::size_t n = 0; n < sheet.lines.size(); ++n) {
    const DisplayLine& line = sheet.lines[n];
    file.Expect(u"Dialogue: 0,", "a display line without its Dialogue");
    const Millis start = AssTime(file, "a Dialogue's start");
    const Millis end = AssTime(file, "a Dialogue's end");
    fuzz::Check(start == NearestCentiseconds(line.start) && end == NearestCentiseconds(cueEnds[n]),
                "a Dialogue has other times");
    file.Expect(u"Default,,0,0,0,,", "a Dialogue without its style and margins");
    Millis sum = 0;
    for (const ShownText& shown : line.texts) {
      file.Expect(u"{\\k", "a text element without its \\k");
      sum += file.Number(u'}', "a \\k without its duration");
      // Escaping adds one code unit before a brace and one after a backslash.
      for (const char16_t c : shown.text) file.Skip(c == u'{' || c == u'}' || c == u'\\' ? 2 : 1);
    }
    // The time the event stays up after the display line is an empty syllable.
    if (file.Peek(u"{\\k")) {
      file.Skip(3);
      sum += file.Number(u'}', "a \\k without its duration");
    }
    fuzz::Check(sum == end - start, "the \\k durations do not add up to the line's length");
    file.Expect(u"\r\n", "a Dialogue does not end where its text does");
  }
  fuzz::Check(file.AtEnd(), "text after the last Dialogue");
}

// Cues never end before they start, never outlast both their display line and the 5 s
// after its last word, and never overlap, in whatever order the lines start.
void CheckCues(const LyricSheet& sheet, const std::vector<Millis>& cueEnds) {
  std::vector<std::pair<Millis, Millis>> spans;
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    fuzz::Check(cueEnds[i] >= line.start, "a cue ends before it starts");
    fuzz::Check(cueEnds[i] <= std::max(line.end, line.texts.back().time + kLongestCueHold), "a cue stays up too long");
    if (cueEnds[i] > line.start) spans.emplace_back(line.start, cueEnds[i]);
  }
  std::ranges::sort(spans);
  for (std::size_t k = 1; k < spans.size(); ++k) fuzz::Check(spans[k - 1].second <= spans[k].first, "cues overlap");
}

void CheckSheet(const LyricSheet& sheet) {
  for (const DisplayLine& line : sheet.lines) {
    fuzz::Check(!line.texts.empty(), "a display line without text");
    fuzz::Check(line.start == line.texts.front().time && line.start >= 0, "a display line starts elsewhere");
    for (std::size_t i = 1; i < line.texts.size(); ++i) {
      fuzz::Check(line.texts[i].time >= line.texts[i - 1].time, "a display line's words go back in time");
    }
    fuzz::Check(line.end >= line.texts.back().time, "a display line ends before its last word");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  ConvertOptions options = fuzz::ReadOptions(bytes);
  options.ReverseMode = true;
  options.OmakeMode = false;
  const std::u16string script = bytes.RestAsUtf16();
  LyricSheet sheet;
  try {
    sheet = ReadDisplayLines(script, options);
  } catch (const ConversionTooLarge&) {
    return 0;  // the reverse mode would refuse this script too
  }
  CheckSheet(sheet);
  // Times past a day's worth of digits are still written; the checks read them back exactly
  // only while they fit the reading's arithmetic.
  for (const DisplayLine& line : sheet.lines) {
    if (line.end > 1'000'000'000'000) return 0;
  }
  if (!sheet.blankLines.empty() && sheet.blankLines.back() > 1'000'000'000'000) return 0;
  for (const int precision : {2, 3}) {
    CheckLrc(sheet, precision, false);
    CheckLrc(sheet, precision, true);
  }
  const std::vector<Millis> cueEnds = CueEnds(sheet.lines);
  CheckCues(sheet, cueEnds);
  CheckSrt(sheet, cueEnds);
  CheckAss(sheet, cueEnds);
  return 0;
}
