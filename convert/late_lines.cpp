#include "convert/late_lines.h"

#include <algorithm>
#include <optional>
#include <string>

#include "convert/conversion.h"
#include "convert/elements.h"
#include "convert/lines.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "timing/bracket_text.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"
#include "timing/script_timing.h"
#include "timing/time_tag.h"

namespace mirelune {
namespace {

// A time as a written time tag holds it: rounded to hundredths, 5 ms up, and never negative.
Millis AsWritten(Millis t) {
  if (t < 0) return 0;
  return SaturatingAdd(t, 5) / 10 * 10;
}

bool CrLfAt(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n';
}

// Display time of `text` as the forward conversion counts it before a wait.
Millis DisplayTime(ScriptTiming& timing, std::u16string_view text) {
  return SaturatingAdd(timing.MesLag(text), timing.InnerWait(text));
}

// The reverse mode's walk over one script line of the forward result, element by
// element, stamping each with the time the host reaches it.
class ScriptLineWalk {
 public:
  ScriptLineWalk(ScriptTiming& timing, BracketText& script, int MasSpeed)
      : timing_(timing), script_(script), masSpeed_(MasSpeed) {}

  // Starts over at the script line that begins at `lineStart`; false when no time tag opens it.
  bool Start(std::size_t lineStart) {
    const std::u16string_view result = script_.text();
    if (!CheckTTag(result, lineStart)) return false;
    t_ = ReadTTag(result, lineStart);
    s_ = lineStart + kTimeTagLength;
    return true;
  }

  // The stamp of the first element at or after `from`, and before `end`, that is no tag;
  // the elements before it are passed, it is not.
  std::optional<Millis> FirstCharacter(std::size_t from, std::size_t end) {
    const std::u16string_view result = script_.text();
    while (s_ + 1 < result.size() && !CrLfAt(result, s_) && s_ < end) {
      // The reverse mode writes a negative time as 0 and goes on from there.
      if (t_ < 0) t_ = 0;
      const Element element = ElementAt(timing_, script_, s_);
      if (s_ >= from && !element.isTag) return t_;
      if (result[s_] != u'\\') {
        // Characters up to the next backslash hold no tag and no wait: a display unit for each
        // code unit, as MesLag counts them. They are passed in one step up to `from`, so
        // plain text costs one search instead of an element at a time.
        const std::size_t limit = std::min(from, end);
        std::size_t runEnd = std::min(FindCodeUnit(result.substr(0, limit), u'\\', s_), limit);
        // A surrogate pair across the step's end is one element, passed whole.
        if (PairStartsAt(result, runEnd - 1)) --runEnd;
        runEnd = std::max(runEnd, s_ + element.length);
        t_ = SaturatingAdd(t_, SaturatingMul(runEnd - s_, masSpeed_));
        s_ = runEnd;
        continue;
      }
      const std::u16string_view text = result.substr(s_, element.length);
      if (element.isTag) {
        // A tag alone is one display unit, or none when it takes no display time: the tag
        // check that found it has told which. Only «\w» and a digit among the short tags
        // waits; a longer one may be a wait or hold one.
        t_ = SaturatingAdd(t_, timing_.LastTagNW() ? 0 : masSpeed_);
        if (element.length == 3 && text[1] == u'w') {
          // «\w» and a digit, the form long waits are written in: 50 ms a step beyond its unit.
          t_ = SaturatingAdd(t_, Millis{text[2] - u'0'} * 50 - masSpeed_);
        } else if (element.length > 3) {
          t_ = SaturatingAdd(t_, timing_.InnerWait(text));
        }
      } else {
        // A backslash that opens no tag, alone or escaped «\\», shows as one character.
        t_ = SaturatingAdd(t_, masSpeed_);
      }
      s_ += element.length;
    }
    return std::nullopt;
  }

 private:
  ScriptTiming& timing_;
  BracketText& script_;
  Millis masSpeed_;
  Millis t_ = 0;
  std::size_t s_ = 0;
};

}  // namespace

Millis Lateness(const LateLine& late) { return SaturatingSub(AsWritten(late.shownTime), late.tagTime); }

LateLineReport FindLateLines(std::u16string_view text, const ConvertOptions& options) {
  LateLineReport report{{}, 0};
  if (options.OmakeMode || options.ReverseMode) return report;
  ConvertForward(text, options, &report);
  return report;
}

LateLineReport LateLinesOf(std::u16string_view text, std::u16string_view result, const std::vector<JoinedLine>& joined,
                           const ConvertOptions& options) {
  LateLineReport report{{}, 0};
  ScriptTiming timing(options.MasSpeed, options.TagNW);
  BracketText script(result);
  ScriptLineWalk walk(timing, script, options.MasSpeed);
  // The correction rewrites only time tags, so the input's lines stand where the converted text's do.
  std::optional<Line> inputLine = LineAt(text, 0);
  std::size_t inputIndex = 0;
  std::optional<Line> scriptLine = LineAt(result, 0);
  bool walking = false;
  Millis previousTag = 0;
  for (std::size_t k = 0; k < joined.size(); ++k) {
    const JoinedLine& line = joined[k];
    for (; inputIndex < line.line && inputLine; ++inputIndex) inputLine = LineAt(text, inputLine->next());
    if (!inputLine) break;
    const Millis tag = ReadTTag(text, inputLine->start);

    // A script line holds the first line of a block and those joined after it.
    if (!line.followsLine) {
      while (scriptLine && scriptLine->end < line.textStart) scriptLine = LineAt(result, scriptLine->next());
      walking = scriptLine && walk.Start(scriptLine->start);
    }
    const Millis tagBefore = previousTag;
    previousTag = tag;

    const std::optional<Millis> shown =
        walking ? walk.FirstCharacter(line.textStart, line.textStart + line.textLength) : std::nullopt;
    if (!shown) continue;
    ++report.timedLines;
    LateLine late{inputIndex + 1, tag, *shown, 0, 0, 0, options.CatchUp};
    if (Lateness(late) <= 0) continue;
    // What the author compares: the text before, and the delay the line before brings, against
    // the gap; counted only for late lines.
    if (line.followsLine) {
      const JoinedLine& before = joined[k - 1];
      late.textBefore = DisplayTime(timing, result.substr(before.textStart, before.textLength));
      late.gap = SaturatingSub(tag, tagBefore);
      late.carried = before.late;
    } else {
      late.textBefore = DisplayTime(timing, timing.HeadTag(result.substr(line.textStart, line.textLength)));
    }
    report.late.push_back(late);
  }
  return report;
}

}  // namespace mirelune
