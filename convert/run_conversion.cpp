#include "convert/run_conversion.h"

#include <utility>

#include "convert/conversion.h"
#include "convert/forward_in_pieces.h"
#include "convert/lyrics_header.h"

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

bool IsForward(const ConvertOptions& options) { return !options.OmakeMode && !options.ReverseMode; }

// The segmenter expects two more line breaks after the text's last one.
constexpr std::u16string_view kSegmentingEnd = u"\r\n\r\n";

}  // namespace

std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options) {
  if (IsForward(options)) return ConvertForward(text, options, nullptr);
  return RunConversionOnOwnText(std::u16string(text), options);
}

std::u16string RunConversionOnOwnText(std::u16string text, const ConvertOptions& options) {
  if (IsForward(options)) return ConvertForward(text, options, nullptr);
  ClearUpperVectorHalves();
  Conversion conversion(options, ResultLimit(text.size()));
  if (!text.ends_with(u"\r\n")) text.append(u"\r\n");
  std::u16string result;
  if (options.OmakeMode) {
    text.append(kSegmentingEnd);
    result = conversion.Omake(text);
  } else {
    const std::u16string exploded = conversion.Reverse(text);
    std::u16string().swap(text);
    result = conversion.Seikei(exploded);
  }
  std::u16string().swap(text);
  return conversion.AddQTag(std::move(result));
}

std::u16string ConvertForward(std::u16string_view text, const ConvertOptions& options, LateLineReport* lateLines) {
  ClearUpperVectorHalves();
  ForwardInPieces whole(text.size(), lateLines);
  ForwardPiece converted = ConvertForwardPiece(text, true, options, whole.PieceLimit(), lateLines != nullptr);
  whole.Take(converted);
  whole.Finish();
  HeaderStageInParts header(options.QTag);
  std::u16string result = header.Add(std::move(converted.result));
  result += header.Finish();
  return result;
}

}  // namespace mirelune
