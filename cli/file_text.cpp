/*
 * Decodes a file's bytes as the command line does with no encoding named, and returns the body
 * unchanged unless the decoder marks the input as LRC.
 */
#include "cli/file_text.h"

#include <optional>
#include <utility>

#include "cli/decode_input.h"
#include "convert/result_limit.h"
#include "formats/lyric_formats.h"

namespace mirelune::cli {

Expected<std::u16string, FileTextProblem> FileText(std::string_view bytes, std::string_view fileName) {
  using Kind = FileTextProblem::Kind;
  Expected<DecodedInput, Failure> input = DecodeInput(bytes, std::nullopt, fileName);
  if (!input) return Unexpected{FileTextProblem{.kind = Kind::NotText, .reading = input.error().message}};
  if (!input->lrc) return std::move(input->text.body);
  try {
    return std::move(formats::FindLyricFormat("lrc")->read(input->text.body).text);
  } catch (const ConversionTooLarge&) {
    return Unexpected{FileTextProblem{.kind = Kind::TooLarge}};
  }
}

}  // namespace mirelune::cli
