#include "cli/file_text.h"

#include <optional>
#include <utility>

#include "cli/encoding.h"
#include "cli/text_codec.h"
#include "convert/result_limit.h"
#include "formats/lyric_formats.h"
#include "timing/code_units.h"

namespace mirelune::cli {

bool NamesLrcFile(std::string_view fileName) {
  constexpr std::string_view kExtension = ".lrc";
  return fileName.size() >= kExtension.size() &&
         EqualsIgnoringAsciiCase(fileName.substr(fileName.size() - kExtension.size()), kExtension);
}

Expected<std::u16string, FileTextProblem> FileText(std::string_view bytes, std::string_view fileName) {
  using Kind = FileTextProblem::Kind;
  const Expected<Encoding, std::string> encoding = ChooseEncoding(std::nullopt, bytes);
  if (!encoding) return Unexpected{FileTextProblem{.kind = Kind::NoEncoding, .encodingProblem = encoding.error()}};
  Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(bytes, *encoding);
  if (!decoded) {
    return Unexpected{
        FileTextProblem{.kind = Kind::NotInEncoding, .encodingLabel = encoding->label, .badBytes = decoded.error()}};
  }
  if (!NamesLrcFile(fileName)) return std::move(decoded->body);
  try {
    Expected<formats::LrcText, formats::LrcProblem> read = formats::FindLyricFormat("lrc")->read(decoded->body);
    if (!read) return Unexpected{FileTextProblem{.kind = Kind::LrcTime, .lrcProblem = read.error()}};
    return std::move(read->text);
  } catch (const ConversionTooLarge&) {
    return Unexpected{FileTextProblem{.kind = Kind::TooLarge}};
  }
}

}  // namespace mirelune::cli
