// mirelune-convert: converts one lyric text from a file or standard input to standard
// output, in the input's encoding, then any warnings (late lines) on standard error, which
// --quiet silences. Exit status 0 converted; 1 the conversion or the
// output failed, a result the encoding cannot write included; 2 bad usage or bad input.
// On any failure nothing is written to standard output.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/command_line.h"
#include "cli/convert_bytes.h"
#include "cli/encoding.h"

namespace {

using namespace mirelune;
using namespace mirelune::cli;

int Fail(const Failure& failure) {
  std::fprintf(stderr, "mirelune-convert: %s\n", failure.message.c_str());
  return failure.exitStatus;
}

int Write(std::string_view bytes) {
  const Expected<std::size_t, std::string> written = WriteOutput(stdout, bytes);
  if (!written) return Fail({kFailed, "cannot write the output: " + written.error()});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): out of memory still ends the program
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Expected<CommandLine, std::string> parse = ParseCommandLine(arguments);
  if (!parse) return Fail({kBadUsage, parse.error() + " (try --help)"});
  const CommandLine& line = *parse;
  if (line.action == CliAction::ShowHelp) return Write(UsageText());
  if (line.action == CliAction::ShowVersion) return Write(VersionText());

  const Expected<std::string, std::string> input = ReadInput(line.inputPath);
  if (!input) return Fail({kBadUsage, input.error()});

  const std::string inputName = line.inputPath.value_or("standard input");
  const Expected<Encoding, std::string> encoding = ChooseEncoding(line.encoding, *input);
  if (!encoding) return Fail({kBadUsage, inputName + ": " + encoding.error()});

  const Expected<Converted, Failure> converted =
      ConvertBytes(*input, inputName, *encoding, line.options, !line.quiet, line.files);
  if (!converted) return Fail(converted.error());
  if (const int status = Write(converted->output); status != 0) return status;
  // Warnings follow the result and never change the exit status.
  for (const std::string& warning : converted->warnings)
    std::fprintf(stderr, "mirelune-convert: %s\n", warning.c_str());
  return 0;
}
