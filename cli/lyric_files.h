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

// `files` when they go with the conversion `options` choose, or why they cannot.
Expected<LyricFiles, std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options);

// What a conversion with lyric files gives: the text, and the warnings about the input.
struct LyricConversion {
  std::u16string text;
  std::vector<std::string> warnings;  // one line each, without the program's name
};

// `body`, a text in the conversion's form, converted as `options` and `files` ask (at
// least one file format given): read as LRC before a forward conversion, or the reverse
// mode's result written as a lyric file; or why the input cannot be read ("line N: ...").
// With `warn`, the reader's warnings and the lines the host shows late, each named by its
// line in the file ("warning: line N: ..."). Throws ConversionTooLarge as the conversion does.
Expected<LyricConversion, std::string> ConvertLyricFiles(std::u16string_view body, const ConvertOptions& options,
                                                         const LyricFiles& files, bool warn);

}  // namespace mirelune::cli
