#pragma once
// Reading the input whole and writing the output whole, so that a failure on either
// side leaves nothing half done.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "timing/expected.h"

namespace mirelune::cli {

// The whole file at `path`, or the whole of standard input when there is no path; or why
// it could not be read.
Expected<std::string, std::string> ReadInput(const std::optional<std::string>& path);

// The number of bytes written when all of `bytes` went to `stream` and was flushed; the
// system's reason when that fails.
Expected<std::size_t, std::string> WriteOutput(std::FILE* stream, std::string_view bytes);

// The number of bytes written when all of `bytes` went into the file at `path`: first into
// a new file beside it, which then takes its place, so that `path` holds either all of
// the bytes or what it held before, even after a crash. A file already at `path` keeps its
// permissions. A symbolic link stays a link: the file it names is replaced, or made when
// it does not exist yet, as a shell's redirection would.
Expected<std::size_t, std::string> WriteFileWhole(const std::string& path, std::string_view bytes);

}  // namespace mirelune::cli
