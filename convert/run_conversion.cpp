#include "convert/run_conversion.h"

#include <utility>

#include "convert/conversion.h"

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

}  // namespace

std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options) {
  ClearUpperVectorHalves();
  Conversion conversion(options, ResultLimit(text.size()));

  // The converters need a text that ends with a line break; copy only to add one.
  std::u16string withBreak;
  if (!text.ends_with(u"\r\n")) {
    withBreak.reserve(text.size() + 2);
    withBreak.append(text).append(u"\r\n");
    text = withBreak;
  }

  std::u16string result;
  if (options.OmakeMode) {
    std::u16string input(text);
    input += u"\r\n\r\n";
    result = conversion.Omake(input);
  } else if (options.ReverseMode) {
    result = conversion.Seikei(conversion.Reverse(text));
  } else if (options.CTT) {
    result = conversion.Convert(conversion.ChengeTTag(text));
  } else {
    result = conversion.Convert(text);
  }
  return conversion.AddQTag(std::move(result));
}

}  // namespace mirelune
