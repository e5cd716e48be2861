#pragma once
// Lyric files on the command line: `--from FORMAT` reads a lyric file into the forward
// mode; `--to FORMAT` writes the reverse mode's result as that file instead of as
// element lines; `--precision 2|3` sets the digits of a second in LRC times. The formats
// and what each takes come from the table in formats/lyric_formats.h; the conversion
// service reads and writes them (service/lyric_files.h).

#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "formats/lyric_formats.h"
#include "service/lyric_files.h"
#include "timing/expected.h"

namespace mirelune::cli {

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

}  // namespace mirelune::cli
