#include "cli/command_line.h"

#include <cstddef>

#include "cli/encoding.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

constexpr int kSpeedMax = 200;

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct SpeedRead {
  int speed = 0;
  std::string problem;  // empty when `speed` holds the value
};

// The message speed written as `value`, or the problem with it. Only decimal digits
// count, so "+5", " 5" and "5ms" are refused instead of half-read.
SpeedRead ReadSpeed(std::string_view value) {
  SpeedRead read;
  if (value.empty()) {
    read.problem = "option '--speed' needs a number of milliseconds (0 to 200), got an empty value";
    return read;
  }
  for (const char c : value) {
    if (!IsAsciiDigit(c)) {
      read.problem = "speed " + Quoted(value) + " is not a number of milliseconds (0 to 200)";
      return read;
    }
    // Once past the maximum the value stays there, so long runs of digits cannot overflow.
    if (read.speed <= kSpeedMax) read.speed = read.speed * 10 + (c - '0');
  }
  if (read.speed > kSpeedMax) read.problem = "speed " + Quoted(value) + " is outside 0 to 200 milliseconds";
  return read;
}

// An option without a value, and the ConvertOptions field it sets.
struct FlagOption {
  std::string_view name;
  bool ConvertOptions::*field;
  bool setTo;
};
constexpr FlagOption kFlagOptions[] = {
    {"--q-tag", &ConvertOptions::QTag, true},          {"--normal-wait", &ConvertOptions::NomalWait, true},
    {"--no-correct", &ConvertOptions::CTT, false},     {"--tags-take-time", &ConvertOptions::TagNW, false},
    {"--reverse", &ConvertOptions::ReverseMode, true}, {"--segment", &ConvertOptions::OmakeMode, true},
};

// The flag option called `name`; null for any other name.
const FlagOption* FindFlag(std::string_view name) {
  for (const FlagOption& flag : kFlagOptions) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

}  // namespace

CommandLineParse ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLineParse parse;
  CommandLine& line = parse.commandLine;
  bool optionsEnded = false;
  bool haveInput = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      if (haveInput) {
        parse.problem =
            "more than one input file: " + Quoted(line.inputPath.value_or("-")) + " and " + Quoted(argument);
        return parse;
      }
      haveInput = true;
      if (argument != "-") line.inputPath = std::string(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;

    if (name == "--speed" || name == "--encoding") {
      if (!hasValue && i + 1 == arguments.size()) {
        parse.problem = "option " + Quoted(name) + " needs a value";
        return parse;
      }
      const std::string_view value = hasValue ? argument.substr(equals + 1) : arguments[++i];
      if (name == "--encoding") {
        parse.problem = CheckEncodingName(value);
        if (!parse.ok()) return parse;
        line.encoding = std::string(value);
        continue;
      }
      const SpeedRead speed = ReadSpeed(value);
      if (!speed.problem.empty()) {
        parse.problem = speed.problem;
        return parse;
      }
      line.options.MasSpeed = speed.speed;
      continue;
    }

    const FlagOption* flag = FindFlag(name);
    const bool isAction = name == "--help" || name == "--version";
    if (flag == nullptr && !isAction) {
      parse.problem = "unknown option " + Quoted(argument);
      return parse;
    }
    if (hasValue) {
      parse.problem = "option " + Quoted(name) + " takes no value";
      return parse;
    }
    if (isAction) {
      line.action = name == "--help" ? CliAction::ShowHelp : CliAction::ShowVersion;
      return parse;
    }
    line.options.*(flag->field) = flag->setTo;
  }
  return parse;
}

std::string_view UsageText() {
  return "Usage: mirelune-convert [options] [FILE]\n"
         "Convert time-tagged lyrics to SakuraScript, or back, or segment plain lyrics.\n"
         "Reads FILE, or standard input when FILE is absent or '-', and writes the result\n"
         "to standard output in the same encoding. LF text stays LF; text with CR stays\n"
         "as it is; a byte-order mark is kept.\n"
         "\n"
         "Options:\n"
         "  --speed MS        message speed in milliseconds per display unit, 0 to 200\n"
         "                    (default 50); also --speed=MS\n"
         "  --encoding NAME   read and write NAME: UTF-8, UTF-16 (with its byte-order\n"
         "                    mark), UTF-16LE, UTF-16BE, Shift_JIS (read as CP932),\n"
         "                    EUC-JP or any other name iconv knows (default UTF-8, or\n"
         "                    UTF-16 when the input begins with its byte-order mark)\n"
         "  --q-tag           put \"\\_q\" in the lyrics header line\n"
         "  --normal-wait     write waits as \"\\w\" and a digit instead of \"\\_w[ms]\"\n"
         "  --no-correct      do not correct the time tags before converting\n"
         "  --tags-take-time  no-wait tags take display time like other tags\n"
         "  --reverse         convert SakuraScript back to time-tagged lines\n"
         "  --segment         split plain lyrics into pieces, one per line\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "  --                end of options; the next argument is FILE\n"
         "\n"
         "Exit status: 0 converted; 1 the result would be too large, holds a character\n"
         "the encoding cannot write, or cannot be written; 2 bad command line or input\n"
         "(bytes that are not in the encoding are reported with their byte offset).\n"
         "On any failure nothing is written to standard output.\n";
}

std::string VersionText() { return std::string("mirelune-convert ") + MIRELUNE_VERSION + "\n"; }

}  // namespace mirelune::cli
