// mirelune-convert: converts one lyric text from a file or standard input to standard
// output, in the input's encoding. Exit status 0 converted; 1 the conversion or the
// output failed, a result the encoding cannot write included; 2 bad usage or bad input.
// On any failure nothing is written to standard output.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/command_line.h"
#include "cli/encoded_conversion.h"
#include "cli/encoding.h"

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

// "U+00E9", the way Unicode names a character without showing it.
std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<std::uint32_t>(character));
  return name;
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

  const std::string inputName = line.inputPath.value_or("standard input");
  const EncodingChoice choice = ChooseEncoding(line.encoding, input.bytes);
  if (!choice.ok()) return Fail(kBadUsage, inputName + ": " + choice.problem);
  const Encoding& encoding = choice.encoding;

  const EncodedConversion conversion = ConvertEncoded(input.bytes, encoding, line.options);
  switch (conversion.status) {
    case EncodedConversionStatus::InvalidInput:
      return Fail(kBadUsage, inputName + ": invalid " + encoding.label + " at byte offset " +
                                 std::to_string(conversion.offset) + " (" + conversion.problem + ")");
    case EncodedConversionStatus::Unwritable:
      return Fail(kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                               CodePointName(conversion.character) + " on line " + std::to_string(conversion.line));
    case EncodedConversionStatus::TooLarge:
      return Fail(kFailed, "the conversion cannot complete: its result would be too large");
    case EncodedConversionStatus::Converted: break;
  }
  return Write(conversion.output);
}
