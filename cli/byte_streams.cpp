#include "cli/byte_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace mirelune::cli {
namespace {

std::string SystemReason(int error) { return error != 0 ? std::strerror(error) : "input/output error"; }

// Everything left in `stream`, or the system's reason for stopping early. A regular
// file is read straight into a string of its size, without copies as the string grows.
Expected<std::string, std::string> ReadAll(std::FILE* stream) {
  std::string bytes;
  struct stat status {};
  if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    if (std::ferror(stream)) return Unexpected{SystemReason(errno)};
    // A file that shrank while it was read ends there; one that grew is read on below.
    if (bytes.size() < static_cast<std::size_t>(status.st_size)) return bytes;
  }
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
  if (std::ferror(stream)) return Unexpected{SystemReason(errno)};
  return bytes;
}

// The file that writing to `path` lands in: `path` itself, or the file its chain of
// symbolic links ends at, which need not exist yet (a link to a file still to be made).
// The system's reason (ELOOP for a chain that goes round) when it cannot be followed.
Expected<std::string, int> FileBehindLinks(std::string path) {
  // As many links as the system itself follows before it gives up.
  constexpr int kMostLinks = 40;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string named(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), named.data(), named.size());
    if (length < 0) return Unexpected{errno};
    // A link that grew between lstat and readlink is read again on the next round.
    if (static_cast<std::size_t>(length) >= named.size()) continue;
    named.resize(static_cast<std::size_t>(length));
    // A relative link names a file from the folder the link is in.
    const std::size_t slash = path.rfind('/');
    if (named.starts_with('/') || slash == std::string::npos) {
      path = std::move(named);
    } else {
      path.resize(slash + 1);
      path += named;
    }
  }
  return Unexpected{ELOOP};
}

// 0 once the entries of `directory` are on the disk, else the system's reason. A file
// system that cannot sync a folder (EINVAL) keeps its entries as well as it can anyway.
int SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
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

Expected<std::size_t, std::string> WriteFileWhole(const std::string& path, std::string_view bytes) {
  const Expected<std::string, int> behindLinks = FileBehindLinks(path);
  if (!behindLinks) return Unexpected{"cannot write '" + path + "': " + SystemReason(behindLinks.error())};
  const std::string& target = *behindLinks;
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = (slash == std::string::npos ? std::string() : directory) + "." + base + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Unexpected{"cannot create a file in '" + directory + "': " + SystemReason(errno)};

  // mkstemp makes the file private; the result gets what the file it replaces had, or
  // what a new file would get.
  struct stat existing {};
  mode_t mode;
  if (stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // The bytes reach the disk before the name does: a crash after the rename must find the
  // new file whole, never a new name over a file still empty.
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return Unexpected{"cannot write '" + path + "': " + SystemReason(error)};
  }
  // The rename itself lives in the folder: until the folder is on the disk, a crash may
  // bring the old file back.
  if (const int syncError = SyncDirectory(directory); syncError != 0) {
    return Unexpected{"cannot write '" + path + "': " + SystemReason(syncError)};
  }
  return bytes.size();
}

}  // namespace mirelune::cli
