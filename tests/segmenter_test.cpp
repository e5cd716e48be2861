/*
 * Checks the segmenter, which has two parts. Mojisyu sorts a text into kinds by its first
 * character. The segmenting mode cuts each lyric line into pieces, one per output line, and joins
 * small kana, punctuation, a following space and opening tags to their piece. Rows go through the
 * shared conversion helper with OmakeMode set. The last test guards the running time when tags are
 * left unclosed.
 */
#include "convert/segmenter.h"

#include <gtest/gtest.h>

#include "conversion_rows.h"

namespace mirelune {
namespace {

using test::ConversionRow;
using test::With;

const ConvertOptions kSegment = With([](ConvertOptions& o) { o.OmakeMode = true; });

// Only the first character counts, so ab gives 1 just as a does. An empty text, a full-width
// letter, a line feed, a backslash and kanji all give 0, a carriage return gives -1, and both
// widths of space give -2.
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
  // This guards that the table holds 31 single-unit characters, so each substr(k, 1) in the
  // failure message is one whole mark.
  ASSERT_EQ(kJoining.size(), 31u);
  for (std::size_t k = 0; k < kJoining.size(); ++k) {
    // Passing the whole rest of the string from k checks again that only its first unit decides
    // the kind.
    EXPECT_EQ(Mojisyu(kJoining.substr(k)), 2) << test::Visible(kJoining.substr(k, 1));
  }
  // Their neighbours in the kana blocks do not.
  for (const std::u16string_view other : {u"あ", u"ア", u"ヴ", u"゛", u"ゎ"}) {
    EXPECT_EQ(Mojisyu(other), 0) << test::Visible(other);
  }
}

// Each piece ends in CRLF, and the result closes with two more. A host line break becomes \n on
// the piece before it, except before an empty line. A surrogate pair counts as one character, and
// a lone CR as a character of its own.
TEST(Segmenting, CutsLyricsIntoSyllableSizedPieces) {
  const ConversionRow rows[] = {
      {"one kana per piece", u"さくらんぼ", u"さ\r\nく\r\nら\r\nん\r\nぼ\r\n\r\n\r\n", kSegment},
      {"small kana join", u"きゃりー", u"きゃ\r\nりー\r\n\r\n\r\n", kSegment},
      {"words with their space", u"Hello world!", u"Hello \r\nworld!\r\n\r\n\r\n", kSegment},
      {"line breaks for the host", u"あい\r\nう", u"あ\r\nい\\n\r\nう\r\n\r\n\r\n", kSegment},
      {"none before an empty line", u"あい\r\n\r\nう", u"あ\r\nい\r\n\r\nう\r\n\r\n\r\n", kSegment},
      {"comments and headers pass", u"//c\r\n@x\r\n\r\nあ", u"//c\r\n@x\r\n\r\nあ\r\n\r\n\r\n", kSegment},
      {"opening tags join the first piece", u"\\_qあい", u"\\_qあ\r\nい\r\n\r\n\r\n", kSegment},
      {"closing tags are a piece", u"abc\\e", u"abc\r\n\\e\r\n\r\n\r\n", kSegment},
      {"a space joins the character before", u"漢 字", u"漢 \r\n字\r\n\r\n\r\n", kSegment},
      {"a leading space", u" あ", u" あ\r\n\r\n\r\n", kSegment},
      {"a second space starts the next piece", u"ab  cd", u"ab \r\n cd\r\n\r\n\r\n", kSegment},
      {"a small kana that begins a piece stands alone", u"ちょっと", u"ちょ\r\nっ\r\nと\r\n\r\n\r\n", kSegment},
      {"a time tag is cut like any text", u"[00:01:00]あ", u"[\r\n00\r\n:\r\n01\r\n:\r\n00\r\n]\r\nあ\r\n\r\n\r\n",
       kSegment},
      {"the apostrophe is its own piece", u"I'm", u"I\r\n'\r\nm\r\n\r\n\r\n", kSegment},
      {"an escaped backslash is split", u"a\\\\b", u"a\r\n\\\r\n\\\r\nb\r\n\r\n\r\n", kSegment},
      {"spaces alone", u"  ", u"  \r\n\r\n\r\n", kSegment},
      {"a surrogate pair is one character", u"𝄞あ", u"𝄞\r\nあ\r\n\r\n\r\n", kSegment},
      {"a surrogate pair with a small kana", u"𠮷ゃ", u"𠮷ゃ\r\n\r\n\r\n", kSegment},
      {"a lone CR is a character", u"あ\rい", u"あ\r\n\r\r\nい\r\n\r\n\r\n", kSegment},
      {"a lone CR at the end", u"あ\r", u"あ\r\n\r\r\n\r\n\r\n", kSegment},
      {"segmenting wins over reverse", u"[00:01:00]a", u"[\r\n00\r\n:\r\n01\r\n:\r\n00\r\n]\r\na\r\n\r\n\r\n",
       With([](ConvertOptions& o) { o.OmakeMode = o.ReverseMode = true; })},
  };
  test::ExpectConversions(rows);
}

TEST(Segmenting, AnUnclosedBracketOnEveryCharacterStaysLinear) {
  // Each «\s[» is looked at as a possible tag at every piece; the search for its «]»
  // must not start over each time. This finishes at once, or not in any test's time.
  std::u16string line;
  for (int k = 0; k < 20000; ++k) line += u"\\s[";
  const std::u16string result = RunConversion(line, kSegment);
  // Each \s[ splits into three one-unit pieces, each followed by CRLF, which is 3 + 3*2 = 9 units.
  // Times 20000, plus the 4 units of the two closing line breaks, gives the expected size.
  EXPECT_EQ(result.size(), 20000u * (3 + 3 * 2) + 4);
}

}  // namespace
}  // namespace mirelune
