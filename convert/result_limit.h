#pragma once
// The bound on a conversion's result. A reverse conversion of bracket tags that stay
// open over many lines, or a forward conversion into «\w9» waits of a huge time, can
// grow far beyond its input; past this bound the conversion stops instead of
// exhausting memory.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace mirelune {

// The conversion cannot complete: its result would pass the bound.
class ConversionTooLarge : public std::length_error {
 public:
  ConversionTooLarge() : std::length_error("the conversion result would be too large") {}
};

// Most code units any stage of a conversion of an input of `inputSize` may write:
// 32 times the input plus 16 Mi.
std::size_t ResultLimit(std::size_t inputSize);

// A stage's result under construction, which throws ConversionTooLarge rather than pass its limit.
class BoundedText {
 public:
  explicit BoundedText(std::size_t limit) : limit_(limit) {}
  // Room for `expected` code units up front (never beyond the limit), for a stage whose
  // result is about as long as its input: growing a large text step by step copies it again and again.
  BoundedText(std::size_t limit, std::size_t expected) : limit_(limit) { text_.reserve(std::min(expected, limit)); }

  void append(std::u16string_view piece) {
    if (piece.size() > limit_ - text_.size()) throw ConversionTooLarge();
    text_.append(piece);
  }
  void append(char16_t c) { append(std::u16string_view(&c, 1)); }
  // `piece` written `count` times, checked against the limit before any is written.
  void appendRepeated(std::u16string_view piece, std::size_t count);

  std::size_t size() const { return text_.size(); }
  std::u16string take() && { return std::move(text_); }

 private:
  std::u16string text_;
  std::size_t limit_;
};

}  // namespace mirelune
