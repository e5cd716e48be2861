#pragma once
// The segmenting mode cuts plain lyrics into syllable-sized pieces. The mode itself is
// Conversion::Omake (declared with the other stages in conversion.h, defined in
// segmenter.cpp); this header holds the character classes it cuts by.

#include <string_view>

namespace mirelune {

// The class of the first character of Txt: -1 CR, -2 a space or ideographic space,
// 1 an ASCII letter or digit, 2 a small kana or Japanese punctuation mark that joins the
// character before it, 3 ASCII ( ) . , ! ?, and 0 every other character or an empty text.
int Mojisyu(std::u16string_view Txt);

}  // namespace mirelune
