#pragma once
// A forward conversion in pieces. The forward stages (the time-tag correction and Convert)
// are local to the lines between empty lines: after an empty line a block always starts
// afresh. So a text cut right after empty lines converts exactly as the whole text does,
// one piece at a time and on any thread; the pieces' results, taken in order, are counted
// against the whole text's bound and their late lines numbered in the whole text. The
// header stage, which needs the whole result, follows with HeaderStageInParts.

#include <cstddef>
#include <optional>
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

// A piece converted within the share of the bound it was handed out with; or, when it
// needs more, the piece itself, kept to convert again in its turn with all that is left.
struct SharedPiece {
  std::optional<ForwardPiece> converted;  // none when the piece went past its share
  std::u16string text;                    // the piece, kept only when it went past its share
  bool last = false;
  std::size_t share = 0;
  ConvertOptions options;
  bool findLateLines = false;
};

// ConvertForwardPiece on `piece` with `share` as its limit; a result past the share is no
// failure yet: the piece is kept for ForwardInPieces::Take. Reads nothing but its
// arguments, so any thread may call it. Throws nothing for the bound.
SharedPiece ConvertForwardShare(std::u16string piece, bool last, const ConvertOptions& options, std::size_t share,
                                bool findLateLines);

// The pieces of one text, taken in order.
class ForwardInPieces {
 public:
  // `mostUnits` is at least the code units of the whole text (with CR LF line breaks):
  // the pieces are held to the bound of that many until Finish knows the whole text's
  // size. With `lateLines`, each piece's late lines are added to it. Up to
  // `piecesAtOnce` pieces may be converting or waiting to be taken at any time; one piece
  // at a time (a whole text as one piece) may write all that is left of the bound.
  ForwardInPieces(std::size_t mostUnits, LateLineReport* lateLines, std::size_t piecesAtOnce = 1);

  // The most code units each stage of the piece handed out next may write: its share of
  // what is left of the bound, so that the pieces converting at once never hold more
  // than the bound together.
  std::size_t PieceLimit() const;

  // Counts the next `piece` against the bound and moves its late lines into the report.
  // Throws ConversionTooLarge.
  void Take(ForwardPiece& piece);

  // Take on the next `piece`, after converting it again with all that is left of the
  // bound when it went past its share; gives the piece taken. Throws ConversionTooLarge.
  ForwardPiece& Take(SharedPiece& piece);

  // Throws ConversionTooLarge when RunConversion on the whole text would have.
  void Finish() const;

 private:
  // What each stage may still write.
  std::size_t LeftOfBound() const;

  std::size_t resultLimit_;         // the bound for `mostUnits`, never below the whole text's
  std::size_t piecesAtOnce_;        // the pieces among which what is left is shared
  std::size_t wholeUnits_ = 0;      // the code units of the pieces so far
  std::size_t correctedUnits_ = 0;  // the time-tag correction's output so far
  std::size_t resultUnits_ = 0;     // Convert's output so far
  std::size_t linesBefore_ = 0;     // the lines of the pieces so far
  LateLineReport* lateLines_;
};

}  // namespace mirelune
