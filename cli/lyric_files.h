#pragma once
// Lyric files on the command line: `--from FORMAT` reads a lyric file into the forward
// mode; `--to FORMAT` writes the reverse mode's result as that file instead of as
// element lines; `--precision 2|3` sets the digits of a second in LRC times. The formats
// and what each takes come from the table in formats/lyric_formats.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "formats/lyric_formats.h"
#include "timing/expected.h"

namespace mirelune::cli {

// The lyric files a command line asks for; all absent for the converter's own text.
struct LyricFiles {
  const formats::LyricFormat* from = nullptr;  // one of formats::LyricFormats(), or null
  const formats::LyricFormat* to = nullptr;
  std::optional<int> precision;  // absent: hundredths
};

// What an option does with a lyric format, which decides the formats it takes.
enum class FormatRole {
  Read,       // --from
  Written,    // --to
  Precision,  // --precision applies
};

// The names of the formats `role` takes, in table order: "lrc, elrc, ass, srt" (or with
// `lastSeparator`, such as " and ", before the last).
std::string FormatNames(FormatRole role, std::string_view lastSeparator = ", ");
// The formats `role` takes each with its summary, as --help lists them: "lrc (…), … or srt (…)".
std::string DescribedFormats(FormatRole role);

// The format `name` for --from, or the problem naming the known ones.
Expected<const formats::LyricFormat*, std::string> ReadFromFormat(std::string_view name);
// The format `name` for --to, or the problem naming the known ones.
Expected<const formats::LyricFormat*, std::string> ReadToFormat(std::string_view name);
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
