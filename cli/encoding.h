#pragma once
// Which encoding the converter reads and writes: the one named by --encoding, or UTF-8
// unless the input opens with a UTF-16 byte-order mark.

#include <optional>
#include <string>
#include <string_view>

#include "timing/expected.h"

namespace mirelune::cli {

// An encoding as the converter uses it.
struct Encoding {
  std::string label;      // the name error messages give it
  std::string iconvName;  // empty for UTF-8, which the converter decodes itself
};

// The iconv encoding Shift_JIS is read and written as.
inline constexpr std::string_view kShiftJisIconvName = "CP932";

// `name` when --encoding can use it, or why it cannot.
Expected<std::string, std::string> CheckEncodingName(std::string_view name);

// The encoding for the input `bytes`: the one called `name` (already checked), or, with no
// name, UTF-16 in the order of the input's byte-order mark, and UTF-8 without one; or why
// none fits: a named UTF-16 without a mark, or a byte-order mark of another encoding
// than the one named, which would be read as characters and corrupt the result.
Expected<Encoding, std::string> ChooseEncoding(const std::optional<std::string>& name, std::string_view bytes);

}  // namespace mirelune::cli
