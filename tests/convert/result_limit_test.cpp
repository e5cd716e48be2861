#include "convert/result_limit.h"

#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "convert/run_conversion.h"

namespace mirelune {
namespace {

TEST(BoundedText, TakesTextThatExactlyFillsItsLimitAndNoMore) {
  struct Row {
    const char* name;
    std::size_t limit;
    std::size_t before;  // code units already written
    std::u16string_view piece;
    std::size_t count;  // 0: one append of the piece; else appendRepeated with this count
    bool fits;
  };
  const Row rows[] = {
      {"a piece that exactly fills the limit", 3, 1, u"ab", 0, true},
      {"a piece one unit past it", 2, 1, u"ab", 0, false},
      {"repeats that exactly fill the limit", 6, 0, u"ab", 3, true},
      {"repeats one unit past it", 5, 0, u"ab", 3, false},
      {"repeats after text, exactly to the limit", 7, 1, u"ab", 3, true},
      {"repeats after text, one unit past it", 6, 1, u"ab", 3, false},
  };
  for (const Row& row : rows) {
    BoundedText text(row.limit);
    text.append(std::u16string(row.before, u'x'));
    const auto write = [&] { row.count == 0 ? text.append(row.piece) : text.appendRepeated(row.piece, row.count); };
    if (row.fits) {
      EXPECT_NO_THROW(write()) << row.name;
      EXPECT_EQ(text.size(), row.limit) << row.name;
    } else {
      EXPECT_THROW(write(), ConversionTooLarge) << row.name;
      EXPECT_EQ(text.size(), row.before) << row.name << ": nothing written";
    }
  }
}

TEST(ResultLimit, GrowsWithTheInputAndNeverWrapsAround) {
  // 32 times the input plus the floor passes the largest size well before the input
  // does: past that point the bound must stay the largest size, not wrap to a small one.
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  constexpr std::size_t kLastExact = (kMax - kResultLimitFloor) / 32;
  const std::size_t sizes[] = {
      0, 1, 32766, kLastExact - 1, kLastExact, kLastExact + 1, kMax / 32, kMax / 32 + 1, kMax - 1, kMax};
  std::size_t previous = 0;
  for (const std::size_t size : sizes) {
    const std::size_t limit = ResultLimit(size);
    EXPECT_GE(limit, kResultLimitFloor) << size;
    EXPECT_GE(limit, size) << size << ": the header stage alone passes the whole text on";
    EXPECT_GE(limit, previous) << size;
    previous = limit;
  }
}

// The largest results of texts within the design (32,766 code units, times up to
// 99:59:99) convert, with the sizes the bound's comment reasons from.
TEST(ResultLimit, CoversTheLargestResultsWithinTheDesign) {
  constexpr std::size_t kLongestText = 32766;
  // The text repeats `line` as often as it fits, then ends with `last`.
  const auto filled = [](std::u16string_view line, std::u16string_view last) {
    std::u16string text;
    while (text.size() + line.size() + last.size() <= kLongestText) text += line;
    return text + std::u16string(last);
  };
  ConvertOptions reverse;
  reverse.ReverseMode = true;
  reverse.MasSpeed = 200;
  const std::u16string openBrackets = filled(u"[99:59:99]aaaaaaaaaaa\\j[\r\n", u"]");
  ConvertOptions normalWait;
  normalWait.NomalWait = true;
  // Catching up, each backward tag's delay would take the next 99-minute wait back.
  normalWait.CatchUp = false;
  const std::u16string longWaits = filled(u"[00:00:00]\r\n[99:59:99]\r\n", u"");

  struct Row {
    const char* name;
    const std::u16string* text;
    ConvertOptions options;
    std::size_t resultSize;
  };
  const Row rows[] = {
      {"reverse: brackets open to the next line's tag", &openBrackets, reverse, 144576183},
      {"forward: 99-minute waits in \\w9 steps", &longWaits, normalWait, 54602742},
  };
  for (const Row& row : rows) {
    ASSERT_LE(row.text->size(), kLongestText) << row.name;
    std::size_t size = 0;
    ASSERT_NO_THROW(size = RunConversion(*row.text, row.options).size()) << row.name;
    EXPECT_EQ(size, row.resultSize) << row.name;
    EXPECT_LT(size, ResultLimit(row.text->size())) << row.name;
  }
}

}  // namespace
}  // namespace mirelune
