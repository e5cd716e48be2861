#pragma once
// A lyric file's bytes as the text a user converts, for a front end that takes whole
// files (the window's dropped files): decoded as the command line decodes its input, and
// an LRC file read into the converter's time-tagged lines.

#include <string>
#include <string_view>

#include "timing/expected.h"

namespace mirelune::cli {

// Why a file's bytes give no text; the front end puts it into words.
struct FileTextProblem {
  enum class Kind {
    NotText,   // no encoding reads the bytes: `reading` says why, as the command line does
    TooLarge,  // the LRC file's text would pass the conversion's bound
  };
  Kind kind;
  std::string reading{};
};

// The `bytes` of the file called `fileName` as text in the conversion's form (no
// byte-order mark, CR LF line breaks): read as the command line reads a file given
// without --encoding (DecodeInput), and, for a file named as LRC, read as LRC into
// time-tagged lines (its reader's warnings left aside); or why not.
Expected<std::u16string, FileTextProblem> FileText(std::string_view bytes, std::string_view fileName);

}  // namespace mirelune::cli
