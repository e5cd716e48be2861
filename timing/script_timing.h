#pragma once
// The script side's model of time: which SakuraScript tags a text holds, which of
// them take no display time, and how long a piece of script takes to show.
// Positions are 0-based code-unit offsets; a character beyond the end is none.

#include <cstddef>
#include <string>
#include <string_view>

#include "timing/bracket_text.h"
#include "timing/millis.h"

namespace mirelune {

// One conversion's timing settings and its no-wait flag. Not shared between
// conversions: each conversion owns one.
class ScriptTiming {
 public:
  // MasSpeed: milliseconds per display unit. TagNW: no-wait tags take no display time.
  ScriptTiming(int MasSpeed, bool TagNW) : MasSpeed_(MasSpeed), TagNW_(TagNW) {}

  // The tag at n: its length minus one, -1 for an escaped backslash «\\», 0 for no tag.
  // Sets LastTagNW exactly when the tag takes no display time.
  std::ptrdiff_t TagCheck(std::u16string_view Txt, std::size_t n);
  // The same, searching for «]» through the memo of a text walked many times.
  std::ptrdiff_t TagCheck(BracketText& Txt, std::size_t n);

  // The run of tags that opens Txt (a prefix of it).
  std::u16string_view HeadTag(std::u16string_view Txt);
  // Where the run of tags that opens Txt at `start` ends.
  std::size_t HeadTagEnd(BracketText& Txt, std::size_t start);

  // Txt reduced to one character per display unit.
  std::u16string TagModify(std::u16string_view Txt);

  // Display time of Nakami: its display units at the message speed.
  Millis MesLag(std::u16string_view Nakami);

  // What the wait tags in Txt add beyond the one display unit each of them counts.
  Millis InnerWait(std::u16string_view Txt) const;

  // Time left between two time tags s0 and s1 once Nakami has been shown; may be negative.
  Millis WaitTime(std::u16string_view Nakami, Millis s0, Millis s1);

  // Whether the last TagCheck met a tag that takes no display time.
  bool LastTagNW() const { return LastTagNW_; }

 private:
  // Calls units(run) for the display units of Txt in order, each character of a run
  // standing for one unit.
  template <typename RunSink>
  void ForEachDisplayUnit(std::u16string_view Txt, RunSink units);

  int MasSpeed_;
  bool TagNW_;
  bool LastTagNW_ = false;
};

}  // namespace mirelune
