/*
 * Turns the command line's format and precision words into values, or into a message that quotes
 * the rejected word. CheckLyricFiles then refuses combinations of lyric files and modes: reading
 * goes only with the forward mode, writing only with a plain reverse mode, and a precision only
 * with an LRC or Enhanced LRC writer.
 */
#include "service/lyric_files.h"

namespace mirelune {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct FormatName {
  std::string_view name;
  LyricFormat format;
};
// Only these names are accepted for writing; reading accepts lrc alone.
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
  // An absent --to differs from both formats, so a precision given without --to is refused as
  // well.
  if (files.precision && files.to != LyricFormat::Lrc && files.to != LyricFormat::Elrc) {
    return Unexpected{"option '--precision' needs '--to lrc' or '--to elrc'"};
  }
  // Returns the files unchanged when every rule holds.
  return files;
}

}  // namespace mirelune
