#include "cli/byte_streams.h"

#include <cerrno>
#include <cstring>

namespace mirelune::cli {
namespace {

std::string SystemReason(int error) { return error != 0 ? std::strerror(error) : "input/output error"; }

// Everything left in `stream`, or the system's reason for stopping early.
Expected<std::string, std::string> ReadAll(std::FILE* stream) {
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
  if (std::ferror(stream)) return Unexpected{SystemReason(errno)};
  return bytes;
}

}  // namespace

Expected<std::string, std::string> ReadInput(const std::optional<std::string>& path) {
  if (!path) {
    Expected<std::string, std::string> read = ReadAll(stdin);
    if (!read) return Unexpected{"cannot read standard input: " + read.error()};
    return read;
  }
  errno = 0;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return Unexpected{"cannot open '" + *path + "': " + SystemReason(errno)};
  Expected<std::string, std::string> read = ReadAll(file);
  std::fclose(file);
  if (!read) return Unexpected{"cannot read '" + *path + "': " + read.error()};
  return read;
}

Expected<std::size_t, std::string> WriteOutput(std::FILE* stream, std::string_view bytes) {
  errno = 0;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stream);
  if (written != bytes.size() || std::fflush(stream) != 0) return Unexpected{SystemReason(errno)};
  return written;
}

}  // namespace mirelune::cli
