#pragma once
// Which encoding the converter reads and writes: the one named by --encoding, or UTF-8
// unless the input opens with a UTF-16 byte-order mark.

#include <optional>
#include <string>
#include <string_view>

namespace mirelune::cli {

// An encoding as the converter uses it.
struct Encoding {
  std::string label;      // the name error messages give it
  std::string iconvName;  // empty for UTF-8, which the converter decodes itself
};

// The encoding chosen for one input, or why none fits it.
struct EncodingChoice {
  Encoding encoding;
  std::string problem;  // empty when `encoding` is the one to use

  bool ok() const { return problem.empty(); }
};

// Why `name` cannot be used with --encoding; empty when it can.
std::string CheckEncodingName(std::string_view name);

// The encoding for the input `bytes`: the one called `name` (already checked), or, with no
// name, UTF-16 in the order of the input's byte-order mark, and UTF-8 without one.
EncodingChoice ChooseEncoding(const std::optional<std::string>& name, std::string_view bytes);

}  // namespace mirelune::cli
