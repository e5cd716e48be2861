#pragma once
// The small JSON texts the module hands the page's script for details: objects and
// arrays of numbers, booleans and texts, written as UTF-8. A text's lone surrogate is
// written as its \u escape, so the script reads back the code unit it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirelune::web {

class JsonArray;

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);
std::string JsonString(std::u16string_view text);

// A JSON object written member by member.
class JsonObject {
 public:
  JsonObject() : text_("{") {}

  // Adds "name": value for a whole number.
  JsonObject& Number(std::string_view name, std::int64_t value) { return Raw(name, std::to_string(value)); }
  // Adds "name": count, for a line number or a size.
  JsonObject& Count(std::string_view name, std::size_t value) { return Raw(name, std::to_string(value)); }
  // Adds "name": true or false.
  JsonObject& Boolean(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }
  // Adds "name": "text", from UTF-8 or from UTF-16 code units.
  JsonObject& Text(std::string_view name, std::string_view value);
  JsonObject& Text(std::string_view name, std::u16string_view value);
  // Adds "name": [...].
  JsonObject& Array(std::string_view name, const JsonArray& value);
  // The object's text, closed.
  std::string Close() const { return text_ + "}"; }

 private:
  JsonObject& Raw(std::string_view name, std::string_view value);
  std::string text_;
};

// A JSON array written element by element.
class JsonArray {
 public:
  // Appends a whole number, a text (UTF-8 or UTF-16 code units), or an object.
  JsonArray& Number(std::int64_t value) { return Raw(std::to_string(value)); }
  JsonArray& Text(std::string_view value) { return Raw(JsonString(value)); }
  JsonArray& Text(std::u16string_view value) { return Raw(JsonString(value)); }
  JsonArray& Object(const JsonObject& value) { return Raw(value.Close()); }
  // The array's text, closed.
  std::string Close() const { return "[" + text_ + "]"; }

 private:
  JsonArray& Raw(std::string_view value);
  std::string text_;
};

}  // namespace mirelune::web
