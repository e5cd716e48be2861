/*
 * Table-driven tests of ParseCommandLine and of UsageText. Each row gives an argument list and
 * what the parsed CommandLine must hold: the action, the options, the input and output paths, the
 * encoding or the quiet flag. For a refusal, it gives part of the message instead. Expected
 * options are built by With, which starts from a default ConvertOptions and changes it through a
 * lambda, and options are compared through Describe so that a mismatch prints as readable text.
 * The last test checks that the help fits in 80 columns and lists every name from OptionNames.
 */
#include "cli/command_line.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace mirelune::cli {
namespace {

// A field takes part in the comparison only if it is named here; std::to_string prints the bools
// as 0 or 1 and the speed as its number, all in one string so that a failed EXPECT_EQ shows both
// sides in full.
std::string Describe(const ConvertOptions& o) {
  return "speed " + std::to_string(o.MasSpeed) + " QTag " + std::to_string(o.QTag) + " NomalWait " +
         std::to_string(o.NomalWait) + " CTT " + std::to_string(o.CTT) + " TagNW " + std::to_string(o.TagNW) +
         " Reverse " + std::to_string(o.ReverseMode) + " Omake " + std::to_string(o.OmakeMode);
}

// Starts from the defaults so that a row states only what its arguments change.
ConvertOptions With(const std::function<void(ConvertOptions&)>& change) {
  ConvertOptions options;
  change(options);
  return options;
}

TEST(CliCommandLine, ReadsOptionsAndInput) {
  struct Row {
    const char* name;
    std::vector<std::string_view> arguments;
    ConvertOptions options;
    std::optional<std::string> inputPath;
  };
  // Every row here must parse to the Convert action; no file, or a lone dash, leaves inputPath
  // empty, which stands for standard input.
  const Row rows[] = {
      {"nothing: defaults and standard input", {}, ConvertOptions{}, std::nullopt},
      {"a file", {"song.txt"}, ConvertOptions{}, "song.txt"},
      {"dash is standard input", {"-"}, ConvertOptions{}, std::nullopt},
      {"speed as two arguments", {"--speed", "120"}, With([](auto& o) { o.MasSpeed = 120; }), std::nullopt},
      {"speed joined by =", {"--speed=0"}, With([](auto& o) { o.MasSpeed = 0; }), std::nullopt},
      {"largest speed", {"--speed=200"}, With([](auto& o) { o.MasSpeed = 200; }), std::nullopt},
      {"leading zeros", {"--speed", "0000000000000000000075"}, With([](auto& o) { o.MasSpeed = 75; }), std::nullopt},
      {"last speed wins", {"--speed=10", "--speed=20"}, With([](auto& o) { o.MasSpeed = 20; }), std::nullopt},
      {"q-tag", {"--q-tag"}, With([](auto& o) { o.QTag = true; }), std::nullopt},
      {"normal-wait", {"--normal-wait"}, With([](auto& o) { o.NomalWait = true; }), std::nullopt},
      {"no-correct", {"--no-correct"}, With([](auto& o) { o.CTT = false; }), std::nullopt},
      {"tags-take-time", {"--tags-take-time"}, With([](auto& o) { o.TagNW = false; }), std::nullopt},
      {"no-catch-up", {"--no-catch-up"}, With([](auto& o) { o.CatchUp = false; }), std::nullopt},
      {"reverse", {"--reverse"}, With([](auto& o) { o.ReverseMode = true; }), std::nullopt},
      {"segment", {"--segment"}, With([](auto& o) { o.OmakeMode = true; }), std::nullopt},
      {"options after the file",
       {"in.txt", "--reverse", "--speed", "30"},
       With([](auto& o) {
         // Options after the file are still read as options, and the file stays the input.
         o.ReverseMode = true;
         o.MasSpeed = 30;
       }),
       "in.txt"},
      {"everything at once",
       {"--q-tag", "--normal-wait", "--no-correct", "--tags-take-time", "--segment", "--reverse", "x"},
       With([](auto& o) {
         // Each flag takes the value its own row above gives it, so this row checks that the flags
         // do not disturb one another.
         o.QTag = o.NomalWait = o.ReverseMode = o.OmakeMode = true;
         o.CTT = o.TagNW = false;
       }),
       "x"},
      {"-- lets a file begin with a dash", {"--", "--reverse"}, ConvertOptions{}, "--reverse"},
      {"dash after -- is still standard input",
       {"--q-tag", "--", "-"},
       With([](auto& o) { o.QTag = true; }),
       std::nullopt},
  };
  for (const Row& row : rows) {
    // ASSERT stops at the first row that fails to parse, since the checks below dereference the
    // result.
    const Expected<CommandLine, std::string> parse = ParseCommandLine(row.arguments);
    ASSERT_TRUE(parse.has_value()) << row.name << ": " << parse.error();
    EXPECT_EQ(parse->action, CliAction::Convert) << row.name;
    EXPECT_EQ(Describe(parse->options), Describe(row.options)) << row.name;
    EXPECT_EQ(parse->inputPath, row.inputPath) << row.name;
  }
}

TEST(CliCommandLine, QuietSilencesWarningsOnly) {
  // --quiet changes only the quiet flag: the options still equal the defaults, and without it
  // quiet is false.
  const Expected<CommandLine, std::string> quiet = ParseCommandLine(std::vector<std::string_view>{"--quiet", "x"});
  ASSERT_TRUE(quiet.has_value()) << quiet.error();
  EXPECT_TRUE(quiet->quiet);
  EXPECT_EQ(Describe(quiet->options), Describe(ConvertOptions{}));
  const Expected<CommandLine, std::string> plain = ParseCommandLine(std::vector<std::string_view>{"x"});
  ASSERT_TRUE(plain.has_value()) << plain.error();
  EXPECT_FALSE(plain->quiet);
}

TEST(CliCommandLine, ReadsTheEncoding) {
  struct Row {
    const char* name;
    std::vector<std::string_view> arguments;
    std::optional<std::string> encoding;
  };
  // The name is kept as given, case and all: «utf-8» after «UTF-16» replaces it, so the last one
  // wins.
  const Row rows[] = {
      {"absent", {"song.txt"}, std::nullopt},
      {"as two arguments", {"--encoding", "Shift_JIS"}, "Shift_JIS"},
      {"joined by =", {"--encoding=EUC-JP", "song.txt"}, "EUC-JP"},
      {"last one wins", {"--encoding=UTF-16", "--encoding", "utf-8"}, "utf-8"},
  };
  for (const Row& row : rows) {
    const Expected<CommandLine, std::string> parse = ParseCommandLine(row.arguments);
    ASSERT_TRUE(parse.has_value()) << row.name << ": " << parse.error();
    EXPECT_EQ(parse->encoding, row.encoding) << row.name;
  }
}

TEST(CliCommandLine, ReadsTheOutput) {
  struct Row {
    const char* name;
    std::vector<std::string_view> arguments;
    std::optional<std::string> outputPath;
    std::optional<std::string> inputPath;
  };
  // -o takes the next argument even when it begins with a dash («-x» is a file), while «-o -»
  // means standard output and leaves outputPath empty, as does giving no -o. The same name for
  // input and output is not refused here.
  const Row rows[] = {
      {"absent: standard output", {"song.txt"}, std::nullopt, "song.txt"},
      {"-o and its file", {"-o", "out.txt", "song.txt"}, "out.txt", "song.txt"},
      {"-o joined to its file", {"song.txt", "-oout.txt"}, "out.txt", "song.txt"},
      {"--output=", {"--output=out.txt"}, "out.txt", std::nullopt},
      {"the same file in and out", {"x.txt", "--output", "x.txt"}, "x.txt", "x.txt"},
      {"dash is standard output", {"-o", "-"}, std::nullopt, std::nullopt},
      {"a file that begins with a dash", {"-o", "-x"}, "-x", std::nullopt},
  };
  for (const Row& row : rows) {
    const Expected<CommandLine, std::string> parse = ParseCommandLine(row.arguments);
    ASSERT_TRUE(parse.has_value()) << row.name << ": " << parse.error();
    EXPECT_EQ(parse->outputPath, row.outputPath) << row.name;
    EXPECT_EQ(parse->inputPath, row.inputPath) << row.name;
  }
}

TEST(CliCommandLine, HelpAndVersionActWhenMet) {
  struct Row {
    const char* name;
    std::vector<std::string_view> arguments;
    CliAction action;
  };
  // Help or version wins once it is met. In the last row, --reverse and a.txt are read, then
  // --version ends the reading before b.txt, which would otherwise be a second input file and a
  // refusal.
  const Row rows[] = {
      {"help", {"--help"}, CliAction::ShowHelp},
      {"-h is help", {"a.txt", "-h"}, CliAction::ShowHelp},
      {"version", {"--version"}, CliAction::ShowVersion},
      {"help before a bad option", {"--help", "--bogus"}, CliAction::ShowHelp},
      {"version after options and a file", {"--reverse", "a.txt", "--version", "b.txt"}, CliAction::ShowVersion},
  };
  for (const Row& row : rows) {
    const Expected<CommandLine, std::string> parse = ParseCommandLine(row.arguments);
    ASSERT_TRUE(parse.has_value()) << row.name << ": " << parse.error();
    EXPECT_EQ(parse->action, row.action) << row.name;
  }
}

TEST(CliCommandLine, NamesTheProblem) {
  struct Row {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string_view problem;
  };
  // Each problem is matched as a substring, so a row can give only the telling part. A speed must
  // be plain ASCII digits: a sign, space, unit, point or other digit is «not a number», while
  // digits past 200, even beyond any integer's range, are «outside 0 to 200».
  const Row rows[] = {
      {"unknown long option", {"--fast"}, "unknown option '--fast'"},
      {"unknown short option", {"-r"}, "unknown option '-r'"},
      {"a short flag with more after it", {"-hv"}, "unknown option '-hv'"},
      {"output without its file", {"-o"}, "option '-o' needs a value"},
      {"output with an empty name", {"--output="}, "needs the name of a file"},
      {"unknown option with a value", {"--colour=red"}, "unknown option '--colour=red'"},
      {"bad option after a good file", {"a.txt", "--revers"}, "unknown option '--revers'"},
      {"flag given a value", {"--reverse=yes"}, "option '--reverse' takes no value"},
      {"help given a value", {"--help=1"}, "option '--help' takes no value"},
      {"speed without its value", {"--speed"}, "option '--speed' needs a value"},
      {"speed with an empty value", {"--speed="}, "got an empty value"},
      {"speed above 200", {"--speed", "201"}, "speed '201' is outside 0 to 200"},
      {"speed far above 200", {"--speed=99999999999999999999"}, "speed '99999999999999999999' is outside 0 to 200"},
      {"negative speed", {"--speed", "-5"}, "speed '-5' is not a number"},
      {"speed with a sign", {"--speed=+5"}, "speed '+5' is not a number"},
      {"speed with a unit", {"--speed=50ms"}, "speed '50ms' is not a number"},
      {"speed with a space", {"--speed", " 50"}, "speed ' 50' is not a number"},
      {"speed as a fraction", {"--speed=50.0"}, "speed '50.0' is not a number"},
      {"speed with full-width digits", {"--speed=\xEF\xBC\x95\xEF\xBC\x90"}, "is not a number"},
      {"two files", {"a.txt", "b.txt"}, "more than one input file: 'a.txt' and 'b.txt'"},
      {"standard input and a file", {"-", "b.txt"}, "more than one input file: '-' and 'b.txt'"},
      {"two files around --", {"a.txt", "--", "b.txt"}, "more than one input file"},
      {"end of options given a value", {"--=x"}, "unknown option '--=x'"},
      {"encoding without its value", {"--encoding"}, "option '--encoding' needs a value"},
      {"encoding with an empty value", {"--encoding="}, "needs the name of an encoding"},
      {"unknown encoding", {"--encoding", "EBCDIC-KLINGON"}, "unknown encoding 'EBCDIC-KLINGON'"},
      {"encoding that would replace silently", {"--encoding=SJIS//TRANSLIT"}, "takes no '//' suffix"},
  };
  for (const Row& row : rows) {
    const Expected<CommandLine, std::string> parse = ParseCommandLine(row.arguments);
    ASSERT_FALSE(parse.has_value()) << row.name;
    // The message shows both texts, so a row whose wording drifted can be seen at once.
    EXPECT_NE(parse.error().find(row.problem), std::string::npos)
        << row.name << ": got \"" << parse.error() << "\", wanted \"" << row.problem << "\"";
  }
}

// The help is wrapped from the option table: each option opens a line of its own, and no
// line is wider than a terminal of 80 columns.
TEST(CliCommandLine, HelpListsEveryOptionWithinEightyColumns) {
  const std::string_view help = UsageText();
  // Each line runs from `start` to the next newline, and its length must stay under 80 characters,
  // counted in bytes.
  for (std::size_t start = 0, end = 0; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LT(end - start, 80U) << help.substr(start, end - start);
  }
  for (const std::string_view option : OptionNames()) {
    // An option is listed when it opens an indented line followed by a space or a comma, or when
    // it follows «, » as the second name of a pair.
    const bool listed = help.find("\n  " + std::string(option) + " ") != std::string_view::npos ||
                        help.find("\n  " + std::string(option) + ", ") != std::string_view::npos ||
                        help.find(", " + std::string(option)) != std::string_view::npos;
    EXPECT_TRUE(listed) << option;
  }
}

}  // namespace
}  // namespace mirelune::cli
