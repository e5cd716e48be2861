#pragma once
// The converter's command line: `mirelune-convert [options] [FILE]`.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/lyric_files.h"
#include "convert/convert_options.h"
#include "timing/expected.h"

namespace mirelune::cli {

// What the command line asks for.
enum class CliAction { Convert, ShowHelp, ShowVersion };

struct CommandLine {
  CliAction action = CliAction::Convert;
  ConvertOptions options;
  std::optional<std::string> inputPath;   // absent: read standard input (also for "-")
  std::optional<std::string> encoding;    // absent: UTF-8, or UTF-16 by its byte-order mark
  std::optional<std::string> outputPath;  // absent: write standard output
  bool quiet = false;                     // print no warnings
  bool allWarnings = false;               // print every warning, not only the first 20 of each kind
  LyricFiles files;                       // the lyric files read or written instead of the converter's own text
};

// The arguments after the program's name read as options and at most one FILE, or the one
// problem that stopped the reading. Options may stand before or after FILE until "--";
// --help and --version act as soon as they are met. A short option's value may follow it
// in the same argument ("-oFILE") or in the next; a long option's after "=" or in the next.
Expected<CommandLine, std::string> ParseCommandLine(std::span<const std::string_view> arguments);

// The --help text, ending with a line break; the options and lyric formats come from
// their tables.
std::string_view UsageText();

// The name of every option, each short name before its long one, in the order --help
// lists them ("--" last).
std::vector<std::string_view> OptionNames();

// The --version line, ending with a line break.
std::string VersionText();

}  // namespace mirelune::cli
