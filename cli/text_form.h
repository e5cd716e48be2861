#pragma once
// The outer form of a text as a file holds it, which the conversion never sees: a
// byte-order mark in front, and LF line breaks where the conversion works in CR LF.

#include <string>
#include <string_view>

namespace mirelune::cli {

// What was set aside from a text before its conversion, to be put back after it.
struct TextForm {
  bool byteOrderMark = false;  // the text began with U+FEFF
  bool lfLineBreaks = false;   // the text held no CR at all, so its lines end in LF alone
};

// A text ready for the conversion, and the form it came in.
struct FormedText {
  std::u16string body;
  TextForm form;
};

// `text` without its leading byte-order mark and, when it holds no CR, with each LF made
// CR LF. A text with any CR is taken as it stands, so CR LF files pass byte for byte.
FormedText ToConversionForm(std::u16string_view text);

// A conversion's `result` put back into `form`: for LF text each CR LF made LF, and the
// byte-order mark restored in front.
std::u16string FromConversionForm(std::u16string_view result, TextForm form);

}  // namespace mirelune::cli
