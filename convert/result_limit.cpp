/*
 * Derives a stage's result bound from its input size, and checks repeated appends against it
 * before any copy is written.
 */
#include "convert/result_limit.h"

#include <limits>

namespace mirelune {

std::size_t ResultLimit(std::size_t inputSize) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  // Saturates at the largest size instead of letting inputSize × 32 plus the floor wrap around.
  if (inputSize > (kMax - kResultLimitFloor) / 32) return kMax;
  return inputSize * 32 + kResultLimitFloor;
}

void BoundedText::appendRepeated(std::u16string_view piece, std::size_t count) {
  if (piece.empty() || count == 0) return;
  // Dividing the room by the piece size avoids overflowing count × size: with 10 units left, a
  // 3-unit piece fits at most 3 times.
  if (count > (limit_ - text_.size()) / piece.size()) throw ConversionTooLarge();
  text_.reserve(text_.size() + piece.size() * count);
  for (std::size_t k = 0; k < count; ++k) text_.append(piece);
}

}  // namespace mirelune
