#pragma once
// A forward conversion in pieces. The forward stages (the time-tag correction and Convert)
// are local to the lines between empty lines: after an empty line a block always starts
// afresh. So a text cut right after empty lines converts exactly as the whole text does,
// one piece at a time and on any thread; the pieces' results, taken in order, are counted
// against the whole text's bound and their late lines numbered in the whole text. The
// header stage, which needs the whole result, follows with HeaderStageInParts.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "convert/late_lines.h"

namespace mirelune {

// One piece converted on its own.
struct ForwardPiece {
  std::u16string result;            // what the forward stages wrote
  std::size_t units = 0;            // the piece's code units, without a line break added at the text's end
  std::size_t correctedUnits = 0;   // what the time-tag correction wrote (0 without it)
  std::size_t lines = 0;            // the lines the piece holds
  LateLineReport lateLines{{}, 0};  // its late lines, numbered from the piece's first line
};

// The forward stages on `piece`, which ends right after an empty line (its last four
// code units are CR LF CR LF) unless it is the text's `last`. The last piece gets the line
// break RunConversion adds to a text without one at its end, so only the text's last
// piece may be empty, and only when the whole text is. Each stage writes at most `limit`
// code units. With `findLateLines` the piece's late lines are found from the
// conversion's own notes. Throws ConversionTooLarge.
ForwardPiece ConvertForwardPiece(std::u16string_view piece, bool last, const ConvertOptions& options, std::size_t limit,
                                 bool findLateLines);

// The pieces of one text, taken in order.
class ForwardInPieces {
 public:
  // `mostUnits` is at least the code units of the whole text (with CR LF line breaks):
  // the pieces are held to the bound of that many until Finish knows the whole text's
  // size. With `lateLines`, each piece's late lines are added to it.
  ForwardInPieces(std::size_t mostUnits, LateLineReport* lateLines);

  // The most code units each stage of the next piece may write: what is left of the bound.
  std::size_t PieceLimit() const;

  // Counts the next `piece` against the bound and moves its late lines into the report.
  // Throws ConversionTooLarge.
  void Take(ForwardPiece& piece);

  // Throws ConversionTooLarge when RunConversion on the whole text would have.
  void Finish() const;

 private:
  std::size_t resultLimit_;         // the bound for `mostUnits`, never below the whole text's
  std::size_t wholeUnits_ = 0;      // the code units of the pieces so far
  std::size_t correctedUnits_ = 0;  // the time-tag correction's output so far
  std::size_t resultUnits_ = 0;     // Convert's output so far
  std::size_t linesBefore_ = 0;     // the lines of the pieces so far
  LateLineReport* lateLines_;
};

}  // namespace mirelune
