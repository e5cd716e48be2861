#pragma once
// UTF-8 as the converter reads and writes it: strict decoding into UTF-16 code units,
// and encoding back. Both run over ASCII sixteen bytes at a time and write through a
// small buffer into the result, so a large file costs about one pass each way; the
// forms that take the conversion's line breaks and byte-order mark do so in that pass.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/codec_result.h"
#include "service/text_form.h"
#include "timing/expected.h"

namespace mirelune::cli {

// U+FEFF as UTF-8: the byte-order mark a UTF-8 file may open with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// `bytes` as UTF-16 code units, or the kind and byte offset of the first ill-formed sequence.
Decoded DecodeUtf8(std::string_view bytes);

// `bytes` decoded as by DecodeUtf8 with every line break (CR LF, LF, or a CR alone)
// written as CR LF; a byte-order mark stays a character.
Decoded DecodeUtf8ToCrLf(std::string_view bytes);

// `bytes` decoded as by DecodeUtf8 and put into the conversion's form as ToConversionForm
// does (a leading byte-order mark set aside, every line break made CR LF), in one pass.
Expected<FormedText, BadBytes> DecodeUtf8ToConversionForm(std::string_view bytes);

// `text` as UTF-8. A lone surrogate, which no decoded input holds, becomes U+FFFD so
// that whatever the conversion returns is still written as valid UTF-8.
std::string EncodeUtf8(std::u16string_view text);

// A conversion's `result` put back into `form` as FromConversionForm does and encoded as
// by EncodeUtf8, in one pass.
std::string EncodeUtf8FromConversionForm(std::u16string_view result, TextForm form);

// A `part` of a conversion's result encoded as EncodeUtf8FromConversionForm encodes it,
// with each CR LF written as `lineBreak`, appended to `bytes`. Parts cut right after a
// CR LF encode, one after another, into exactly the bytes of the whole.
void AppendUtf8(std::u16string_view part, LineBreak lineBreak, std::string& bytes);

}  // namespace mirelune::cli
