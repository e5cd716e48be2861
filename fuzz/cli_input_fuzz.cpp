// The command-line converter's input handling on any bytes: the encoding chosen without
// --encoding, strict UTF-8 decoding, the byte-order mark and the line breaks set aside and
// put back, and the whole conversion from bytes to bytes, which must write what one
// conversion of the whole decoded text writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/convert_bytes.h"
#include "cli/encoding.h"
#include "cli/text_codec.h"
#include "cli/utf8.h"
#include "convert/lyrics_header.h"
#include "convert/run_conversion.h"
#include "fuzz/fuzz_input.h"
#include "service/text_form.h"
#include "timing/code_units.h"

namespace {

using namespace mirelune;
using namespace mirelune::cli;

void CheckDecoding(std::string_view input, const Decoded& decoded) {
  if (!decoded) {
    fuzz::Check(decoded.error().offset < input.size(), "a decoding problem placed outside the input");
    fuzz::Check(DecodeUtf8(input.substr(0, decoded.error().offset)).has_value(),
                "bytes before the reported problem do not decode");
    return;
  }
  // Strict decoding accepts only one spelling of each text, so encoding gives the bytes back.
  fuzz::Check(EncodeUtf8(*decoded) == input, "decoding then encoding changed the bytes");
  fuzz::Check(fuzz::LoneSurrogates(*decoded).none(), "decoding made a lone surrogate");

  // The UTF-8 codec's own pass sets the form aside exactly as ToConversionForm does, and
  // every line break of any kind comes out as CR LF.
  const FormedText formed = ToConversionForm(*decoded);
  const Expected<FormedText, BadBytes> fused = DecodeUtf8ToConversionForm(input);
  fuzz::Check(fused.has_value() && fused->body == formed.body &&
                  fused->form.byteOrderMark == formed.form.byteOrderMark &&
                  fused->form.lineBreak == formed.form.lineBreak,
              "the UTF-8 codec's form differs from ToConversionForm");
  for (std::size_t i = 0; i < formed.body.size(); ++i) {
    const bool lineBreakUnit = formed.body[i] == u'\r' || formed.body[i] == u'\n';
    if (!lineBreakUnit) continue;
    fuzz::Check(CrLfAt(formed.body, i), "a line break other than CR LF reached the conversion");
    ++i;
  }
  // Putting the form back writes the same text both ways.
  fuzz::Check(EncodeUtf8FromConversionForm(formed.body, formed.form) ==
                  EncodeUtf8(FromConversionForm(formed.body, formed.form)),
              "the UTF-8 codec's form differs from FromConversionForm");
}

void CheckConversion(std::string_view input, const Decoded& decoded, const ConvertOptions& options,
                     const Expected<Converted, Failure>& conversion) {
  if (!conversion) {
    const Failure& failure = conversion.error();
    if (!decoded) {
      // Bytes read in the encoding they can be told to be in may still give a result that
      // encoding cannot write; any other failure names the first sequence that is no UTF-8.
      if (failure.exitStatus == kFailed) return;
      fuzz::Check(failure.exitStatus == kBadUsage, "invalid UTF-8 did not end as bad input");
      fuzz::Check(
          failure.message.find("at byte offset " + std::to_string(decoded.error().offset) + " (") != std::string::npos,
          "the conversion's UTF-8 problem differs from the decoder's");
      return;
    }
    fuzz::Check(failure.exitStatus == kFailed && failure.message.find("too large") != std::string::npos,
                "valid UTF-8 failed for another reason than a result too large");
    return;
  }
  if (!decoded) {
    // Converted only in the encoding the bytes can be told to be in, which the first note names.
    fuzz::Check(!conversion->notes.empty() &&
                    conversion->notes.front().find("is not UTF-8; it is read and written as") != std::string::npos,
                "invalid UTF-8 was converted without a note naming the encoding it was read in");
    return;
  }
  const std::string& output = conversion->output;
  fuzz::Check(DecodeUtf8(output).has_value(), "the output is not UTF-8");
  fuzz::Check(!input.starts_with(kUtf8ByteOrderMark) || output.starts_with(kUtf8ByteOrderMark),
              "the byte-order mark was lost");
  // The result's line breaks are all of the input's first kind.
  const LineBreak first = FirstLineBreak(input.substr(input.starts_with(kUtf8ByteOrderMark) ? 3 : 0));
  if (first == LineBreak::Lf) fuzz::Check(output.find('\r') == std::string::npos, "an LF text came out with CR");
  if (first == LineBreak::Cr) fuzz::Check(output.find('\n') == std::string::npos, "a CR text came out with LF");
  // However the converter went about it (a forward conversion goes in pieces, on several
  // threads), the output is the whole text's conversion, with the window's input rule.
  const FormedText formed = ToConversionForm(*decoded);
  ConvertOptions whole = options;
  if (LyricsHeaderAsksForQTag(formed.body)) {
    whole.QTag = true;
    whole.MasSpeed = 0;
  }
  fuzz::Check(output == EncodeUtf8FromConversionForm(RunConversion(formed.body, whole), formed.form),
              "the output differs from the whole text's conversion");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  const ConvertOptions options = fuzz::ReadOptions(bytes);
  const std::string_view input = bytes.RestAsBytes();
  const Decoded decoded = DecodeUtf8(input);
  CheckDecoding(input, decoded);
  // Without --encoding, the converter reads UTF-8 unless a UTF-16 byte-order mark opens the
  // input or its bytes show UTF-16; bytes that are no UTF-8 it may read in another encoding.
  const Expected<Encoding, std::string> encoding = ChooseEncoding(std::nullopt, input);
  fuzz::Check(encoding.has_value(), "no encoding chosen for an input without --encoding");
  const Expected<Converted, Failure> conversion =
      ConvertBytes(std::string(input), "standard input", *encoding, options, true);
  if (encoding->iconvName.empty()) CheckConversion(input, decoded, options, conversion);
  return 0;
}
