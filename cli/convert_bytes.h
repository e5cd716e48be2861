#pragma once
// A conversion from bytes to bytes in one encoding: the text decoded, its outer form set
// aside, converted, put back into its form and written in the same encoding, whole or not
// at all.

#include <string>
#include <string_view>
#include <vector>

#include "cli/encoding.h"
#include "convert/convert_options.h"
#include "service/lyric_files.h"
#include "timing/expected.h"

namespace mirelune::cli {

// Exit statuses: 1 the conversion or the output failed; 2 bad usage or bad input.
inline constexpr int kFailed = 1;
inline constexpr int kBadUsage = 2;

// Why the converter stops: the one line it prints and the status it exits with.
struct Failure {
  int exitStatus;
  std::string message;  // without the program's name
};

// A finished conversion: what goes to the output, the notes to print before it and the
// warnings to print after it.
struct Converted {
  std::string output;
  std::vector<std::string> notes;     // what the converter did as the window would; one line each
  std::vector<std::string> warnings;  // one line each; both without the program's name
};

// `input` read in `encoding`, converted with `options` as the window would convert the
// same text, and written in `encoding`; or why not. `inputName` names the input in
// messages. With `warn`, the forward mode also finds the lines the host shows late (see
// LateLineWarnings), and an LRC input's reader warns; without it, nothing is looked for.
// `files` reads or writes lyric files (see LyricFiles). Warnings of one kind stop after
// kWarningsOfAKind with a line saying how many more there are, unless `allWarnings`.
// `input` is taken by value so that its memory is given back once it has been read.
Expected<Converted, Failure> ConvertBytes(std::string input, std::string_view inputName, const Encoding& encoding,
                                          ConvertOptions options, bool warn, const LyricFiles& files = {},
                                          bool allWarnings = false);

}  // namespace mirelune::cli
