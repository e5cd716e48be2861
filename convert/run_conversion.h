#pragma once
// The entry of every conversion.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "convert/late_lines.h"
#include "convert/result_limit.h"

namespace mirelune {

// The text converted in the mode the options choose (segmenting, reverse or forward),
// ending with the lyrics header stage. Throws ConversionTooLarge, and returns nothing,
// when the result would pass ResultLimit(text.size()).
std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options);

// The same conversion of a text the caller hands over: each stage's input is freed as soon
// as the next stage has its result, so a large text needs about half the memory.
std::u16string RunConversionOnOwnText(std::u16string text, const ConvertOptions& options);

// A forward conversion of a text handed over in pieces. The forward stages (the time-tag
// correction and Convert) are local to the lines between empty lines: after an empty line
// a block always starts afresh. So a text cut right after empty lines converts exactly as
// the whole text does, piece by piece, and only the whole result needs to be held; the
// bound on each stage counts that stage's output over all the pieces.
class ForwardInPieces {
 public:
  // `options` choose the forward mode. `mostUnits` is at least the code units of the whole
  // text (with CR LF line breaks): the pieces are held to the bound of that many until
  // Finish knows the whole text's size and holds them to its own. Room for
  // `expectedResult` code units is reserved up front. With `lateLines`, the lines the
  // host will show late are added to it as the pieces convert (see FindLateLines).
  ForwardInPieces(const ConvertOptions& options, std::size_t mostUnits, std::size_t expectedResult,
                  LateLineReport* lateLines = nullptr);

  // Converts the next `piece`, which ends with an empty line (its last four code units
  // are CR LF CR LF, the second CR LF a line of its own). Throws ConversionTooLarge.
  void Add(std::u16string_view piece);

  // Converts the last piece and returns the whole result after the header stage. Throws
  // ConversionTooLarge when RunConversion on the whole text would have.
  std::u16string Finish(std::u16string_view lastPiece) &&;

 private:
  ConvertOptions options_;
  std::size_t resultLimit_;        // the bound for `mostUnits`, never below the whole text's
  std::size_t wholeSize_ = 0;      // the code units of the pieces so far
  std::size_t correctedSize_ = 0;  // the time-tag correction's output so far
  bool anyPiece_ = false;
  std::u16string result_;
  LateLineReport* lateLines_;
  std::size_t linesBefore_ = 0;  // the lines of the pieces so far
};

}  // namespace mirelune
