#pragma once
// How the fuzz targets read their bytes, and the checks they share.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "timing/code_units.h"

namespace mirelune::fuzz {

// Bytes the fuzzer gives, read from the front.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next byte, or 0 when none is left.
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // Every byte left, two at a time, as UTF-16 code units (little-endian). Any code unit
  // may come out, lone surrogates, lone CR and lone LF included; an odd last byte is dropped.
  std::u16string RestAsUtf16() {
    std::u16string text;
    text.reserve((size_ - pos_) / 2);
    for (; pos_ + 1 < size_; pos_ += 2) text.push_back(static_cast<char16_t>(data_[pos_] | (data_[pos_ + 1] << 8)));
    pos_ = size_;
    return text;
  }

  // Every byte left as it stands.
  std::string_view RestAsBytes() {
    std::string_view rest(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    pos_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// All eight conversion settings from two bytes: the message speed (every value from 0 to
// 200 is reachable) and one bit per flag. CatchUp's bit is set to turn it off, so that the
// seeds written before it existed still convert with the default.
inline ConvertOptions ReadOptions(FuzzBytes& bytes) {
  ConvertOptions options;
  options.MasSpeed = bytes.Byte() % 201;
  const std::uint8_t flags = bytes.Byte();
  options.QTag = flags & 1;
  options.NomalWait = flags & 2;
  options.CTT = flags & 4;
  options.TagNW = flags & 8;
  options.ReverseMode = flags & 16;
  options.OmakeMode = flags & 32;
  options.CatchUp = (flags & 64) == 0;
  return options;
}

// The two option bytes that ReadOptions reads back as `options`, for writing seeds.
inline std::string OptionBytes(const ConvertOptions& options) {
  const int flags = (options.QTag ? 1 : 0) | (options.NomalWait ? 2 : 0) | (options.CTT ? 4 : 0) |
                    (options.TagNW ? 8 : 0) | (options.ReverseMode ? 16 : 0) | (options.OmakeMode ? 32 : 0) |
                    (options.CatchUp ? 0 : 64);
  return {static_cast<char>(options.MasSpeed), static_cast<char>(flags)};
}

// The values of the surrogates in `text` that are not half of a pair.
inline std::bitset<2048> LoneSurrogates(std::u16string_view text) {
  std::bitset<2048> lone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (PairStartsAt(text, i)) {
      ++i;
    } else if (IsSurrogate(text[i])) {
      lone.set(text[i] - 0xD800);
    }
  }
  return lone;
}

// A finding: say what broke and stop, so that libFuzzer saves the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace mirelune::fuzz
