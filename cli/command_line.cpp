/*
 * Reads the arguments of mirelune-convert into a CommandLine and builds the texts of --help and
 * --version. One table of options, kOptions, drives all three. ParseCommandLine finds an entry by
 * its long name, or by a short name that opens the argument. It takes the value from the same
 * argument or the next one, and passes the line read so far through the entry's apply function,
 * which returns the changed line or an error message. OptionsHelp lays the same entries out in
 * columns and OptionNames lists their names, so an option added to the table is parsed, described
 * and listed at once.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "cli/encoding.h"
#include "cli/quoted.h"
#include "mirelune_version.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// The largest accepted speed; the messages in ReadSpeed and the --speed help write the range 0 to
// 200 out by hand, so they must change with it.
constexpr int kSpeedMax = 200;

// The message speed written as `value`, or the problem with it. Only decimal digits
// count, so "+5", " 5" and "5ms" are refused instead of half-read.
Expected<int, std::string> ReadSpeed(std::string_view value) {
  // Without this the loop below reads no digit and an empty value would pass as 0.
  if (value.empty())
    return Unexpected{"option '--speed' needs a number of milliseconds (0 to 200), got an empty value"};
  int speed = 0;
  for (const char c : value) {
    if (!IsAsciiDigit(c)) return Unexpected{"speed " + Quoted(value) + " is not a number of milliseconds (0 to 200)"};
    // Once past the maximum the value stays there, so long runs of digits cannot overflow.
    if (speed <= kSpeedMax) speed = speed * 10 + (c - '0');
  }
  // Worked example: "0250" goes 0, 2, 25, 250 and is refused here; "99999" stops growing at 999,
  // since 999 is already past 200 when the fourth digit comes.
  if (speed > kSpeedMax) return Unexpected{"speed " + Quoted(value) + " is outside 0 to 200 milliseconds"};
  return speed;
}

using Read = Expected<CommandLine, std::string>;

// One option: its names, the name of its value in --help (empty for an option that
// takes none), its help, and what it does to the command line read so far (the value is
// empty for an option that takes none). A help is one line however long; --help wraps it.
// In it {read}, {written} and {precision} stand for the lyric formats of that role.
struct Option {
  std::string_view name;
  std::string_view shortName;  // empty for none
  std::string_view valueName;
  std::string_view help;
  Read (*apply)(CommandLine line, std::string_view value);  // null for "--", which the reading handles itself
  bool takesValue() const { return !valueName.empty(); }
};

// The table order is the order in which --help lists the options and the order in which
// FindShortOption tries short names. Each apply assigns its field, so an option given twice keeps
// its last value.
constexpr Option kOptions[] = {
    {"--speed", "", "MS", "message speed in milliseconds per display unit, 0 to 200 (default 50); also --speed=MS",
     [](CommandLine line, std::string_view value) -> Read {
       const Expected<int, std::string> speed = ReadSpeed(value);
       if (!speed) return Unexpected{speed.error()};
       line.options.MasSpeed = *speed;
       return line;
     }},
    {"--encoding", "", "NAME",
     "read and write NAME: UTF-8, UTF-16 (with its byte-order mark), UTF-16LE, UTF-16BE, Shift_JIS (read as "
     "CP932), EUC-JP or any other name iconv knows (default UTF-8, or UTF-16 when the input begins with its "
     "byte-order mark; input that is not UTF-8 is read in the encoding it can be told to be in: Shift_JIS, EUC-JP, "
     "GB18030, Big5, Windows-1252 or UTF-16 without a mark, with a note)",
     [](CommandLine line, std::string_view value) -> Read {
       // The name is stored as CheckEncodingName gives it back, not as typed.
       Expected<std::string, std::string> name = CheckEncodingName(value);
       if (!name) return Unexpected{std::move(name).error()};
       line.encoding = std::move(*name);
       return line;
     }},
    {"--output", "-o", "FILE",
     "write the result to FILE, replacing it only once the whole result is written (FILE may be the input)",
     [](CommandLine line, std::string_view value) -> Read {
       // An empty value is refused here rather than taken as a file name; "--output=" reaches this
       // with an empty value.
       if (value.empty())
         return Unexpected{std::string("option '--output' needs the name of a file, got an empty value")};
       // "-" is standard output, as it is standard input for FILE.
       if (value == "-") {
         line.outputPath.reset();
       } else {
         line.outputPath = std::string(value);
       }
       return line;
     }},
    {"--q-tag", "", "",
     "put \"\\_q\" into the lyrics header line (default: take it out); a header that asks for \"\\_q\" turns this "
     "on, with speed 0, as in the window",
     [](CommandLine line, std::string_view) -> Read {
       line.options.QTag = true;
       return line;
     }},
    {"--normal-wait", "", "", "write waits as \"\\w\" and a digit (default \"\\_w[ms]\")",
     [](CommandLine line, std::string_view) -> Read {
       line.options.NomalWait = true;
       return line;
     }},
    {"--no-correct", "", "",
     "do not move time tags earlier by the time of the tags that open their lines (default: move them)",
     [](CommandLine line, std::string_view) -> Read {
       line.options.CTT = false;
       return line;
     }},
    {"--tags-take-time", "", "",
     "no-wait tags such as \"\\h\" and \"\\_q\" take display time like other tags (default: they take none)",
     [](CommandLine line, std::string_view) -> Read {
       line.options.TagNW = false;
       return line;
     }},
    {"--no-catch-up", "", "",
     "keep the full wait after a line the host shows late, so the lines after it in its block are late too "
     "(default: the delay is taken out of the next waits)",
     [](CommandLine line, std::string_view) -> Read {
       line.options.CatchUp = false;
       return line;
     }},
    {"--reverse", "", "", "convert SakuraScript back to time-tagged lines",
     [](CommandLine line, std::string_view) -> Read {
       line.options.ReverseMode = true;
       return line;
     }},
    {"--segment", "", "", "split plain lyrics into pieces, one per line",
     [](CommandLine line, std::string_view) -> Read {
       line.options.OmakeMode = true;
       return line;
     }},
    {"--from", "", "FORMAT",
     "read FILE as a lyric file (forward mode only): {read}, Enhanced LRC included: [mm:ss.xx] line tags, several "
     "on a line, <mm:ss.xx> word tags, [offset:N] applied, other ID tags kept as //key:value comment lines; a FILE "
     "whose name ends in .lrc is read so without it",
     [](CommandLine line, std::string_view value) -> Read {
       // Only the format name is checked here; how it fits the other options is checked by
       // CheckLyricFiles once every argument is read.
       const Expected<const formats::LyricFormat*, std::string> format = ReadFromFormat(value);
       if (!format) return Unexpected{format.error()};
       line.files.from = *format;
       return line;
     }},
    {"--to", "", "FORMAT", "with --reverse, write the result as a lyric file: {written}",
     [](CommandLine line, std::string_view value) -> Read {
       const Expected<const formats::LyricFormat*, std::string> format = ReadToFormat(value);
       if (!format) return Unexpected{format.error()};
       line.files.to = *format;
       return line;
     }},
    {"--precision", "", "2|3", "digits of a second in {precision} times (default 2)",
     [](CommandLine line, std::string_view value) -> Read {
       const Expected<int, std::string> precision = ReadPrecision(value);
       if (!precision) return Unexpected{precision.error()};
       line.files.precision = *precision;
       return line;
     }},
    {"--quiet", "", "",
     "print no notes or warnings, only errors (the forward mode warns of every line the host will show later "
     "than its time tag)",
     [](CommandLine line, std::string_view) -> Read {
       line.quiet = true;
       return line;
     }},
    {"--all-warnings", "", "", "print every warning (default: the first 20 of each kind, then how many more there are)",
     [](CommandLine line, std::string_view) -> Read {
       line.allWarnings = true;
       return line;
     }},
    {"--help", "-h", "", "show this help and exit",
     [](CommandLine line, std::string_view) -> Read {
       line.action = CliAction::ShowHelp;
       return line;
     }},
    {"--version", "", "", "show the version and exit",
     [](CommandLine line, std::string_view) -> Read {
       line.action = CliAction::ShowVersion;
       return line;
     }},
    {"--", "", "", "end of options; the next argument is FILE", nullptr},
};

// The option called `name`; null for any other name.
const Option* FindOption(std::string_view name) {
  // The "--" entry has no apply, so it is never returned: "--" itself is caught in
  // ParseCommandLine before any lookup, and a form such as "--=x" ends as an unknown option.
  for (const Option& option : kOptions) {
    if (option.name == name && option.apply != nullptr) return &option;
  }
  return nullptr;
}

// The option whose short name opens `argument` ("-o" in "-oFILE"); null for none.
const Option* FindShortOption(std::string_view argument) {
  // Matching is by prefix, so "-oout.txt" finds -o with the value "out.txt"; only -o and -h have
  // short names, so any other single-dash argument finds none.
  for (const Option& option : kOptions) {
    if (!option.shortName.empty() && argument.starts_with(option.shortName)) return &option;
  }
  return nullptr;
}

// UsageText joins this, the option list from OptionsHelp and kUsageTail into one text.
constexpr std::string_view kUsageHead =
    "Usage: mirelune-convert [options] [FILE]\n"
    "Convert time-tagged lyrics to SakuraScript, or back, or segment plain lyrics,\n"
    "as the Mirelune window does. Reads FILE, or standard input when FILE is absent\n"
    "or '-', and writes the result in the same encoding to standard output or to\n"
    "the file named by -o. Every line break (CR LF, LF or CR) ends a line; the\n"
    "result uses the input's first kind. A byte-order mark is kept.\n"
    "\n"
    "Options:\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Exit status: 0 converted (notes, such as the header rule's, and warnings go\n"
    "to standard error); 1 the result would be too large, holds a character the\n"
    "encoding cannot write, cannot be written, or there is not enough memory; 2 bad\n"
    "command line or input (bytes that are not in the encoding are reported with\n"
    "their byte offset). On any failure nothing is written.\n"
    "\n"
    "Reading LRC, a line that is no lyric line (text without a time tag, a broken\n"
    "tag such as [00:1O.00], an ID tag among the lyrics) becomes a //comment line\n"
    "that keeps the time tags of the lines after it; times written [mm:ss,xx],\n"
    "[ss.xx], with 60 seconds or more, or in mid-line are read; a time the offset\n"
    "takes below 0 becomes 0, and a line at 100 minutes or more is left out. Each\n"
    "prints 'mirelune-convert: warning: line N: ...' and the conversion goes on.\n";

// The help of an option with its lyric formats written out.
std::string HelpWithFormats(std::string_view help) {
  // Each marker is replaced at its first place only; each help in kOptions holds any marker at
  // most once.
  struct Marker {
    std::string_view text;
    std::string formats;
  };
  const Marker markers[] = {
      {"{read}", DescribedFormats(FormatRole::Read)},
      {"{written}", DescribedFormats(FormatRole::Written)},
      {"{precision}", FormatNames(FormatRole::Precision, " and ")},
  };
  std::string expanded(help);
  for (const Marker& marker : markers) {
    if (const std::size_t at = expanded.find(marker.text); at != std::string::npos) {
      expanded.replace(at, marker.text.size(), marker.formats);
    }
  }
  return expanded;
}

// The options as --help lists them: the names, then the help from a common column,
// wrapped between words to keep each line within a terminal of 80 columns.
std::string OptionsHelp() {
  constexpr std::size_t kIndent = 2;
  constexpr std::size_t kGap = 2;
  constexpr std::size_t kWidth = 77;
  const auto namesOf = [](const Option& option) {
    std::string names = option.shortName.empty() ? "" : std::string(option.shortName) + ", ";
    names += option.name;
    if (option.takesValue()) names += " " + std::string(option.valueName);
    return names;
  };
  // The help column starts after the widest names plus kGap: "-o, --output FILE" is the widest at
  // 17 characters, so column is 2 + 17 + 2 = 21.
  std::size_t column = 0;
  for (const Option& option : kOptions) column = std::max(column, kIndent + namesOf(option).size() + kGap);

  std::string text;
  for (const Option& option : kOptions) {
    std::string names = std::string(kIndent, ' ') + namesOf(option);
    // Padding by resize works because column is at least each name's width plus kGap, so it never
    // cuts a name.
    names.resize(column, ' ');
    text += names;
    std::size_t lineLength = column;
    bool lineEmpty = true;
    const std::string help = HelpWithFormats(option.help);
    // Words are split at single spaces; from steps past each space, and past the end after the
    // last word, which ends the loop.
    for (std::size_t from = 0; from < help.size();) {
      const std::size_t end = std::min(help.find(' ', from), help.size());
      const std::string_view word = std::string_view(help).substr(from, end - from);
      // A word moves to a fresh line, indented to the column, when it and its space would pass
      // kWidth; lineEmpty keeps a word longer than a whole line from opening empty lines without
      // end.
      if (!lineEmpty && lineLength + 1 + word.size() > kWidth) {
        text += '\n';
        text.append(column, ' ');
        lineLength = column;
        lineEmpty = true;
      }
      if (!lineEmpty) {
        text += ' ';
        ++lineLength;
      }
      text += word;
      lineLength += word.size();
      lineEmpty = false;
      from = end + 1;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

Expected<CommandLine, std::string> ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool optionsEnded = false;
  bool haveInput = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" is standard input, not an option, and after "--" every argument is a file name,
    // "-x" included.
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      // A second file is refused even when both are "-"; the first is named "-" when it was
      // standard input.
      if (haveInput) {
        return Unexpected{"more than one input file: " + Quoted(line.inputPath.value_or("-")) + " and " +
                          Quoted(argument)};
      }
      haveInput = true;
      // Standard input leaves inputPath empty, the same as giving no file.
      if (argument != "-") line.inputPath = std::string(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

    // Only long options carry a value after "="; for a short one the value is whatever follows its
    // name, as in "-oFILE".
    const bool isLong = argument.starts_with("--");
    const std::size_t equals = isLong ? argument.find('=') : std::string_view::npos;
    // substr with npos takes the whole argument, so "--quiet" and "--speed=5" both look up just
    // the name.
    const Option* option = isLong ? FindOption(argument.substr(0, equals)) : FindShortOption(argument);
    if (option == nullptr) return Unexpected{"unknown option " + Quoted(argument)};
    const std::string_view name = isLong ? option->name : option->shortName;
    // The value written in the same argument, after "=" or right after a short name.
    const bool hasValue = isLong ? equals != std::string_view::npos : argument.size() > name.size();
    // An argument such as "-hx" is reported as unknown rather than as a value, since short names
    // are matched by prefix.
    if (hasValue && !option->takesValue()) {
      if (!isLong) return Unexpected{"unknown option " + Quoted(argument)};
      return Unexpected{"option " + Quoted(name) + " takes no value"};
    }
    // Checked before the next argument is taken, so the read never passes the end of arguments.
    if (option->takesValue() && !hasValue && i + 1 == arguments.size()) {
      return Unexpected{"option " + Quoted(name) + " needs a value"};
    }
    std::string_view value;
    if (option->takesValue()) {
      if (hasValue) {
        value = argument.substr(isLong ? equals + 1 : name.size());
      } else {
        // The next argument is taken whole even when it starts with '-': "-o -" writes to standard
        // output, and "--speed --help" is a bad speed, not a request for help.
        value = arguments[++i];
      }
    }
    // line is moved into apply and replaced by what it returns; on an error the message is
    // returned as it is.
    Read applied = option->apply(std::move(line), value);
    if (!applied) return applied;
    line = std::move(*applied);
    // --help and --version act as soon as they are met, whatever follows.
    if (line.action != CliAction::Convert) return line;
  }
  // Checked only after every argument, since the format, precision and mode options may come in
  // any order; a --help or --version met earlier returns before this check.
  Expected<LyricFiles, std::string> files = CheckLyricFiles(line.files, line.options);
  if (!files) return Unexpected{std::move(files).error()};
  return line;
}

std::string_view UsageText() {
  // Built once, on the first call; the static string outlives every view returned.
  static const std::string text = std::string(kUsageHead) + OptionsHelp() + std::string(kUsageTail);
  return text;
}

std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  // Each short name comes just before its long one, and "--" is listed as well.
  for (const Option& option : kOptions) {
    if (!option.shortName.empty()) names.push_back(option.shortName);
    names.push_back(option.name);
  }
  return names;
}

// Ends in a newline so that it can be written as it is.
std::string VersionText() { return std::string("mirelune-convert ") + kMireluneVersion + "\n"; }

}  // namespace mirelune::cli
