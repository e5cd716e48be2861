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
#include "timing/script_timing.h"
#include "timing/time_tag.h"

namespace mirelune {
namespace {

// A time as a written time tag holds it: rounded to hundredths, 5 ms up, and never negative.
Millis AsWritten(Millis t) {
  if (t < 0) return 0;
  return SaturatingAdd(t, 5) / 10 * 10;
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
      : script_(script.text()), clock_(timing, script, MasSpeed) {}

  // Starts over at the script line that begins at `lineStart`; false when no time tag opens it.
  bool Start(std::size_t lineStart) {
    if (!CheckTTag(script_, lineStart)) return false;
    clock_.Start(lineStart + kTimeTagLength, ReadTTag(script_, lineStart));
    return true;
  }

  // The stamp of the first element at or after `from`, and before `end`, that is no tag;
  // the elements before it are passed, a character is not.
  std::optional<Millis> FirstCharacter(std::size_t from, std::size_t end) {
    for (std::size_t s = clock_.position(); s + 1 < script_.size() && !CrLfAt(script_, s) && s < end;
         s = clock_.position()) {
      if (script_[s] != u'\\') {
        if (s >= from) return clock_.time();
        // Plain text before `from` costs one search instead of an element at a time.
        clock_.SkipPlainText(std::min(from, end));
        continue;
      }
      const TimedElement element = clock_.Next();
      if (s >= from && !element.element.isTag) return element.shown;
    }
    return std::nullopt;
  }

 private:
  std::u16string_view script_;
  ElementClock clock_;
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
    if (line.tagDropped) {
      report.droppedTags.push_back({inputIndex + 1, std::u16string(text.substr(inputLine->start, kTimeTagLength))});
    }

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
