#pragma once
// The stages of the three conversion modes, grouped by the file that defines each. Each
// works on whole texts whose lines end with CR LF and returns a new text; a Conversion
// holds the options and the timing state of one conversion alone, so conversions never
// share state. RunConversion (run_conversion.h) chains the stages of the chosen mode.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/result_limit.h"
#include "timing/millis.h"
#include "timing/script_timing.h"

namespace mirelune {

// Where the forward conversion put the text of one time-tagged line.
struct JoinedLine {
  std::size_t line;        // the line's index in the converted text, from 0
  std::size_t textStart;   // where the text after its time tag starts in the result
  std::size_t textLength;  // that text's length
  bool followsLine;        // joined right after the time-tagged line before it, with a wait between
  Millis late;             // how late the waits before it show it: the delay no gap of its block absorbed
  bool tagDropped;         // inside a block after a plain line: its time tag is neither written nor waited for
};

class Conversion {
 public:
  // `resultLimit` bounds every stage's result (see ResultLimit).
  Conversion(const ConvertOptions& options, std::size_t resultLimit);

  // --- forward.cpp: the forward conversion ---
  // Each block of time-tagged lines joined into one script line with waits between; with
  // CatchUp a wait is shortened by what the line before it is shown late.
  std::u16string Convert(std::u16string_view Tin);
  // Convert, noting in `joined` where each time-tagged line's text went in the result.
  std::u16string Convert(std::u16string_view Tin, std::vector<JoinedLine>& joined);
  // The wait tags after the text Nakami of a line tagged s0 when the next line is tagged s1.
  std::u16string Wait(std::u16string_view Nakami, Millis s0, Millis s1);

  // --- time_tag_correction.cpp: the time-tag correction, run before Convert ---
  // Every time tag moved earlier by the display time of the tags that open its line.
  std::u16string ChengeTTag(std::u16string_view Tin);
  // The corrected time of one time-tagged Line (with its CR LF).
  Millis TTag(std::u16string_view Line);

  // --- reverse.cpp: the reverse conversion ---
  // Every script line that begins with a time tag exploded into one time-tagged line
  // per displayed element, and an empty line after them.
  std::u16string Reverse(std::u16string_view Tin);
  // Tin without the element lines that hold only a wait or a "\_q".
  std::u16string Seikei(std::u16string_view Tin) const;

  // --- segmenter.cpp: the segmenting mode (character classes in segmenter.h) ---
  // Every lyric line cut into pieces, one piece per line.
  std::u16string Omake(std::u16string_view Tin);

  // --- lyrics_header.cpp: the lyrics header stage, last in every mode (header rule in lyrics_header.h) ---
  // "\_q" put into the header (QTag set) or taken out of it (clear).
  std::u16string AddQTag(std::u16string Txt) const;

 private:
  // The wait tags for a wait of W milliseconds; nothing when W is 0 or less.
  void AppendWait(BoundedText& out, Millis W) const;
  std::u16string ConvertNoting(std::u16string_view Tin, std::vector<JoinedLine>* joined);

  ConvertOptions options_;
  ScriptTiming timing_;
  std::size_t resultLimit_;
};

}  // namespace mirelune
