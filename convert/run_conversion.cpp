#include "convert/run_conversion.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "convert/conversion.h"
#include "convert/late_lines.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"

namespace mirelune {
namespace {

// Code that uses 256-bit vector registers without clearing their upper halves afterwards
// (the window toolkit's drawing can) leaves every later 128-bit vector instruction of
// the converters waiting on those halves: a 1 MiB conversion then takes three times as
// long. Clearing them on entry costs one instruction.
void ClearUpperVectorHalves() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx")) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

// The stages of the mode the options choose, on `text`, which ends with CR LF (and, for
// segmenting, with the two more that the segmenter expects). `freeInput` is called as
// soon as no stage needs `text` any more.
template <typename FreeInput>
std::u16string RunModeStages(Conversion& conversion, std::u16string_view text, const ConvertOptions& options,
                             FreeInput freeInput) {
  if (options.OmakeMode) return conversion.Omake(text);
  if (options.ReverseMode) {
    const std::u16string exploded = conversion.Reverse(text);
    freeInput();
    return conversion.Seikei(exploded);
  }
  if (!options.CTT) return conversion.Convert(text);
  const std::u16string corrected = conversion.ChengeTTag(text);
  freeInput();
  return conversion.Convert(corrected);
}

constexpr std::u16string_view kSegmentingEnd = u"\r\n\r\n";

}  // namespace

std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options) {
  ClearUpperVectorHalves();
  Conversion conversion(options, ResultLimit(text.size()));

  // The converters need a text that ends with a line break; copy only to add one.
  std::u16string withBreak;
  if (!text.ends_with(u"\r\n") || options.OmakeMode) {
    withBreak.reserve(text.size() + 2 + kSegmentingEnd.size());
    withBreak.append(text);
    if (!text.ends_with(u"\r\n")) withBreak.append(u"\r\n");
    if (options.OmakeMode) withBreak.append(kSegmentingEnd);
    text = withBreak;
  }
  std::u16string result = RunModeStages(conversion, text, options, [] {});
  return conversion.AddQTag(std::move(result));
}

std::u16string RunConversionOnOwnText(std::u16string text, const ConvertOptions& options) {
  ClearUpperVectorHalves();
  Conversion conversion(options, ResultLimit(text.size()));
  if (!text.ends_with(u"\r\n")) text.append(u"\r\n");
  if (options.OmakeMode) text.append(kSegmentingEnd);
  std::u16string result = RunModeStages(conversion, text, options, [&text] { std::u16string().swap(text); });
  std::u16string().swap(text);
  return conversion.AddQTag(std::move(result));
}

ForwardInPieces::ForwardInPieces(const ConvertOptions& options, std::size_t mostUnits, std::size_t expectedResult,
                                 LateLineReport* lateLines)
    : options_(options), resultLimit_(ResultLimit(mostUnits)), lateLines_(lateLines) {
  ClearUpperVectorHalves();
  result_.reserve(std::min(expectedResult, resultLimit_));
}

void ForwardInPieces::Add(std::u16string_view piece) {
  wholeSize_ += piece.size();
  std::u16string corrected;
  std::u16string_view lines = piece;
  if (options_.CTT) {
    // Each piece's stages get what is left of the bound, so the whole stage stops where it would.
    corrected = Conversion(options_, resultLimit_ - correctedSize_).ChengeTTag(piece);
    correctedSize_ += corrected.size();
    lines = corrected;
  }
  Conversion conversion(options_, resultLimit_ - result_.size());
  if (lateLines_ == nullptr) {
    result_ += conversion.Convert(lines);
  } else {
    // The late lines from the conversion's own notes, numbered in the whole text.
    std::vector<JoinedLine> joined;
    const std::u16string converted = conversion.Convert(lines, joined);
    LateLineReport report = LateLinesOf(piece, converted, joined, options_);
    for (LateLine& late : report.late) {
      late.line += linesBefore_;
      lateLines_->late.push_back(late);
    }
    lateLines_->timedLines += report.timedLines;
    for (std::size_t cr = FindCodeUnit(piece, u'\r'); cr != npos; cr = FindCodeUnit(piece, u'\r', cr + 1)) {
      if (cr + 1 < piece.size() && piece[cr + 1] == u'\n') ++linesBefore_;
    }
    result_ += converted;
  }
  anyPiece_ = true;
}

std::u16string ForwardInPieces::Finish(std::u16string_view lastPiece) && {
  // As RunConversion adds a line break to a whole text without one at its end (an empty
  // text included); a text cut right at its end has it already.
  std::u16string withBreak;
  std::size_t added = 0;
  if (!lastPiece.ends_with(u"\r\n") && !(lastPiece.empty() && anyPiece_)) {
    withBreak.reserve(lastPiece.size() + 2);
    withBreak.append(lastPiece).append(u"\r\n");
    lastPiece = withBreak;
    added = 2;
  }
  Add(lastPiece);
  // The bound of the whole text, as RunConversion reckons it before adding a line break.
  const std::size_t wholeLimit = ResultLimit(wholeSize_ - added);
  if (correctedSize_ > wholeLimit || result_.size() > wholeLimit) throw ConversionTooLarge();
  return Conversion(options_, wholeLimit).AddQTag(std::move(result_));
}

}  // namespace mirelune
