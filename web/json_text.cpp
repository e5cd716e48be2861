/*
 * Turns texts into JSON string literals and gathers them into objects and arrays, each of which
 * grows as one text. UTF-16 texts are escaped unit by unit and encoded to UTF-8. The module's own
 * UTF-8 texts only have their quotes, backslashes and control bytes escaped. Each object and array
 * puts a comma before every entry but the first.
 */
#include "web/json_text.h"

#include "cli/utf8.h"
#include "timing/code_units.h"
#include "timing/decimal.h"

namespace mirelune::web {
namespace {

void AppendEscape(std::string& out, char16_t unit) {
  out += "\\u";
  AppendCodePointHex(out, unit);
}

// One code unit or pair of `text` at `i` appended to `out`; returns the units taken.
std::size_t AppendUnit(std::string& out, std::u16string_view text, std::size_t i) {
  const char16_t unit = text[i];
  if (unit == u'"' || unit == u'\\') {
    out += '\\';
    out += static_cast<char>(unit);
    return 1;
  }
  if (unit < 0x20) {
    AppendEscape(out, unit);
    return 1;
  }
  // A surrogate that starts no pair is written as an escape, so the UTF-8 encoder is never given
  // half a character.
  if (unit >= 0xD800 && unit <= 0xDFFF && !PairStartsAt(text, i)) {
    AppendEscape(out, unit);
    return 1;
  }
  // A pair is encoded as one code point and both units are taken, so the caller's loop never lands
  // on its low half.
  const std::size_t units = PairStartsAt(text, i) ? 2 : 1;
  out += cli::EncodeUtf8(text.substr(i, units));
  return units;
}

}  // namespace

std::string JsonString(std::u16string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) i += AppendUnit(out, text, i);
  return out + "\"";
}

std::string JsonString(std::string_view text) {
  // The module's own UTF-8 texts: only quotes, backslashes and controls need escapes.
  std::string out = "\"";
  for (const char byte : text) {
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += byte;
    } else if (static_cast<unsigned char>(byte) < 0x20) {
      // Bytes from 0x80 up pass through unchanged, keeping multi-byte UTF-8 sequences whole.
      AppendEscape(out, static_cast<char16_t>(byte));
    } else {
      out += byte;
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::Raw(std::string_view name, std::string_view value) {
  // More than the opening character means a member is already written, so a comma goes first.
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(name);
  text_ += ':';
  text_ += value;
  return *this;
}

JsonObject& JsonObject::Text(std::string_view name, std::string_view value) { return Raw(name, JsonString(value)); }

JsonObject& JsonObject::Text(std::string_view name, std::u16string_view value) { return Raw(name, JsonString(value)); }

JsonObject& JsonObject::Array(std::string_view name, const JsonArray& value) { return Raw(name, value.Close()); }

JsonArray& JsonArray::Raw(std::string_view value) {
  // An empty text means this is the first element, which needs no comma.
  if (!text_.empty()) text_ += ',';
  text_ += value;
  return *this;
}

}  // namespace mirelune::web
