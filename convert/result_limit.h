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

// The part of the bound that does not grow with the input: every text of up to 32,766
// code units (the most the time tags and the header rule are designed for) with times
// up to 99:59:99 must convert, in every mode and with every option. Two inputs come
// closest (sizes in code units, counted by the tests beside the bound):
//
// - Reverse, 144,576,183. A «\j[» (its contents are not checked for «[») left open at
//   the end of a script line closes at the «]» of the next line's time tag, so the
//   walk of one script line goes on through every line after it, and each of those is
//   walked again from its own start: k lines make k²/2 line crossings. A crossed line
//   «[99:59:99]» + m letters + «\j[» CR LF (m + 15 units) writes m letter elements of
//   14 units (an eleven-character time tag past 100 minutes, the letter, CR LF) and one
//   bracket element of 28, so the result is about (32,766 / (m + 15))² / 2 × (14m + 28),
//   largest at m = 11: 1,260 lines. Times stay below 1,000 minutes (twelve-character
//   tags) unless waits fill the lines, which leaves too few lines to come close.
// - Forward with «\w» waits, 54,602,742. «[00:00:00]» CR LF and «[99:59:99]» CR LF in
//   turn, 2,730 lines in one block: every other line waits 5,999,990 ms, written as
//   13,333 «\w9» and a «\w3» (40,002 units), without catching up (which would take
//   each backward tag's delay out of the next wait). No wait can be longer: the text
//   before a wait only shortens it, a delay caught up shortens it too, and a tag that the
//   correction moves earlier is paid for by the display time it moves by.
// Segmenting writes at most a few units per input unit; the header stage adds one line.
// The floor, 150 Mi, leaves 8% above the largest; the 32 times the input above it keeps
// every longer ordinary text within reach while stopping the square growth of longer
// reverse inputs, which would otherwise fill memory.
inline constexpr std::size_t kResultLimitFloor = std::size_t{150} << 20;

// Most code units any stage of a conversion of an input of `inputSize` may write:
// 32 times the input plus kResultLimitFloor.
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
