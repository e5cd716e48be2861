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

std::u16string RunForwardConversion(std::u16string_view text, const ConvertOptions& options,
                                    LateLineReport& lateLines) {
  ClearUpperVectorHalves();
  ForwardInPieces whole(text.size(), &lateLines);
  ForwardPiece converted = ConvertForwardPiece(text, true, options, whole.PieceLimit(), true);
  whole.Take(converted);
  whole.Finish();
  HeaderStageInParts header(options.QTag);
  std::u16string result = header.Add(std::move(converted.result));
  result += header.Finish();
  return result;
}

}  // namespace mirelune
