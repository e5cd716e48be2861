// mirelune-convert: converts one lyric text from a file or standard input to standard
// output. Exit status 0 converted, 1 the conversion or the output failed, 2 bad usage
// or bad input; on any failure nothing is written to standard output.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/command_line.h"
#include "cli/utf8_conversion.h"

namespace {

using namespace mirelune::cli;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

int Fail(int status, const std::string& problem) {
  std::fprintf(stderr, "mirelune-convert: %s\n", problem.c_str());
  return status;
}

int Write(std::string_view bytes) {
  if (const auto failure = WriteOutput(stdout, bytes)) return Fail(kFailed, "cannot write the output: " + *failure);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineParse parse = ParseCommandLine(arguments);
  if (!parse.ok()) return Fail(kBadUsage, parse.problem + " (try --help)");
  const CommandLine& line = parse.commandLine;
  if (line.action == CliAction::ShowHelp) return Write(UsageText());
  if (line.action == CliAction::ShowVersion) return Write(VersionText());

  const InputRead input = ReadInput(line.inputPath);
  if (!input.ok()) return Fail(kBadUsage, input.problem);

  const Utf8Conversion conversion = ConvertUtf8(input.bytes, line.options);
  switch (conversion.status) {
    case Utf8ConversionStatus::InvalidUtf8:
      return Fail(kBadUsage, line.inputPath.value_or("standard input") + ": invalid UTF-8 at byte offset " +
                                 std::to_string(conversion.offset) + " (" +
                                 std::string(DescribeUtf8Problem(conversion.problem)) + ")");
    case Utf8ConversionStatus::TooLarge:
      return Fail(kFailed, "the conversion cannot complete: its result would be too large");
    case Utf8ConversionStatus::Converted:
      break;
  }
  return Write(conversion.output);
}
