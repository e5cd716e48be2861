#include "convert/run_conversion.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "convert/forward_in_pieces.h"
#include "convert/late_lines.h"
#include "convert/lyrics_header.h"
#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(RunConversion, EveryModeEndsWithTheHeaderStage) { test::ExpectConversions(test::kRunConversionCases); }

TEST(RunConversion, TextsBeyondSixteenBitPositionsConvertWhole) {
  // A long plain stretch pushes the blocks past position 32,767.
  std::u16string input;
  std::u16string expected;
  for (int k = 0; k < 4000; ++k) {
    input += u"//comment\r\n";
    expected += u"//comment\r\n";
  }
  input += u"\r\n[00:01:00]abc\r\n[00:02:00]de\r\n";
  expected += u"\r\n[00:01:00]abc\\_w[850]de\r\n";
  EXPECT_EQ(RunConversion(input, ConvertOptions{}), expected);
}

TEST(RunConversion, ConversionsOnTwoThreadsDoNotShareState) {
  // One conversion counts no-wait tags as free, the other does not; sharing the
  // no-wait flag or the settings would mix their waits.
  std::u16string input;
  for (int k = 0; k < 2000; ++k) input += u"[00:01:00]\\h\\s[1]ab\r\n[00:02:00]c\r\n\r\n";
  ConvertOptions tagsTakeTime;
  tagsTakeTime.TagNW = false;
  tagsTakeTime.CTT = false;
  ConvertOptions noWait;
  noWait.CTT = false;
  const std::u16string expectedTakeTime = RunConversion(input, tagsTakeTime);
  const std::u16string expectedNoWait = RunConversion(input, noWait);
  ASSERT_NE(expectedTakeTime, expectedNoWait);

  std::u16string first;
  std::u16string second;
  std::thread a([&] {
    for (int k = 0; k < 5; ++k) first = RunConversion(input, tagsTakeTime);
  });
  std::thread b([&] {
    for (int k = 0; k < 5; ++k) second = RunConversion(input, noWait);
  });
  a.join();
  b.join();
  EXPECT_EQ(first, expectedTakeTime);
  EXPECT_EQ(second, expectedNoWait);
}

// Cut right after every empty line, a text converts piece by piece exactly as whole, and
// the header stage in parts writes what it writes for the whole result.
TEST(ForwardInPieces, ConvertsAsTheWholeText) {
  const std::u16string_view texts[] = {
      u"[00:01:00]abc\r\n[00:02:00]de\r\n[00:02:50]f\r\n\r\n[00:10:00]xyz\r\n",
      std::u16string_view(u"//title\r\n\r\n\r\n[00:01:00]\\h\\_qa\r\n\r\n\r\n[00:02:00]b\\w9\r\n[00:03:00]c\r\n\r\n"
                          u"plain\r\n[00:04:00]d\r\n\r\n"),
      u"[00:01:00]a\r\n//note\r\n[00:02:00]b\r\n\r\n[00:00:10]\\s[5]c\r\n[00:00:20]d\r\n\r\n[00:00:30]e",
      u"@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\r\n\r\n[00:01:00]a\r\n\r\n[00:02:00]b",
      u"[00:01:00]a\r\n\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n\r\n[00:02:00]b\r\n\r\n",
      u"[00:01:00]a\r\n\r\n@CorviselSakuraScriptLyricsPrimary=\\e",
      u"\r\n\r\n\r\n\r\n",
      u"",
      // A late line in each piece: the report numbers them in the whole text.
      u"[00:01:00]abcdefghij\r\n[00:01:20]k\r\n\r\n[00:02:00]lmnopqrstuvw\r\n[00:02:10]x\r\n",
  };
  ConvertOptions noCorrection;
  noCorrection.CTT = false;
  ConvertOptions normalWait;
  normalWait.NomalWait = true;
  normalWait.TagNW = false;
  ConvertOptions qTag;
  qTag.QTag = true;
  qTag.MasSpeed = 0;
  for (const ConvertOptions& options : {ConvertOptions{}, noCorrection, normalWait, qTag}) {
    for (const std::u16string_view text : texts) {
      LateLineReport late{{}, 0};
      ForwardInPieces pieces(2 * text.size() + 2, &late);
      HeaderStageInParts header(options.QTag);
      std::u16string result;
      std::size_t from = 0;
      do {  // an empty text is one empty piece; no other piece is empty
        const std::size_t cut = text.find(u"\r\n\r\n", from);
        const std::size_t end = cut == std::u16string_view::npos ? text.size() : cut + 4;
        ForwardPiece piece =
            ConvertForwardPiece(text.substr(from, end - from), end == text.size(), options, pieces.PieceLimit(), true);
        pieces.Take(piece);
        result += header.Add(std::move(piece.result));
        from = end;
      } while (from < text.size());
      pieces.Finish();
      result += header.Finish();
      EXPECT_EQ(test::Visible(result), test::Visible(RunConversion(text, options))) << test::Visible(text);
      const LateLineReport whole = FindLateLines(text, options);
      EXPECT_EQ(late.timedLines, whole.timedLines) << test::Visible(text);
      ASSERT_EQ(late.late.size(), whole.late.size()) << test::Visible(text);
      for (std::size_t k = 0; k < whole.late.size(); ++k) {
        EXPECT_EQ(late.late[k].line, whole.late[k].line) << test::Visible(text);
        EXPECT_EQ(late.late[k].shownTime, whole.late[k].shownTime) << test::Visible(text);
        EXPECT_EQ(late.late[k].textBefore, whole.late[k].textBefore) << test::Visible(text);
      }
    }
  }
}

TEST(ResultLimit, IsGenerousForOrdinaryTexts) {
  EXPECT_EQ(ResultLimit(0), std::size_t{150} << 20);
  EXPECT_EQ(ResultLimit(1000), 32000 + (std::size_t{150} << 20));
  EXPECT_EQ(ResultLimit(~std::size_t{0}), ~std::size_t{0});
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
