#pragma once
// The outer form of a text as a file holds it, which the conversion never sees: a
// byte-order mark in front, and line breaks of any kind where the conversion works in
// CR LF. Every CR LF, LF or CR alone ends a line, as in the window; the result is written
// with the kind of line break the text first used.

#include <string>
#include <string_view>

namespace mirelune {

// A kind of line break in a file.
enum class LineBreak { CrLf, Lf, Cr };

// What was set aside from a text before its conversion, to be put back after it.
struct TextForm {
  bool byteOrderMark = false;             // the text began with U+FEFF
  LineBreak lineBreak = LineBreak::CrLf;  // the kind the result's CR LF are written as
};

// A text ready for the conversion, and the form it came in.
struct FormedText {
  std::u16string body;
  TextForm form;
};

// The kind of the first line break in `text` (bytes or code units); LF for a text without
// one, as files written without a line break at all come from systems that use LF.
template <typename Char>
LineBreak FirstLineBreak(std::basic_string_view<Char> text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Char('\n')) return LineBreak::Lf;
    if (text[i] == Char('\r'))
      return i + 1 < text.size() && text[i + 1] == Char('\n') ? LineBreak::CrLf : LineBreak::Cr;
  }
  return LineBreak::Lf;
}

// The line break written for `lineBreak`.
std::u16string_view LineBreakText(LineBreak lineBreak);

// `text` without its leading byte-order mark and with every line break (CR LF, LF, or a
// CR alone) written as CR LF.
FormedText ToConversionForm(std::u16string_view text);

// A conversion's `result` put back into `form`: each CR LF written as the form's line
// break, and the byte-order mark restored in front.
std::u16string FromConversionForm(std::u16string_view result, TextForm form);

}  // namespace mirelune
