#include "convert/segmenter.h"

#include <gtest/gtest.h>

#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(Mojisyu, ClassifiesTheFirstCharacter) {
  const std::pair<std::u16string_view, int> rows[] = {
      {u"\r", -1}, {u" ", -2}, {u"　", -2}, {u"A", 1},  {u"z", 1}, {u"0", 1},  {u"ぁ", 2}, {u"ょ", 2}, {u"ー", 2},
      {u"…", 2},   {u"ﾟ", 2},  {u"ョ", 2},  {u"、", 2}, {u"(", 3}, {u"?", 3},  {u".", 3},  {u"あ", 0}, {u"漢", 0},
      {u"\n", 0},  {u"\\", 0}, {u"'", 0},   {u"[", 0},  {u"", 0},  {u"Ａ", 0}, {u"ab", 1},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(Mojisyu(text), expected) << test::Visible(text);
}

TEST(Mojisyu, EverySmallKanaAndJapanesePunctuationMarkJoins) {
  constexpr std::u16string_view kJoining = u"ぁぃぅぇぉっゃゅょ、，？！・。．ー～‥…゜ﾟァィゥェォッャュョ";
  ASSERT_EQ(kJoining.size(), 31u);
  for (std::size_t k = 0; k < kJoining.size(); ++k) {
    EXPECT_EQ(Mojisyu(kJoining.substr(k)), 2) << test::Visible(kJoining.substr(k, 1));
  }
  // Their neighbours in the kana blocks do not.
  for (const std::u16string_view other : {u"あ", u"ア", u"ヴ", u"゛", u"ゎ"}) {
    EXPECT_EQ(Mojisyu(other), 0) << test::Visible(other);
  }
}

TEST(Segmenting, CutsLyricsIntoSyllableSizedPieces) { test::ExpectConversions(test::kSegmentingCases); }

TEST(Segmenting, AnUnclosedBracketOnEveryCharacterStaysLinear) {
  // Each «\s[» is looked at as a possible tag at every piece; the search for its «]»
  // must not start over each time. Linear, this takes a fraction of a second; searching
  // afresh at each piece, it runs for minutes and passes the test's CTest timeout.
  constexpr std::size_t kRepeats = 1000000;
  std::u16string line;
  for (std::size_t k = 0; k < kRepeats; ++k) line += u"\\s[";
  const std::u16string result = RunConversion(line, test::kSegment);
  EXPECT_EQ(result.size(), kRepeats * (3 + 3 * 2) + 4);
}

}  // namespace
}  // namespace mirelune
