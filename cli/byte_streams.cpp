#include "cli/byte_streams.h"

#include <cerrno>
#include <cstring>

namespace mirelune::cli {
namespace {

std::string SystemReason(int error) { return error != 0 ? std::strerror(error) : "input/output error"; }

// Everything left in `stream`, or the system's reason for stopping early.
InputRead ReadAll(std::FILE* stream) {
  InputRead read;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) read.bytes.append(buffer, got);
  if (std::ferror(stream)) {
    read.bytes.clear();
    read.problem = SystemReason(errno);
  }
  return read;
}

}  // namespace

InputRead ReadInput(const std::optional<std::string>& path) {
  if (!path) {
    InputRead read = ReadAll(stdin);
    if (!read.ok()) read.problem = "cannot read standard input: " + read.problem;
    return read;
  }
  errno = 0;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return {std::string(), "cannot open '" + *path + "': " + SystemReason(errno)};
  InputRead read = ReadAll(file);
  std::fclose(file);
  if (!read.ok()) read.problem = "cannot read '" + *path + "': " + read.problem;
  return read;
}

std::optional<std::string> WriteOutput(std::FILE* stream, std::string_view bytes) {
  errno = 0;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stream);
  if (written != bytes.size() || std::fflush(stream) != 0) return SystemReason(errno);
  return std::nullopt;
}

}  // namespace mirelune::cli
