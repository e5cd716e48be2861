#include "cli/iconv_codec.h"

#ifndef __EMSCRIPTEN__
#include <iconv.h>
#endif

#include <cerrno>
#include <utility>

#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

#ifndef __EMSCRIPTEN__
// The byte order is named so that iconv neither writes nor swallows a byte-order mark:
// a mark in the text is a character like any other, which TextForm sets aside.
constexpr const char* kUnits = "UTF-16LE";

// One iconv conversion descriptor, closed when it goes out of scope.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as the handle (iconv_t)-1.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }  // NOLINT(performance-no-int-to-ptr)

  // What one run over `in` stopped at.
  struct Run {
    int error = 0;             // 0 when the whole input was converted
    std::size_t consumed = 0;  // bytes of `in` converted before the stop
    // Characters written as something else: some C libraries put a "*" for a character
    // the encoding has no bytes for and count it here instead of stopping.
    std::size_t replaced = 0;
  };

  // All of `in` converted and appended to `out`, or where the conversion stopped. The
  // state of a stateful encoding is closed at the end, so its last shift is written.
  Run Convert(std::string_view in, std::string& out) {
    char* inPointer = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[1 << 14];
    Run run;
    bool flushed = false;
    while (!flushed) {
      char* outPointer = buffer;
      std::size_t outLeft = sizeof buffer;
      std::size_t result;
      if (inLeft > 0) {
        result = iconv(cd_, &inPointer, &inLeft, &outPointer, &outLeft);
      } else {
        result = iconv(cd_, nullptr, nullptr, &outPointer, &outLeft);
        flushed = result != static_cast<std::size_t>(-1);
      }
      const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
      if (error == 0) run.replaced += result;
      out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
      if (error != 0 && error != E2BIG) {
        run.error = error;
        break;
      }
    }
    run.consumed = in.size() - inLeft;
    return run;
  }

 private:
  iconv_t cd_;
};

#endif

std::string UnitBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

#ifndef __EMSCRIPTEN__
std::u16string UnitsFromBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}
#endif

// The character that starts at `position`, a surrogate pair joined; none past the end.
char32_t CharacterAt(std::u16string_view text, std::size_t position) {
  if (position >= text.size()) return 0;
  return PairStartsAt(text, position) ? CodePointOfPair(text[position], text[position + 1]) : text[position];
}

// The character at `position` and its line: every CR LF, LF or CR alone ends one.
Unwritable UnwritableAt(std::u16string_view text, std::size_t position) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < position; ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && !CrLfAt(text, i))) ++line;
  }
  return {CharacterAt(text, position), line};
}

#ifndef __EMSCRIPTEN__
// Where the first character of `text` that `encoding` writes as something else starts,
// found one character at a time, as only a text that has one pays for it.
std::size_t FirstReplaced(std::u16string_view text, const std::string& encoding) {
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t units = PairStartsAt(text, position) ? 2 : 1;
    Converter converter(encoding, kUnits);
    std::string bytes;
    const Converter::Run run = converter.Convert(UnitBytes(text.substr(position, units)), bytes);
    if (run.error != 0 || run.replaced > 0) return position;
    position += units;
  }
  return position;
}

#else
// The page's module holds no iconv: the C library's tables of the East Asian encodings
// alone would double its size. It reads and writes UTF-16 in either byte order itself,
// as iconv does, and knows no other encoding than those and UTF-8.
bool LittleEndian(const std::string& encoding) { return EqualsIgnoringAsciiCase<char>(encoding, "UTF-16LE"); }
bool BigEndian(const std::string& encoding) { return EqualsIgnoringAsciiCase<char>(encoding, "UTF-16BE"); }
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
bool IconvKnows(const std::string& encoding) { return LittleEndian(encoding) || BigEndian(encoding); }

Decoded DecodeWithIconv(std::string_view bytes, const std::string& encoding) {
  if (!IconvKnows(encoding)) return Unexpected{BadBytes{DecodeProblem::NoCharacter, 0}};
  const bool big = BigEndian(encoding);
  const auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(big ? first << 8 | second : second << 8 | first);
  };
  std::u16string text;
  text.reserve(bytes.size() / 2);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = unitAt(i);
    if (IsLowSurrogate(unit)) return Unexpected{BadBytes{DecodeProblem::NoCharacter, i}};
    if (IsHighSurrogate(unit)) {
      if (i + 3 >= bytes.size()) return Unexpected{BadBytes{DecodeProblem::Truncated, i}};
      if (!IsLowSurrogate(unitAt(i + 2))) return Unexpected{BadBytes{DecodeProblem::NoCharacter, i}};
      text.push_back(unit);
      i += 2;
      text.push_back(unitAt(i));
      continue;
    }
    text.push_back(unit);
  }
  if (i < bytes.size()) return Unexpected{BadBytes{DecodeProblem::Truncated, i}};
  return text;
}

Encoded EncodeWithIconv(std::u16string_view text, const std::string& encoding) {
  if (!IconvKnows(encoding)) return Unexpected{Unwritable{CharacterAt(text, 0), 1}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (PairStartsAt(text, i)) {
      ++i;
    } else if (IsSurrogate(text[i])) {
      return Unexpected{UnwritableAt(text, i)};
    }
  }
  std::string bytes = UnitBytes(text);
  if (BigEndian(encoding)) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return bytes;
}
#else
bool IconvKnows(const std::string& encoding) {
  return Converter(kUnits, encoding).ok() && Converter(encoding, kUnits).ok();
}

Decoded DecodeWithIconv(std::string_view bytes, const std::string& encoding) {
  Converter converter(kUnits, encoding);
  if (!converter.ok()) return Unexpected{BadBytes{DecodeProblem::NoCharacter, 0}};
  std::string units;
  units.reserve(bytes.size() * 2);
  const Converter::Run run = converter.Convert(bytes, units);
  if (run.error != 0) {
    return Unexpected{
        BadBytes{run.error == EINVAL ? DecodeProblem::Truncated : DecodeProblem::NoCharacter, run.consumed}};
  }
  return UnitsFromBytes(units);
}

Encoded EncodeWithIconv(std::u16string_view text, const std::string& encoding) {
  Converter converter(encoding, kUnits);
  if (!converter.ok()) return Unexpected{Unwritable{CharacterAt(text, 0), 1}};
  const std::string units = UnitBytes(text);
  std::string bytes;
  bytes.reserve(text.size());
  const Converter::Run run = converter.Convert(units, bytes);
  // A high surrogate cut off at the end (EINVAL) cannot be written either.
  if (run.error != 0) return Unexpected{UnwritableAt(text, run.consumed / 2)};
  if (run.replaced > 0) return Unexpected{UnwritableAt(text, FirstReplaced(text, encoding))};
  return bytes;
}

#endif

}  // namespace mirelune::cli
