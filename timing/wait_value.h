#pragma once
// The value inside a high-precision wait tag «\_w[…]».

#include <optional>
#include <string_view>

#include "timing/millis.h"

namespace mirelune {

// The wait in whole milliseconds written as `contents`: an optional sign, ASCII digits
// and an optional «.» with more digits, rounded half to even. Empty when the contents
// are not such a number. Values beyond the 64-bit range are held at its ends.
std::optional<Millis> ReadWaitValue(std::u16string_view contents);

}  // namespace mirelune
