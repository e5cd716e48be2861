// The LRC reader on any text: no crash, no sanitizer report, no time beyond libFuzzer's
// -timeout, and what it reads is text the converter takes: CR LF lines with no other line
// break in them, each naming a line of the file, within the conversion's bound, no
// character broken that the input held whole, warnings in line order. The text then goes
// through the forward conversion as `--from lrc` sends it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "formats/lrc_reader.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace mirelune;

void CheckReading(std::u16string_view input, const formats::LrcText& read) {
  const std::u16string_view text = read.text;
  fuzz::Check(text.empty() || text.ends_with(u"\r\n"), "the reading does not end with CR LF");
  fuzz::Check(text.size() <= ResultLimit(input.size()), "the reading passed its bound");
  fuzz::Check((fuzz::LoneSurrogates(text) & ~fuzz::LoneSurrogates(input)).none(), "the reading broke a surrogate pair");
  std::size_t previous = 0;
  for (const formats::LrcWarning& warning : read.warnings) {
    fuzz::Check(warning.line >= previous && warning.line >= 1, "warnings out of line order");
    previous = warning.line;
  }
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = text.find(u"\r\n", start);
    fuzz::Check(end != std::u16string_view::npos, "a line of the reading has no CR LF");
    fuzz::Check(text.substr(start, end - start).find_first_of(u"\r\n") == std::u16string_view::npos,
                "a line of the reading holds a line break");
    start = end + 2;
  }
  // Every line of the reading names a line of the file.
  fuzz::Check(read.sourceLines.size() == lines, "the reading's lines and their file lines differ in number");
  fuzz::Check(read.writtenTagEnds.size() == lines, "the reading's lines and their written tags differ in number");
  for (const std::size_t line : read.sourceLines) {
    fuzz::Check(line >= 1 && line <= input.size() + 1, "a line of the reading names no line of the file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  const ConvertOptions options = fuzz::ReadOptions(bytes);
  const std::u16string input = bytes.RestAsUtf16();
  try {
    const auto read = formats::ReadLrc(input);
    CheckReading(input, read);
    ConvertOptions forward = options;
    forward.ReverseMode = false;
    forward.OmakeMode = false;
    RunConversion(read.text, forward);
  } catch (const ConversionTooLarge&) {
    return 0;  // a line of many tags and long text past the bound: a valid outcome
  }
  return 0;
}
