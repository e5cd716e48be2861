// mirelune-convert: converts one lyric text from a file or standard input to standard
// output or a file, in the input's encoding; notes on what it did as the window would go
// to standard error before the result, warnings (late lines) after it; --quiet silences
// both. Exit status 0 converted; 1 the conversion or the output failed, a result the
// encoding cannot write and a lack of memory included; 2 bad usage or bad input. On any
// failure nothing is written.

#include <malloc.h>

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/byte_streams.h"
#include "cli/command_line.h"
#include "cli/convert_bytes.h"
#include "cli/decode_input.h"
#include "cli/encoding.h"
#include "formats/lyric_formats.h"

namespace {

using namespace mirelune;
using namespace mirelune::cli;

// A forward conversion allocates and frees about a megabyte for every 64 kB piece. By
// default the allocator hands that memory back to the system after each piece, and the
// system must clear it again for the next: on a 300 MB file some 80,000 page faults more.
// Large buffers (the input, the output) are still given back when they are freed.
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void Say(const std::string& line) { std::fprintf(stderr, "mirelune-convert: %s\n", line.c_str()); }

int Fail(const Failure& failure) {
  Say(failure.message);
  return failure.exitStatus;
}

// `bytes` written whole to the output the command line names.
int Write(const std::optional<std::string>& outputPath, std::string_view bytes) {
  const Expected<std::size_t, std::string> written =
      outputPath ? WriteFileWhole(*outputPath, bytes) : WriteOutput(stdout, bytes);
  if (!written) return Fail({kFailed, outputPath ? written.error() : "cannot write the output: " + written.error()});
  return 0;
}

int Convert(CommandLine line, const std::string& inputName) {
  Expected<std::string, std::string> input = ReadInput(line.inputPath);
  if (!input) return Fail({kBadUsage, input.error()});

  const Expected<Encoding, std::string> encoding = ChooseEncoding(line.encoding, *input);
  if (!encoding) return Fail({kBadUsage, inputName + ": " + encoding.error()});

  // A file named as LRC is read as LRC where the command line allows it.
  const bool lrcByName = line.inputPath && NamedAsLrc(*line.inputPath) && !line.files.from && !line.files.to &&
                         !line.options.ReverseMode && !line.options.OmakeMode;
  if (lrcByName) line.files.from = formats::FindLyricFormat("lrc");

  const Expected<Converted, Failure> converted =
      ConvertBytes(std::move(*input), inputName, *encoding, line.options, !line.quiet, line.files, line.allWarnings);
  if (!converted) return Fail(converted.error());
  if (!line.quiet) {
    if (lrcByName) Say(LrcByNameNote(inputName));
    for (const std::string& note : converted->notes) Say(note);
  }
  if (const int status = Write(line.outputPath, converted->output); status != 0) return status;
  // Warnings follow the result and never change the exit status.
  for (const std::string& warning : converted->warnings) Say(warning);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  std::string inputName = "the input";
  // Running out of memory at any stage is an outcome like a result too large: one line,
  // and nothing written.
  try {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Expected<CommandLine, std::string> parse = ParseCommandLine(arguments);
    if (!parse) return Fail({kBadUsage, parse.error() + " (try --help)"});
    const CommandLine& line = *parse;
    if (line.action == CliAction::ShowHelp) return Write(std::nullopt, UsageText());
    if (line.action == CliAction::ShowVersion) return Write(std::nullopt, VersionText());
    inputName = line.inputPath.value_or("standard input");
    return Convert(line, inputName);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "mirelune-convert: not enough memory to convert %s\n", inputName.c_str());
    return kFailed;
  } catch (...) {
    // Nothing else is thrown on any input; should it be, it is still one line and no core.
    std::fprintf(stderr, "mirelune-convert: the conversion of %s failed unexpectedly\n", inputName.c_str());
    return kFailed;
  }
}
