#pragma once
// The forward conversion of a UTF-8 text from bytes to bytes, the command line's most
// common and largest job. The text is cut into pieces right after empty lines, where a
// block of time-tagged lines always starts afresh; each piece is decoded, converted and
// encoded on whichever core is free, and the pieces are joined in order, so the whole
// text is never held decoded.

#include <string>
#include <string_view>

#include "cli/codec_result.h"
#include "convert/convert_options.h"
#include "convert/late_lines.h"
#include "service/text_form.h"
#include "timing/expected.h"

namespace mirelune::cli {

// A forward conversion's output.
struct ForwardOutput {
  std::string bytes;       // the result in UTF-8, in the input's form
  bool headerFailureLine;  // the header stage wrote its failure comment line
};

// The window's input rule on UTF-8 `bytes`: its first line that begins with the header
// key, read alone, asks for the \_q option (LyricsHeaderAsksForQTag).
bool Utf8HeaderAsksForQTag(std::string_view bytes);

// The forward conversion of the UTF-8 `bytes` of a text (after any byte-order mark) with
// `options`, written in `form`; or the first bad sequence, its offset counted in `bytes`.
// With `lateLines`, the lines the host shows late are added to it. Bad bytes anywhere
// are reported before a result too large, as when the whole text is decoded first.
// Throws ConversionTooLarge.
Expected<ForwardOutput, BadBytes> ConvertUtf8Forward(std::string_view bytes, TextForm form,
                                                     const ConvertOptions& options, LateLineReport* lateLines);

}  // namespace mirelune::cli
