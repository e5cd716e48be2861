#include "cli/lyric_files.h"

#include "cli/late_line_warnings.h"
#include "convert/late_lines.h"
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

Expected<LyricFiles, std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options) {
  if (files.from && (options.ReverseMode || options.OmakeMode)) {
    return Unexpected{
        "option '--from' reads lyric files for the forward mode and cannot go with '--reverse' or '--segment'"};
  }
  if (files.to && (!options.ReverseMode || options.OmakeMode)) {
    return Unexpected{"option '--to' writes the reverse mode's result and needs '--reverse' (without '--segment')"};
  }
  if (files.precision && files.to != LyricFormat::Lrc && files.to != LyricFormat::Elrc) {
    return Unexpected{"option '--precision' needs '--to lrc' or '--to elrc'"};
  }
  return files;
}

Expected<LyricConversion, std::string> ConvertLyricFiles(std::u16string_view body, const ConvertOptions& options,
                                                         const LyricFiles& files, bool warn) {
  if (files.from) {
    const auto read = formats::ReadLrc(body);
    if (!read) return Unexpected{"line " + std::to_string(read.error().line) + ": " + read.error().message};
    LyricConversion converted{RunConversion(read->text, options), {}};
    if (!warn) return converted;
    for (const formats::LrcWarning& warning : read->warnings) {
      converted.warnings.push_back("warning: line " + std::to_string(warning.line) + ": " + warning.message);
    }
    // The late lines are found in the reading; the user knows the lines of the file.
    LateLineReport report = FindLateLines(read->text, options);
    for (LateLine& late : report.late) late.line = read->sourceLines.at(late.line - 1);
    for (std::string& warning : LateLineWarnings(report)) converted.warnings.push_back(std::move(warning));
    return converted;
  }

  const formats::LyricSheet sheet = formats::ReadDisplayLines(body, options);
  const int precision = files.precision.value_or(2);
  switch (files.to.value_or(LyricFormat::Lrc)) {
    case LyricFormat::Lrc: return LyricConversion{formats::WriteLrc(sheet, precision), {}};
    case LyricFormat::Elrc: return LyricConversion{formats::WriteElrc(sheet, precision), {}};
    case LyricFormat::Ass: return LyricConversion{formats::WriteAss(sheet), {}};
    case LyricFormat::Srt: return LyricConversion{formats::WriteSrt(sheet), {}};
  }
  return LyricConversion{formats::WriteLrc(sheet, precision), {}};
}

}  // namespace mirelune::cli
