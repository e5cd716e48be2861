/*
 * Runs the forward stages on pieces of one text and gathers their results in text order.
 * ConvertForwardPiece corrects time tags when CTT is set, converts, and on request finds late
 * lines against the uncorrected piece. ConvertForwardShare wraps it so that a piece past its share
 * keeps its text instead of failing. ForwardInPieces::Take must see the pieces in order: it
 * converts a kept piece again with what is left, counts each stage's output against the bound and
 * shifts late-line numbers by the lines before. Finish then checks the totals against the whole
 * text's bound.
 */
#include "convert/forward_in_pieces.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "convert/conversion.h"
#include "convert/result_limit.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"

namespace mirelune {
namespace {

// The lines of `piece`: the CR LF pairs it holds.
std::size_t LinesOf(std::u16string_view piece) {
  std::size_t lines = 0;
  // Only a CR followed by LF counts: "a\r\nb\rc\r\n" holds two lines.
  for (std::size_t cr = FindCodeUnit(piece, u'\r'); cr != npos; cr = FindCodeUnit(piece, u'\r', cr + 1)) {
    if (CrLfAt(piece, cr)) ++lines;
  }
  return lines;
}

}  // namespace

ForwardPiece ConvertForwardPiece(std::u16string_view piece, bool last, const ConvertOptions& options, std::size_t limit,
                                 bool findLateLines) {
  ForwardPiece converted;
  // Set before any break is added, so the whole-text count leaves that break out.
  converted.units = piece.size();
  // The converters need lines that end with a line break; copy only to add one.
  std::u16string withBreak;
  if (last && !piece.ends_with(u"\r\n")) {
    withBreak.reserve(piece.size() + 2);
    withBreak.append(piece).append(u"\r\n");
    piece = withBreak;
  }
  std::u16string corrected;
  std::u16string_view lines = piece;
  if (options.CTT) {
    corrected = Conversion(options, limit).ChengeTTag(piece);
    converted.correctedUnits = corrected.size();
    lines = corrected;
  }
  Conversion conversion(options, limit);
  if (!findLateLines) {
    converted.result = conversion.Convert(lines);
    return converted;
  }
  // The correction moves no line, so the notes on the corrected lines are the piece's.
  std::vector<JoinedLine> joined;
  converted.result = conversion.Convert(lines, joined);
  // Passed the uncorrected piece, so each late line's tag time is the one in the input.
  converted.lateLines = LateLinesOf(piece, converted.result, joined, options);
  converted.lines = LinesOf(piece);
  return converted;
}

SharedPiece ConvertForwardShare(std::u16string piece, bool last, const ConvertOptions& options, std::size_t share,
                                bool findLateLines) {
  SharedPiece shared;
  shared.last = last;
  shared.share = share;
  shared.options = options;
  shared.findLateLines = findLateLines;
  try {
    shared.converted = ConvertForwardPiece(piece, last, options, share, findLateLines);
  } catch (const ConversionTooLarge&) {
    shared.text = std::move(piece);
  }
  return shared;
}

ForwardInPieces::ForwardInPieces(std::size_t mostUnits, LateLineReport* lateLines, std::size_t piecesAtOnce)
    : resultLimit_(ResultLimit(mostUnits)),
      piecesAtOnce_(std::max<std::size_t>(piecesAtOnce, 1)),
      lateLines_(lateLines) {}

std::size_t ForwardInPieces::LeftOfBound() const {
  // Generous for the stage that has written more: Take holds each stage to the bound exactly.
  return resultLimit_ - std::min(correctedUnits_, resultUnits_);
}

// With 60 left and three pieces at once, each piece may write 20.
std::size_t ForwardInPieces::PieceLimit() const { return LeftOfBound() / piecesAtOnce_; }

void ForwardInPieces::Take(ForwardPiece& piece) {
  wholeUnits_ += piece.units;
  // Compared against what is left so that the sums cannot overflow.
  if (piece.correctedUnits > resultLimit_ - correctedUnits_ || piece.result.size() > resultLimit_ - resultUnits_) {
    throw ConversionTooLarge();
  }
  correctedUnits_ += piece.correctedUnits;
  resultUnits_ += piece.result.size();
  if (lateLines_ != nullptr) {
    for (LateLine& late : piece.lateLines.late) {
      late.line += linesBefore_;
      lateLines_->late.push_back(late);
    }
    lateLines_->timedLines += piece.lateLines.timedLines;
    for (DroppedTag& dropped : piece.lateLines.droppedTags) {
      dropped.line += linesBefore_;
      lateLines_->droppedTags.push_back(std::move(dropped));
    }
  }
  // Stays 0 unless late lines were found, since only then are a piece's lines counted.
  linesBefore_ += piece.lines;
}

ForwardPiece& ForwardInPieces::Take(SharedPiece& piece) {
  if (!piece.converted) {
    // Converting again can only help when more is left now than the piece had.
    const std::size_t left = LeftOfBound();
    // A share already at or above what is left would fail again, so it fails now.
    if (piece.share >= left) throw ConversionTooLarge();
    piece.converted = ConvertForwardPiece(piece.text, piece.last, piece.options, left, piece.findLateLines);
    // Frees the kept text's storage once the piece has converted.
    std::u16string().swap(piece.text);
  }
  Take(*piece.converted);
  return *piece.converted;
}

void ForwardInPieces::Finish() const {
  // resultLimit_ came from mostUnits, which may exceed the whole text; the exact bound is known
  // only now.
  const std::size_t wholeLimit = ResultLimit(wholeUnits_);
  if (correctedUnits_ > wholeLimit || resultUnits_ > wholeLimit) throw ConversionTooLarge();
}

}  // namespace mirelune
