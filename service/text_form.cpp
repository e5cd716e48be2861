/*
 * Strips a leading byte-order mark and turns every line break into CR LF before a conversion, then
 * undoes both on the result. ToConversionForm stores what it took away in a TextForm: whether a
 * mark was there, and the kind of the first line break. FromConversionForm takes that TextForm,
 * puts the mark back and writes each CR LF of the result in that kind, so "a\nb" comes back as
 * "a\nb".
 */
#include "service/text_form.h"

#include <cstddef>

#include "timing/code_units.h"

namespace mirelune {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

}  // namespace

std::u16string_view LineBreakText(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::Lf: return u"\n";
    case LineBreak::Cr: return u"\r";
    case LineBreak::CrLf: break;
  }
  // Any value the switch does not name, CrLf included, writes CR LF.
  return u"\r\n";
}

FormedText ToConversionForm(std::u16string_view text) {
  FormedText formed;
  if (!text.empty() && text.front() == kByteOrderMark) {
    formed.form.byteOrderMark = true;
    text.remove_prefix(1);
  }
  formed.form.lineBreak = FirstLineBreak(text);
  // The reserve leaves room for some lone CR or LF breaks growing to two units each.
  formed.body.reserve(text.size() + text.size() / 16 + 2);
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    formed.body.append(text.substr(from, i - from)).append(u"\r\n");
    from = LineBreakEnd(text, i);
    // Setting i just before `from` makes the loop's increment resume on the first unit after the
    // break.
    i = from - 1;
  }
  formed.body.append(text.substr(from));
  return formed;
}

std::u16string FromConversionForm(std::u16string_view result, TextForm form) {
  std::u16string text;
  text.reserve(result.size() + 1);
  if (form.byteOrderMark) text.push_back(kByteOrderMark);
  if (form.lineBreak == LineBreak::CrLf) {
    text.append(result);
    return text;
  }
  // Only CR LF pairs are line breaks; a CR or LF standing alone in the result is its text.
  const std::u16string_view lineBreak = LineBreakText(form.lineBreak);
  std::size_t from = 0;
  for (std::size_t cr = result.find(u"\r\n"); cr != npos; cr = result.find(u"\r\n", from)) {
    text.append(result.substr(from, cr - from)).append(lineBreak);
    from = cr + 2;
  }
  text.append(result.substr(from));
  return text;
}

}  // namespace mirelune
