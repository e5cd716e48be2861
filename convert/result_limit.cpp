#include "convert/result_limit.h"

#include <limits>

namespace mirelune {

std::size_t ResultLimit(std::size_t inputSize) {
  constexpr std::size_t kFloor = std::size_t{16} << 20;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  if (inputSize > (kMax - kFloor) / 32) return kMax;
  return inputSize * 32 + kFloor;
}

void BoundedText::reserveRoom(std::size_t added) const {
  if (added > limit_ || text_.size() > limit_ - added) throw ConversionTooLarge();
}

void BoundedText::append(std::u16string_view piece) {
  reserveRoom(piece.size());
  text_.append(piece);
}

void BoundedText::appendRepeated(std::u16string_view piece, std::size_t count) {
  if (piece.empty() || count == 0) return;
  if (count > limit_ / piece.size()) throw ConversionTooLarge();
  reserveRoom(piece.size() * count);
  for (std::size_t k = 0; k < count; ++k) text_.append(piece);
}

}  // namespace mirelune
