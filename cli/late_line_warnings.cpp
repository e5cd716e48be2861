#include "cli/late_line_warnings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "timing/decimal.h"
#include "timing/time_tag.h"

namespace mirelune::cli {
namespace {

std::string Ascii(std::u16string_view text) { return {text.begin(), text.end()}; }

// A time as the reverse mode writes it, «[mm:ss:cc]» (more minute digits from 100 minutes).
std::string TagText(Millis ms) { return Ascii(FormatTimeTag(ms).view()); }

// A moment in the song as a player shows it, "01:02.50": the time tag's fields with a point
// before the hundredths, so that it does not read as a time tag of the text.
std::string MomentText(Millis ms) {
  std::string tag = TagText(ms);
  tag = tag.substr(1, tag.size() - 2);
  tag[tag.rfind(':')] = '.';
  return tag;
}

// Why the line is late, in the figures that add up to its lateness: the text before it
// overruns the gap, or the delay of the line before it runs on, less what the gap's slack
// absorbs when the waits catch up (all of it carried when they do not).
std::string Reason(const LateLine& line) {
  if (line.gap < 0) {
    // A tag earlier than the one before it: no gap, however the texts run.
    return "its tag is " + WithThousands(-line.gap) + " ms earlier than the tag before it";
  }
  if (line.carried == 0) {
    return "the text before it takes " + WithThousands(line.textBefore) + " ms to show; the gap is " +
           WithThousands(line.gap) + " ms";
  }
  return "the line before it is shown " + WithThousands(line.carried) + " ms late" +
         (line.caughtUp ? "" : ", not caught up,") + " and its text takes " + WithThousands(line.textBefore) +
         " ms to show in a gap of " + WithThousands(line.gap) + " ms";
}

}  // namespace

std::string WithThousands(Millis ms) {
  const bool negative = ms < 0;
  // Through the unsigned magnitude, so that the most negative value has one too.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ms) : static_cast<std::uint64_t>(ms);
  char digits[kMostDecimalDigits];
  const std::size_t count = static_cast<std::size_t>(WriteDecimal(digits, magnitude) - digits);
  std::string text = negative ? "-" : "";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::vector<std::string> LateLineWarnings(const LateLineReport& report) {
  std::vector<std::string> warnings;
  Millis most = 0;
  for (const LateLine& line : report.late) {
    const Millis late = Lateness(line);
    most = std::max(most, late);
    const std::string tag = line.written.empty() ? TagText(line.tagTime) : Ascii(line.written);
    warnings.push_back("warning: line " + std::to_string(line.line) + ": " + tag + " is shown at " +
                       MomentText(line.shownTime) + ", " + WithThousands(late) + " ms late (" + Reason(line) + ")");
  }
  if (!report.late.empty()) {
    warnings.push_back("warning: " + std::to_string(report.late.size()) + " of " + std::to_string(report.timedLines) +
                       " lines are shown late, at most " + WithThousands(most) + " ms");
  }
  return warnings;
}

}  // namespace mirelune::cli
