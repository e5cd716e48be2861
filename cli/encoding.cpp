#include "cli/encoding.h"

#include <utility>

#include "cli/encoding_guess.h"
#include "cli/iconv_codec.h"
#include "cli/quoted.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The byte-order marks, each with the folded names of the encodings it belongs to; the
// UTF-32 marks first, as the little-endian one begins like UTF-16's.
struct ByteOrderMark {
  std::string_view bytes;
  std::string_view label;
  std::string_view names[4];
};
const ByteOrderMark kByteOrderMarks[] = {
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", {"utf32", "utf32be", "ucs4", "ucs4be"}},
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", {"utf32", "utf32le", "ucs4", "ucs4le"}},
    {kUtf8Mark, "UTF-8", {"utf8"}},
    {kBigEndianMark, "UTF-16BE", {"utf16", "utf16be", "ucs2", "ucs2be"}},
    {kLittleEndianMark, "UTF-16LE", {"utf16", "utf16le", "ucs2", "ucs2le"}},
};

// `name` in small letters without '-' and '_', so that "UTF-8", "utf8" and "Shift_JIS"
// compare with "utf8" and "shiftjis".
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded.push_back(AsciiLower(c));
  }
  return folded;
}

bool IsUtf8(std::string_view name) { return Folded(name) == "utf8"; }

// The byte-order mark that opens `bytes` when it belongs to another encoding than `name`.
const ByteOrderMark* ContradictingMark(std::string_view name, std::string_view bytes) {
  const std::string folded = Folded(name);
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (!bytes.starts_with(mark.bytes)) continue;
    for (const std::string_view belongs : mark.names) {
      if (folded == belongs) return nullptr;
    }
    return &mark;
  }
  return nullptr;
}

// UTF-16 with no byte order in its name: the byte-order mark gives the order.
bool IsUtf16ByMark(std::string_view name) { return Folded(name) == "utf16"; }

Encoding Utf16In(std::string_view order) {
  return {"UTF-16" + std::string(order), "UTF-16" + std::string(order), EncodingOrigin::Mark};
}

}  // namespace

// Shift_JIS is read as CP932, the form Windows writes it in: there byte 5C is the
// backslash that opens every script tag, where the C library's own Shift_JIS reads a yen
// sign and no tag would be found.
std::string IconvNameFor(std::string_view name) {
  const std::string folded = Folded(name);
  for (const std::string_view alias : {"shiftjis", "sjis", "mskanji", "windows31j", "cp932", "ms932"}) {
    if (folded == alias) return std::string(kShiftJisIconvName);
  }
  return std::string(name);
}

Expected<std::string, std::string> CheckEncodingName(std::string_view name) {
  const std::string quoted = Quoted(name);
  if (name.empty()) return Unexpected{"option '--encoding' needs the name of an encoding, got an empty value"};
  // iconv's suffixes would replace or drop what cannot be converted, without a word.
  if (name.find('/') != std::string_view::npos)
    return Unexpected{"encoding " + quoted + ": a name takes no '//' suffix"};
  if (!IsUtf8(name) && !IsUtf16ByMark(name) && !IconvKnows(IconvNameFor(name))) {
    return Unexpected{"unknown encoding " + quoted};
  }
  return std::string(name);
}

Expected<Encoding, std::string> ChooseEncoding(const std::optional<std::string>& name, std::string_view bytes) {
  const bool littleEndian = bytes.starts_with(kLittleEndianMark);
  const bool bigEndian = bytes.starts_with(kBigEndianMark);
  if (!name) {
    if (littleEndian) return Utf16In("LE");
    if (bigEndian) return Utf16In("BE");
    if (bytes.starts_with(kUtf8Mark)) return Encoding{"UTF-8", std::string(), EncodingOrigin::Mark};
    if (std::optional<Encoding> utf16 = Utf16WithoutMark(bytes)) return std::move(*utf16);
    return Encoding{"UTF-8", std::string(), EncodingOrigin::Default};
  }
  if (const ByteOrderMark* mark = ContradictingMark(*name, bytes)) {
    return Unexpected{"the input begins with the byte-order mark of " + std::string(mark->label) +
                      ", which contradicts --encoding " + *name};
  }
  if (IsUtf8(*name)) return Encoding{*name, std::string()};
  if (IsUtf16ByMark(*name)) {
    if (littleEndian) return Utf16In("LE");
    if (bigEndian) return Utf16In("BE");
    return Unexpected{*name +
                      " text must begin with a byte-order mark; name UTF-16LE or UTF-16BE for text without one"};
  }
  return Encoding{*name, IconvNameFor(*name)};
}

}  // namespace mirelune::cli
