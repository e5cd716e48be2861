#pragma once
// Lyric files on the command line: `--from lrc` reads LRC or Enhanced LRC into the forward
// mode; `--to lrc|elrc|ass|srt` writes the reverse mode's result as that file instead of
// as element lines; `--precision 2|3` sets the digits of a second in LRC times.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "timing/expected.h"

namespace mirelune::cli {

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

// Why `files` cannot go with the conversion `options` choose; nothing when they can.
std::optional<std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options);

// `body`, a text in the conversion's form, converted as `options` and `files` ask: read as
// a lyric file before a forward conversion, or the reverse mode's result written as one;
// or why the input cannot be read ("line N: ..."). Each warning about the input is added
// to `warnings` as one line ("line N: ..."). Throws ConversionTooLarge as the conversion does.
Expected<std::u16string, std::string> ConvertLyricFiles(std::u16string_view body, const ConvertOptions& options,
                                                        const LyricFiles& files, std::vector<std::string>& warnings);

}  // namespace mirelune::cli
