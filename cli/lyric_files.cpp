#include "cli/lyric_files.h"

#include "convert/run_conversion.h"
#include "formats/ass_writer.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_reader.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"

namespace mirelune::cli {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct FormatName {
  std::string_view name;
  LyricFormat format;
};
constexpr FormatName kWritten[] = {
    {"lrc", LyricFormat::Lrc}, {"elrc", LyricFormat::Elrc}, {"ass", LyricFormat::Ass}, {"srt", LyricFormat::Srt}};

}  // namespace

Expected<LyricFormat, std::string> ReadFromFormat(std::string_view name) {
  if (name == "lrc") return LyricFormat::Lrc;
  return Unexpected{"unknown lyric file format " + Quoted(name) + " for '--from' (known: lrc)"};
}

Expected<LyricFormat, std::string> ReadToFormat(std::string_view name) {
  for (const FormatName& known : kWritten) {
    if (known.name == name) return known.format;
  }
  return Unexpected{"unknown lyric file format " + Quoted(name) + " for '--to' (known: lrc, elrc, ass, srt)"};
}

Expected<int, std::string> ReadPrecision(std::string_view value) {
  if (value == "2") return 2;
  if (value == "3") return 3;
  return Unexpected{"precision " + Quoted(value) + " is neither 2 (hundredths) nor 3 (milliseconds)"};
}

std::optional<std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options) {
  if (files.from && (options.ReverseMode || options.OmakeMode)) {
    return "option '--from' reads lyric files for the forward mode and cannot go with '--reverse' or '--segment'";
  }
  if (files.to && (!options.ReverseMode || options.OmakeMode)) {
    return "option '--to' writes the reverse mode's result and needs '--reverse' (without '--segment')";
  }
  if (files.precision && files.to != LyricFormat::Lrc && files.to != LyricFormat::Elrc) {
    return "option '--precision' needs '--to lrc' or '--to elrc'";
  }
  return std::nullopt;
}

Expected<std::u16string, std::string> ConvertLyricFiles(std::u16string_view body, const ConvertOptions& options,
                                                        const LyricFiles& files, std::vector<std::string>& warnings) {
  if (files.from) {
    const auto read = formats::ReadLrc(body);
    if (!read) {
      return Unexpected{"line " + std::to_string(read.error().line) + ": " + read.error().message};
    }
    for (const formats::LrcWarning& warning : read->warnings) {
      warnings.push_back("line " + std::to_string(warning.line) + ": " + warning.message);
    }
    return RunConversion(read->text, options);
  }
  if (!files.to) return RunConversion(body, options);

  const formats::LyricSheet sheet = formats::ReadDisplayLines(body, options);
  const int precision = files.precision.value_or(2);
  switch (*files.to) {
    case LyricFormat::Lrc: return formats::WriteLrc(sheet, precision);
    case LyricFormat::Elrc: return formats::WriteElrc(sheet, precision);
    case LyricFormat::Ass: return formats::WriteAss(sheet);
    case LyricFormat::Srt: return formats::WriteSrt(sheet);
  }
  return RunConversion(body, options);
}

}  // namespace mirelune::cli
