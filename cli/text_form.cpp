/*
 * Converts a text to and from the form the conversion works on, setting aside a leading byte-order
 * mark and LF-only line breaks in a TextForm. For example, "a\nb" becomes "a\r\nb" and comes back
 * as "a\nb".
 */
#include "cli/text_form.h"

#include <cstddef>

#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

}  // namespace

FormedText ToConversionForm(std::u16string_view text) {
  FormedText formed;
  if (!text.empty() && text.front() == kByteOrderMark) {
    formed.form.byteOrderMark = true;
    text.remove_prefix(1);
  }
  // Any CR means the line breaks are left alone and lfLineBreaks stays false.
  if (text.find(u'\r') != npos) {
    formed.body.assign(text);
    return formed;
  }
  formed.form.lfLineBreaks = true;
  // The extra sixteenth is a guess at the added CRs; more lines only make the string grow.
  formed.body.reserve(text.size() + text.size() / 16);
  for (const char16_t c : text) {
    if (c == u'\n') formed.body.push_back(u'\r');
    formed.body.push_back(c);
  }
  return formed;
}

std::u16string FromConversionForm(std::u16string_view result, TextForm form) {
  std::u16string text;
  // The extra unit is for the byte-order mark.
  text.reserve(result.size() + 1);
  if (form.byteOrderMark) text.push_back(kByteOrderMark);
  if (!form.lfLineBreaks) {
    text.append(result);
    return text;
  }
  // Only CR LF pairs are line breaks; a CR standing alone in the result is its text.
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (result[i] == u'\r' && i + 1 < result.size() && result[i + 1] == u'\n') continue;
    text.push_back(result[i]);
  }
  return text;
}

}  // namespace mirelune::cli
