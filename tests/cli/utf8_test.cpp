/*
 * Checks the command-line UTF-8 codec. DecodeUtf8 turns bytes into UTF-16 text, or reports a
 * DecodeProblem with the byte offset where the first bad sequence begins. EncodeUtf8 turns UTF-16
 * back into bytes. Each table test runs its rows through one call and tags every failure with the
 * row's name, and decoder failures also print DescribeDecodeProblem and the offset so a regression
 * names its cause. The last test ties the two directions together over every Unicode scalar value.
 */
#include "cli/utf8.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/test_text.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// The rows sit at the edges of each sequence length and on both sides of the surrogate range, so
// an off-by-one in a length or range check fails a named row.
TEST(CliUtf8, DecodesWellFormedText) {
  struct Row {
    const char* name;
    std::string_view bytes;
    std::u16string_view text;
  };
  const Row rows[] = {
      {"empty", "", u""},
      {"ASCII with line breaks", "[00:01:00]abc\r\n", u"[00:01:00]abc\r\n"},
      {"NUL is a character", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {"smallest two-byte", "\xC2\x80", u"\u0080"},
      {"largest two-byte", "\xDF\xBF", u"\u07FF"},
      {"smallest three-byte", "\xE0\xA0\x80", u"\u0800"},
      {"kana", "\xE3\x81\x82\xE3\x81\x84", u"\u3042\u3044"},
      {"just below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"just above the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"byte-order mark is a character here",
       "\xEF\xBB\xBF"
       "a",
       u"\uFEFFa"},
      {"largest three-byte", "\xEF\xBF\xBF", u"\uFFFF"},
      {"smallest four-byte becomes a pair", "\xF0\x90\x80\x80", u"\U00010000"},
      {"emoji between letters", "a\xF0\x9F\x8E\xB5z", u"a\U0001F3B5z"},
      {"largest value", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const Row& row : rows) {
    const Decoded decoded = DecodeUtf8(row.bytes);
    // ASSERT returns from the test at the first row that fails, because the comparison below
    // dereferences the value and would be invalid on an error.
    ASSERT_TRUE(decoded.has_value()) << row.name << ": " << DescribeDecodeProblem(decoded.error().problem) << " at "
                                     << decoded.error().offset;
    EXPECT_EQ(*decoded, row.text) << row.name << ": got " << test::Visible(*decoded);
  }
}

// The offset is that of the byte starting the bad sequence, not of the byte where the fault is
// found. In "three-byte cut by ASCII" it is 0, though the interrupting byte is at 2. A lead byte
// after a lead byte counts as Truncated, not as a stray lead. In the last row only the overlong
// pair is reported, at 4, after one ASCII byte and one three-byte sequence; the later invalid byte
// never counts.
TEST(CliUtf8, NamesTheFirstBadSequenceAndItsOffset) {
  struct Row {
    const char* name;
    std::string_view bytes;
    DecodeProblem problem;
    std::size_t offset;
  };
  const Row rows[] = {
      {"stray continuation", "ab\x80", DecodeProblem::StrayContinuation, 2},
      {"continuation after a whole character", "\xC3\xA9\xA9", DecodeProblem::StrayContinuation, 2},
      {"F8 never appears", "a\xF8\x88\x80\x80\x80", DecodeProblem::InvalidByte, 1},
      {"FF never appears", "\xFF", DecodeProblem::InvalidByte, 0},
      {"two-byte cut by the end", "abc\xC3", DecodeProblem::Truncated, 3},
      {"three-byte cut by the end", "\xE3\x81", DecodeProblem::Truncated, 0},
      {"four-byte cut by the end", "x\xF0\x9F\x8E", DecodeProblem::Truncated, 1},
      {"three-byte cut by ASCII",
       "\xE3\x81"
       "a\xE3\x81\x82",
       DecodeProblem::Truncated, 0},
      {"lead byte after a lead byte", "\xC3\xC3\xA9", DecodeProblem::Truncated, 0},
      {"overlong NUL in two bytes", "ok\xC0\x80", DecodeProblem::Overlong, 2},
      {"overlong slash", "\xC1\xBF", DecodeProblem::Overlong, 0},
      {"overlong in three bytes", "\xE0\x9F\xBF", DecodeProblem::Overlong, 0},
      {"overlong in four bytes", "\xF0\x8F\xBF\xBF", DecodeProblem::Overlong, 0},
      {"first high surrogate", "\xED\xA0\x80", DecodeProblem::Surrogate, 0},
      {"last low surrogate", "ab\xED\xBF\xBF", DecodeProblem::Surrogate, 2},
      {"surrogate pair written as two", "\xED\xA0\xBD\xED\xBE\xB5", DecodeProblem::Surrogate, 0},
      {"just above U+10FFFF", "\xF4\x90\x80\x80", DecodeProblem::AboveUnicode, 0},
      {"F5 lead", "a\xF5\x80\x80\x80", DecodeProblem::AboveUnicode, 1},
      {"first of several problems wins", "a\xE3\x81\x82\xC0\x80\xFF", DecodeProblem::Overlong, 4},
  };
  for (const Row& row : rows) {
    const Decoded decoded = DecodeUtf8(row.bytes);
    // The streamed message runs only when the assertion fails, that is when a value is present, so
    // the dereference there is valid. The ASSERT also keeps error() below from running on a
    // success.
    ASSERT_FALSE(decoded.has_value()) << row.name << ": got " << test::Visible(*decoded);
    EXPECT_EQ(decoded.error().problem, row.problem)
        << row.name << ": got " << DescribeDecodeProblem(decoded.error().problem);
    EXPECT_EQ(decoded.error().offset, row.offset) << row.name;
  }
}

// Encoding never fails. Every surrogate without a partner is written as the same three-byte
// sequence, whether it is a high one at the end or a low one before a high. A high unit followed
// by a low one becomes a single four-byte sequence.
TEST(CliUtf8, EncodesUnitsAndPairs) {
  struct Row {
    const char* name;
    std::u16string_view text;
    std::string_view bytes;
  };
  const Row rows[] = {
      {"empty", u"", ""},
      {"ASCII", u"a\\_w[850]b\r\n", "a\\_w[850]b\r\n"},
      {"two-byte edges", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
      {"three-byte edges", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {"pair at both ends of the range", u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"lone high surrogate", u"a\xD83Cz", "a\xEF\xBF\xBDz"},
      {"lone low surrogate", u"\xDFB5", "\xEF\xBF\xBD"},
      {"high surrogate at the end", u"ab\xD83C", "ab\xEF\xBF\xBD"},
      {"low before high is two lone units", u"\xDFB5\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EncodeUtf8(row.text), row.bytes) << row.name;
  }
}

// The string runs from U+0000 to U+10FFFF without the surrogate range, which holds no scalar
// values, giving 1,112,064 values. Those from U+10000 up go in as pairs built by HighSurrogateOf
// and LowSurrogateOf.
TEST(CliUtf8, EveryScalarValueSurvivesTheRoundTrip) {
  std::u16string all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (IsSurrogate(c)) continue;
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      all.push_back(HighSurrogateOf(c));
      all.push_back(LowSurrogateOf(c));
    }
  }
  // One encode and one decode over the whole string, so a fault anywhere surfaces as the decoder's
  // first problem and its offset.
  const Decoded decoded = DecodeUtf8(EncodeUtf8(all));
  ASSERT_TRUE(decoded.has_value()) << DescribeDecodeProblem(decoded.error().problem) << " at "
                                   << decoded.error().offset;
  EXPECT_EQ(*decoded, all);
}

}  // namespace
}  // namespace mirelune::cli
