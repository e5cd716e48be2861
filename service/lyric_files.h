#pragma once
// Lyric files a conversion reads or writes instead of the converter's own text: LRC or
// Enhanced LRC read into the forward mode (`--from lrc`); the reverse mode's result written
// as LRC, Enhanced LRC, ASS or SRT instead of as element lines (`--to`), with LRC times in
// hundredths or milliseconds (`--precision 2|3`).

#include <optional>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "timing/expected.h"

namespace mirelune {

enum class LyricFormat { Lrc, Elrc, Ass, Srt };

// The lyric files a command line asks for; all absent for the converter's own text.
struct LyricFiles {
  std::optional<LyricFormat> from;
  std::optional<LyricFormat> to;
  std::optional<int> precision;  // absent: hundredths
};

// The format `name` for --from (lrc only), or the problem naming the known ones.
Expected<LyricFormat, std::string> ReadFromFormat(std::string_view name);
// The format `name` for --to, or the problem naming the known ones.
Expected<LyricFormat, std::string> ReadToFormat(std::string_view name);
// The digits of --precision, 2 or 3, or the problem.
Expected<int, std::string> ReadPrecision(std::string_view value);

// `files` when they go with the conversion `options` choose, or why they cannot.
Expected<LyricFiles, std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options);

}  // namespace mirelune
