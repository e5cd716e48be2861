#include "formats/display_lines.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "convert/elements.h"
#include "convert/result_limit.h"
#include "formats/lrc_keys.h"
#include "formats/lrc_time.h"
#include "timing/bracket_text.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"
#include "timing/script_timing.h"
#include "timing/time_tag.h"

namespace mirelune::formats {
namespace {

// «//key:value» with any key but the offset: the times of the script are those at which
// the lines are shown, so an offset written back would move them all a second time.
std::optional<LyricIdTag> ReadIdComment(std::u16string_view line) {
  if (!line.starts_with(u"//")) return std::nullopt;
  const std::size_t colon = LrcKeyEnd(line, 2);
  if (colon == 2 || colon >= line.size() || line[colon] != u':') return std::nullopt;
  const std::u16string_view key = line.substr(2, colon - 2);
  if (IsOffsetKey(key)) return std::nullopt;
  return LyricIdTag{key, line.substr(colon + 1)};
}

// «//[mm:ss.xx]»: a blank timed line of a lyric file, kept by the script as a comment.
std::optional<Millis> ReadBlankLineComment(std::u16string_view line) {
  if (!line.starts_with(u"//[") || !line.ends_with(u']')) return std::nullopt;
  const LrcTime time = ReadLrcTime(line.substr(3, line.size() - 4));
  // The reader writes these comments in the standard spelling only; a comment in another
  // (seconds past 59, a comma) is the user's own.
  if (time.kind != LrcTimeKind::Time || time.form != LrcTimeForm::Standard) return std::nullopt;
  return time.millis;
}

class Walk {
 public:
  Walk(std::u16string_view script, const ConvertOptions& options)
      : script_(script),
        brackets_(script),
        timing_(options.MasSpeed, options.TagNW),
        clock_(timing_, brackets_, options.MasSpeed),
        budget_(ResultLimit(script.size())) {}

  LyricSheet Read() {
    std::size_t start = 0;
    while (start < script_.size()) {
      // A last line without its CR LF counts like the others.
      const auto line = LineAt(start);
      const std::u16string_view text = script_.substr(start, line - start);
      if (CheckTTag(script_, start)) {
        ReadScriptLine(start + kTimeTagLength, ReadTTag(script_, start));
      } else if (const auto id = ReadIdComment(text)) {
        sheet_.idTags.push_back(*id);
      } else if (const auto blank = ReadBlankLineComment(text)) {
        sheet_.blankLines.push_back(*blank);
      }
      start = line + 2;
    }
    std::sort(sheet_.blankLines.begin(), sheet_.blankLines.end());
    return std::move(sheet_);
  }

 private:
  // Where the line that starts at `start` ends: its CR LF, or the text's end.
  std::size_t LineAt(std::size_t start) const {
    for (std::size_t cr = FindCodeUnit(script_, u'\r', start); cr != npos; cr = FindCodeUnit(script_, u'\r', cr + 1)) {
      if (CrLfAt(script_, cr)) return cr;
    }
    return script_.size();
  }

  // The reverse mode writes every element again, so a walk that would pass the bound of
  // its result is one the reverse mode would refuse.
  void Spend(std::size_t units) {
    if (units > budget_) throw ConversionTooLarge();
    budget_ -= units;
  }

  void ReadScriptLine(std::size_t s, Millis t) {
    DisplayLine current{0, 0, {}, true};
    bool first = true;
    bool endKnown = false;
    const auto close = [&] {
      endKnown = false;
      if (current.texts.empty()) return;
      if (current.end < current.texts.back().time) current.end = current.texts.back().time;
      current.opensScriptLine = first;
      first = false;
      sheet_.lines.push_back(std::move(current));
      current = DisplayLine{0, 0, {}, false};
    };
    clock_.Start(s, t);
    while (clock_.position() < script_.size() && !CrLfAt(script_, clock_.position())) {
      const TimedElement found = clock_.Next();
      const std::u16string_view element = script_.substr(found.start, found.element.length);
      Spend(found.element.length + kTimeTagLength + 2);
      const Millis shown = found.shown;

      if (found.element.isTag) {
        if (IsWaitOrNoWait(element) && shown < kFirstUnwritableTime) continue;
        if (!current.texts.empty() && !endKnown) {
          current.end = shown;
          endKnown = true;
        }
        if (element == u"\\n") close();
        continue;
      }
      // A negative wait can take the time back; a lyric file's words never go back.
      const Millis time = current.texts.empty() ? shown : std::max(shown, current.texts.back().time);
      if (current.texts.empty()) current.start = time;
      // An escaped backslash «\\» shows as one.
      current.texts.push_back({time, element == u"\\\\" ? element.substr(0, 1) : element});
      endKnown = false;
      // Held back with its text, the element takes as long to show from there.
      current.end = SaturatingAdd(found.after, time - shown);
    }
    close();
    Spend(2);
  }

  std::u16string_view script_;
  BracketText brackets_;
  ScriptTiming timing_;
  ElementClock clock_;
  std::size_t budget_;
  LyricSheet sheet_;
};

}  // namespace

LyricSheet ReadDisplayLines(std::u16string_view script, const ConvertOptions& options) {
  return Walk(script, options).Read();
}

void AppendOnOneLine(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) out.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
}

}  // namespace mirelune::formats
