#pragma once
// Which encoding the converter reads and writes: the one named by --encoding, the one a
// byte-order mark says, UTF-16 told by its NUL bytes, or UTF-8 until the bytes say
// otherwise (see cli/encoding_guess.h).

#include <optional>
#include <string>
#include <string_view>

#include "timing/expected.h"

namespace mirelune::cli {

// Where the encoding of an input came from.
enum class EncodingOrigin {
  Named,    // --encoding
  Mark,     // the input's byte-order mark
  Default,  // nothing: UTF-8, which another encoding may replace when the input is not UTF-8
  Guessed,  // the input's bytes alone; a note names it
};

// An encoding as the converter uses it.
struct Encoding {
  std::string label;      // the name error messages give it
  std::string iconvName;  // empty for UTF-8, which the converter decodes itself
  EncodingOrigin origin = EncodingOrigin::Named;
};

// The iconv encoding Shift_JIS is read and written as. The browser's C library knows
// only its own Shift_JIS, which also reads byte 5C as the backslash.
#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kShiftJisIconvName = "SHIFT_JIS";
#else
inline constexpr std::string_view kShiftJisIconvName = "CP932";
#endif

// `name` when --encoding can use it, or why it cannot.
Expected<std::string, std::string> CheckEncodingName(std::string_view name);

// The encoding for the input `bytes`: the one called `name` (already checked), or, with no
// name, UTF-16 in the order of the input's byte-order mark, UTF-16 without a mark where
// its NUL bytes give it away (Utf16WithoutMark), and UTF-8 otherwise; or why
// none fits: a named UTF-16 without a mark, or a byte-order mark of another encoding
// than the one named, which would be read as characters and corrupt the result.
Expected<Encoding, std::string> ChooseEncoding(const std::optional<std::string>& name, std::string_view bytes);

// The iconv encoding behind `name`: CP932 for the names of Shift_JIS, `name` otherwise.
std::string IconvNameFor(std::string_view name);

}  // namespace mirelune::cli
