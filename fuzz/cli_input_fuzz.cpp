// The command-line converter's input handling on any bytes: the encoding chosen without
// --encoding, strict UTF-8 decoding, the byte-order mark and the line breaks set aside and
// put back, and the whole conversion from bytes to bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/encoded_conversion.h"
#include "cli/encoding.h"
#include "cli/text_form.h"
#include "cli/utf8.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace mirelune;
using namespace mirelune::cli;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void CheckDecoding(std::string_view input, const Utf8Decoding& decoded) {
  if (!decoded.ok()) {
    fuzz::Check(decoded.offset < input.size(), "a decoding problem placed outside the input");
    fuzz::Check(decoded.text.empty(), "a failed decoding kept text");
    fuzz::Check(DecodeUtf8(input.substr(0, decoded.offset)).ok(), "bytes before the reported problem do not decode");
    return;
  }
  // Strict decoding accepts only one spelling of each text, so encoding gives the bytes back.
  fuzz::Check(EncodeUtf8(decoded.text) == input, "decoding then encoding changed the bytes");
  fuzz::Check(fuzz::LoneSurrogates(decoded.text).none(), "decoding made a lone surrogate");

  // Setting the form aside and putting it back is exact, whatever the line breaks.
  const FormedText formed = ToConversionForm(decoded.text);
  fuzz::Check(FromConversionForm(formed.body, formed.form) == decoded.text, "the text's form did not come back");
  if (formed.form.lfLineBreaks) {
    for (std::size_t i = 0; i < formed.body.size(); ++i) {
      fuzz::Check(formed.body[i] != u'\r' || (i + 1 < formed.body.size() && formed.body[i + 1] == u'\n'),
                  "an LF text got a lone CR");
    }
  }
}

void CheckConversion(std::string_view input, const Utf8Decoding& decoded, const EncodedConversion& conversion) {
  switch (conversion.status) {
    case EncodedConversionStatus::InvalidInput:
      fuzz::Check(!decoded.ok() && conversion.offset == decoded.offset,
                  "the conversion's UTF-8 problem differs from the decoder's");
      fuzz::Check(conversion.output.empty(), "invalid input gave output");
      return;
    case EncodedConversionStatus::Unwritable: fuzz::Check(false, "UTF-8 could not write a result"); return;
    case EncodedConversionStatus::TooLarge:
      fuzz::Check(decoded.ok(), "valid UTF-8 expected before the conversion ran");
      fuzz::Check(conversion.output.empty(), "a result too large still gave output");
      return;
    case EncodedConversionStatus::Converted: break;
  }
  fuzz::Check(decoded.ok(), "invalid UTF-8 was converted");
  const Utf8Decoding output = DecodeUtf8(conversion.output);
  fuzz::Check(output.ok(), "the output is not UTF-8");
  fuzz::Check(!input.starts_with(kUtf8ByteOrderMark) || conversion.output.starts_with(kUtf8ByteOrderMark),
              "the byte-order mark was lost");
  // LF text comes out in LF: the conversion's CR LF never reaches it.
  if (input.find('\r') == std::string_view::npos) {
    fuzz::Check(conversion.output.find('\r') == std::string::npos, "an LF text came out with CR");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  const ConvertOptions options = fuzz::ReadOptions(bytes);
  const std::string_view input = bytes.RestAsBytes();
  const Utf8Decoding decoded = DecodeUtf8(input);
  CheckDecoding(input, decoded);
  // Without --encoding, the converter reads UTF-8 unless a UTF-16 byte-order mark opens the input.
  const EncodingChoice choice = ChooseEncoding(std::nullopt, input);
  fuzz::Check(choice.ok(), "no encoding chosen for an input without --encoding");
  const EncodedConversion conversion = ConvertEncoded(input, choice.encoding, options);
  if (choice.encoding.iconvName.empty()) {
    CheckConversion(input, decoded, conversion);
  } else {
    fuzz::Check(conversion.status == EncodedConversionStatus::Converted || conversion.output.empty(),
                "a failed UTF-16 conversion gave output");
  }
  return 0;
}
