#pragma once
// Reading the input whole and writing the output whole, so that a failure on either
// side leaves nothing half done.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace mirelune::cli {

// The bytes of an input, or why they could not be read.
struct InputRead {
  std::string bytes;
  std::string problem;  // empty when `bytes` holds the whole input

  bool ok() const { return problem.empty(); }
};

// The whole file at `path`, or the whole of standard input when there is no path.
InputRead ReadInput(const std::optional<std::string>& path);

// `bytes` written to `stream` and flushed; the system's reason when that fails.
std::optional<std::string> WriteOutput(std::FILE* stream, std::string_view bytes);

}  // namespace mirelune::cli
